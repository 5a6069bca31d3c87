#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/annotation/AnnotationColorSelection.h"
#include "app/annotation/AnnotationColorSwatches.h"
#include "app/annotation/AnnotationEditRequest.h"
#include "app/annotation/AnnotationOverlayKeyboardCoordinator.h"
#include "app/annotation/AnnotationOverlayTypes.h"
#include "app/foundation/localization/AppStrings.h"
#include "core/annotation/AnnotationDrawing.h"
#include "core/annotation/AnnotationEditGeometry.h"
#include "core/annotation/AnnotationTextEntry.h"
#include "core/geometry/SelectionFrameAdjustment.h"

namespace tavrinox {

// What the controller hands one screen's editor.
struct AnnotationEditorInputs {
    Rect screenFrame;          // window-system coordinates (origin bottom-left)
    QImage image;              // the capture; primary screen only
    QImage screenSnapshot;     // this screen's frozen image
    Rect selectionRect;        // window-system coordinates
    QString sourceName;
    AppStrings strings;
    bool isSelectionEditable = false;
    bool acceptsKeyboardCommands = false;
    double backingScaleFactor = 1;
    AnnotationOverlayPresentation presentation = allAnnotationOverlayPresentation();
    bool enablesPanelRepositioning = false;
    bool showsPanelDragHandles = false;
    std::vector<ScreenshotAnnotation> initialAnnotations;  // primary screen only
    std::optional<ColorSample> initialColorSample;
    QList<ColorSample> initialRecentColorSamples;
    // The panels' background may be see-through (a compositing manager runs).
    bool translucentPanels = true;
};

// What one screen's editor asks of its session, each answered later by a task; an empty one
// leaves the feature unavailable.
struct AnnotationEditorServices {
    // Recognises the text inside a global rectangle; throws on failure.
    std::function<QCoro::Task<QString>(Rect globalRect)> onRecognizeText;
    // Picks a colour from the screen; none when the pick was cancelled.
    std::function<QCoro::Task<std::optional<ColorSample>>(ColorEncoding)> onSampleColor;
};

// One move or resize drag of an existing annotation; every update starts from `original`.
struct AnnotationEditDragState {
    QUuid id;
    ScreenshotAnnotation original;
    AnnotationEditHandle handle = AnnotationEditHandle::move;
    Point startPoint;  // image pixels
    bool didRecordHistory = false;

    friend bool operator==(const AnnotationEditDragState&, const AnnotationEditDragState&) = default;
};

// Where and how the inline text field is shown, in view points.
struct AnnotationTextFieldLayout {
    Rect frame;
    double fontSize = 14;
    QColor textColor;
    QString placeholder;
};

// The state and every operation of one screen's annotation editor: the document and its
// history, drawing, selecting, moving, resizing and erasing annotations, the selection frame,
// the style controls, the colour selection, the inline text entry and the key commands.
// Takes pointer locations in view points (origin at the top-left of the screen) and reports
// what changed; widgets only paint it and forward events. Main thread only.
class AnnotationEditorModel : public QObject {
    Q_OBJECT
public:
    static constexpr double adjustSelectionOutset = 20;
    static constexpr double selectionEdgeTolerance = 14;
    static constexpr double selectionCornerTolerance = 20;
    static constexpr Size minimumSelectionSize{80, 60};

    AnnotationEditorModel(AnnotationEditorInputs inputs, AnnotationEditorServices services,
                          AnnotationOverlayKeyboardCoordinator* keyboardCoordinator,
                          std::unique_ptr<AnnotationDelayTimer> colorCommitTimer = nullptr,
                          QObject* parent = nullptr);
    ~AnnotationEditorModel() override;

    // Inputs and derived values.
    const AnnotationEditorInputs& inputs() const { return inputs_; }
    Size viewSize() const { return inputs_.screenFrame.standardized().size; }
    std::optional<Rect> localSelection() const;
    // The pixels of this screen's frozen image that a region capture of the selection holds
    // (device pixels, y down); none when the editor was given its image, or the selection runs
    // off this screen.
    std::optional<QRect> regionPixels() const;
    // The size of the image the annotations are drawn on, in pixels.
    Size imagePixelSize() const;
    // The mapping for the current selection; none without a local selection.
    std::optional<AnnotationViewMapping> mapping() const;

