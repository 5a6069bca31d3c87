#pragma once

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <optional>

#include "app/annotation/AnnotationEditorModel.h"
#include "app/annotation/AnnotationMosaicSurface.h"

class QLineEdit;

namespace tavrinox {

// One screen's editor surface: paints the frozen screen, the dimming, the capture, the
// annotations, the draft and the chrome from the model, and forwards pointer and key events
// to it. Committed annotations live in a cached layer at device resolution that is repainted
// only where the document changed; mosaics come from the mosaic layer above it, which
// pixelates the source once per block size off the GUI thread; the draft and the chrome are
// drawn live, and only the rectangles they touched are repainted.
class AnnotationCanvasWidget : public QWidget {
    Q_OBJECT
public:
    // `mosaicWorker` defaults to the shared worker.
    explicit AnnotationCanvasWidget(AnnotationEditorModel& model, QWidget* parent = nullptr,
                                    MosaicPreviewWorker* mosaicWorker = nullptr);
    ~AnnotationCanvasWidget() override;

    AnnotationEditorModel& model() { return model_; }
    QLineEdit* textField() const { return textField_; }
    const AnnotationMosaicSurface& mosaicSurface() const { return mosaicSurface_; }
    // The cursor for a pointer shape; the move cursor is drawn once and kept.
    static QCursor cursorFor(AnnotationPointerShape shape);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Drawn {
        ScreenshotAnnotation value;
        QRectF bounds;
    };

    void onModelChanged(AnnotationEditorChanges changes);
    void invalidateAll();
    void rebuildBase();
    void drawSelectionBackdrop(QPainter& painter);
    QRegion selectionChangeRegion(const std::optional<Rect>& from, const std::optional<Rect>& to) const;
    void syncAnnotationLayer();
    void repaintLayer(const QRectF& area);
    void syncMosaicSurface();
    QRectF mosaicSourceTarget() const;
    QRegion mosaicViewBounds(const Rect& selection) const;
    void syncTextField();
    QRectF draftBounds() const;
    QRectF chromeBounds() const;
    QRectF brushBounds() const;
    void drawDraft(QPainter& painter);
    void drawMosaics(QPainter& painter);
    QImage newLayer() const;

    AnnotationEditorModel& model_;
    QLineEdit* textField_ = nullptr;
    QImage base_;     // frozen screen (and the full veil of a window capture)
    QImage layer_;    // committed annotations except mosaics
    AnnotationMosaicSurface mosaicSurface_;
    QHash<QUuid, Drawn> drawn_;
    // Whether the layer holds anything: mosaics alone leave it clear, and a clear layer is not blended.
    bool layerPaints_ = false;
    std::optional<AnnotationViewMapping> layerMapping_;
    QRectF lastDraftBounds_;
    QRectF lastChromeBounds_;
    QRectF lastBrushBounds_;
    std::optional<Rect> lastSelection_;
};

} // namespace tavrinox