    // State.
    AnnotationInteractionMode interactionMode() const { return interactionMode_; }
    AnnotationTool selectedTool() const { return selectedTool_; }
    const AnnotationList& annotations() const { return annotations_; }
    std::optional<QUuid> selectedAnnotationID() const { return selectedAnnotationID_; }
    const AnnotationHistory& history() const { return history_; }
    const std::optional<AnnotationEditDragState>& annotationEditDrag() const { return annotationEditDrag_; }
    bool isContinuousStyleEdit() const { return isContinuousStyleEdit_; }
    const std::optional<ScreenshotAnnotation>& draft() const { return draft_; }
    const std::optional<Rect>& adjustedLocalSelection() const { return adjustedLocalSelection_; }
    bool isAdjustingSelection() const { return selectionAdjustmentStartRect_.has_value(); }
    // The selection (view points) when the running adjustment began; none between adjustments.
    const std::optional<Rect>& selectionAdjustmentStartRect() const { return selectionAdjustmentStartRect_; }
    double lineWidth() const { return lineWidth_; }
    double opacity() const { return opacity_; }
    double fontSize() const { return fontSize_; }
    const AnnotationTextEntry& textEntry() const { return textEntry_; }
    bool isTextEntryFocused() const { return isTextEntryFocused_; }
    qint64 numberValue() const { return numberValue_; }
    bool textOutline() const { return textOutline_; }
    AnnotationMosaicMode selectedMosaicMode() const { return selectedMosaicMode_; }
    std::optional<Point> brushCursorLocation() const { return brushCursorLocation_; }
    AnnotationPointerShape pointerShape() const { return pointerShape_; }
    AnnotationColorSelection& colorSelection() { return *colorSelection_; }
    AnnotationOverlayKeyboardCoordinator* keyboardCoordinator() const { return keyboardCoordinator_; }
    bool isRecognizingText() const { return isRecognizingText_; }
    bool isOCRPanelVisible() const { return isOCRPanelVisible_; }
    const QString& recognizedText() const { return recognizedText_; }
    const std::optional<QString>& ocrErrorMessage() const { return ocrErrorMessage_; }
    bool isSamplingAnnotationColor() const { return isSamplingAnnotationColor_; }
    // Whether a colour can be picked from the screen at all (the editor has a picker).
    bool canSampleColor() const { return bool(services_.onSampleColor); }

    // Derived values of the current controls.
    bool isFreehandTool() const;
    double effectiveLineWidth() const;
    AnnotationStyle currentAnnotationStyle() const;
    QString toolTitle(AnnotationTool tool) const;
    bool isSwatchSelected(const AnnotationColorSwatch& swatch) const;
    std::optional<EditableAnnotation> selectedAnnotation() const;
    std::vector<ScreenshotAnnotation> screenshotAnnotations() const;
    // The selected annotation's outline rectangle (view points) and handles, when shown.
    std::optional<Rect> selectionOutlineRect() const;
    std::vector<std::pair<AnnotationEditHandle, Point>> selectionHandles() const;
    std::optional<AnnotationTextFieldLayout> textFieldLayout() const;

    // Controls: each stores the value, then applies it to the selected annotation.
    void setInteractionMode(AnnotationInteractionMode mode);
    void setSelectedTool(AnnotationTool tool);
    void setLineWidth(double value);
    void setOpacity(double value);
    void setFontSize(double value);
    void setTextOutline(bool on);
    void setSelectedMosaicMode(AnnotationMosaicMode mode);
    void setNumberValue(qint64 value);
    void beginContinuousStyleEdit();
    void endContinuousStyleEdit();

    // Tool palette actions.
    // Annotate with `tool`: drops the selection; mosaic raises the width to at least 24, any
    // other tool caps it at 24.
    void selectTool(AnnotationTool tool);
    // Moves and resizes the selection; drops a draft in progress.
    void beginSelectionAdjustment();
    // Eraser mode on, or back to annotating; commits an open text entry first.
    void toggleEraserMode();

    // Document and history.
    void recordHistory();
    void restore(const AnnotationDocumentSnapshot& snapshot);
    void undo();
    void redo();
    void select(const std::optional<EditableAnnotation>& annotation);
    void syncControlsToSelection();
    void deleteSelectedAnnotation();
    void clearAnnotations();
    void applyColorToSelection(const RGBAColor& color, bool continuous);
    void perform(const AnnotationOverlayKeyCommand& command);

    // Inline text entry.
    void beginTextEntry(Point viewPoint);
    void setTextEntryText(const QString& text);
    void commitTextEntry();
    void cancelTextEntry();
    void selectAnnotation(const QUuid& id);

    // Pointer input in view points.
    void pointerPressed(Point viewPoint);
    void pointerMoved(Point viewPoint);
    void pointerReleased(Point viewPoint);
    void pointerDoubleClicked(Point viewPoint);
    void pointerExited();
    // Commits a click that waited to see whether it became a double-click.
    void commitPendingClick();
    bool hasPendingClick() const { return pendingClick_.has_value(); }

    // Recognises the text of the selection and shows it (or the error) in the recognition panel;
    // nothing while a recognition runs.
    void startTextRecognition();
    // Hides the recognition panel and drops its error; the text stays, and a running recognition
    // still lands in it.
    void closeTextRecognitionPanel();
    // The panel's text area writes the user's edits back here.
    void setRecognizedText(const QString& text);
    // Picks the annotation colour from the screen; nothing while a pick runs.
    void startColorSampling();

    // Ends the editor with an output: commits text and colour, hands over the global selection.
    enum class Output { copy, save, pin };
    void finish(Output output);
    // Ends the editor without an output; an open text entry is not committed.
    void cancel();
    // The view is going away: commits a colour preview, drops an open text entry.
    void disappear();

signals:
    void changed(tavrinox::AnnotationEditorChanges changes);
    // The user finished with an output: the annotations and the selection in global coordinates.
    void finished(const tavrinox::AnnotationOverlayResult& result);
    // The user ended the editor without an output.
    void cancelRequested();
    // See AnnotationColorSelection::committed and ::picked.
    void colorSampleCommitted(const tavrinox::ColorSample& sample);
    void colorSamplePicked(const tavrinox::ColorSample& sample);

private:
    enum class Gesture { none, draw, edit, erase, adjustSelection };
    struct PendingClick {
        ScreenshotAnnotation annotation;
    };

    AnnotationDocumentSnapshot snapshot() const;
    qsizetype indexOf(const QUuid& id) const;
    void setAnnotations(AnnotationList annotations, AnnotationEditorChanges extra = {});
    void updateSelectedAnnotation(bool continuous, const std::function<void(ScreenshotAnnotation&)>& change);
    void applyHistoryStep(bool undo);
    void closeTextEntry();
    void dropGestureInProgress();
    void commitPendingColorPreview();
    void setPointerShape(AnnotationPointerShape shape);
    void emitChanged(AnnotationEditorChanges changes);

    std::optional<Rect> gestureHitArea() const;
    void updateDraft(Point current);
    void finishDraft(Point end);
    void appendDrawn(const ScreenshotAnnotation& annotation);
    void updateAnnotationEditDrag(Point current);
    void endAnnotationEditDrag();
    void updateEraserDrag(Point current);
    void endEraserDrag();
    void updateSelectionAdjustment(Point current);
    void endSelectionAdjustment();
    void selectAnnotationAtDoubleClick(Point viewPoint);
    void updateBrushCursor(Point viewPoint);
    void hideBrushCursor();
    void applyBrushCircleRule();
    void hover(Point viewPoint);
    QCoro::Task<> runTextRecognition();
    QCoro::Task<> runColorSampling(ColorEncoding encoding);

    AnnotationEditorInputs inputs_;
    AnnotationEditorServices services_;
    QPointer<AnnotationOverlayKeyboardCoordinator> keyboardCoordinator_;
    std::unique_ptr<AnnotationColorSelection> colorSelection_;

    AnnotationInteractionMode interactionMode_;
    AnnotationTool selectedTool_ = AnnotationTool::rectangle;
    AnnotationList annotations_;
    std::optional<QUuid> selectedAnnotationID_;
    AnnotationHistory history_;
    std::optional<AnnotationEditDragState> annotationEditDrag_;
    bool isContinuousStyleEdit_ = false;
    std::optional<ScreenshotAnnotation> draft_;
    std::optional<Point> dragStart_;  // image pixels
    std::vector<Point> brushPoints_;
    std::optional<Rect> adjustedLocalSelection_;
    std::optional<Rect> selectionAdjustmentStartRect_;
    std::optional<SelectionFrameAdjustmentHandle> selectionAdjustmentHandle_;
    double lineWidth_ = 3;
    double opacity_ = 1;
    double fontSize_ = 24;
    AnnotationTextEntry textEntry_;
    qint64 numberValue_ = 1;
    bool textOutline_ = true;
    AnnotationMosaicMode selectedMosaicMode_ = AnnotationMosaicMode::smear;
    std::optional<Point> brushCursorLocation_;
    std::optional<Point> deletionPreviousImagePoint_;
    bool deletionGestureRecordedHistory_ = false;
    bool isTextEntryFocused_ = false;
    AnnotationPointerShape pointerShape_ = AnnotationPointerShape::arrow;
    bool isRecognizingText_ = false;
    bool isOCRPanelVisible_ = false;
    QString recognizedText_;
    std::optional<QString> ocrErrorMessage_;
    bool isSamplingAnnotationColor_ = false;

    Gesture gesture_ = Gesture::none;
    Point gestureStart_;
    bool gestureMoved_ = false;
    std::optional<PendingClick> pendingClick_;
    QTimer pendingClickTimer_;
};

} // namespace tavrinox
