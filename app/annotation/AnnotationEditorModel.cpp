/*
 * Keeps the state of a screenshot annotation editor and turns pointer, keyboard and control input
 * into edits of one list of annotations. A press picks a gesture from the interaction mode, moves
 * feed it as a draft, an edit drag, an eraser stroke or a selection resize, and the release ends
 * it. Pointer input is in view points and annotations are in image pixels, with mapping()
 * converting between them. Undoable edits store a snapshot of the list before changing it. A click
 * that may become a double-click, an open text entry and a colour preview can all be waiting, so
 * mode changes, history steps and output settle them first.
 */
#include "app/annotation/AnnotationEditorModel.h"

#include <QGuiApplication>
#include <QStyleHints>

#include <algorithm>
#include <cmath>

#include "app/capture/FrozenScreenCapture.h"
#include "app/capture/ScreenCaptureKitCaptureError.h"
#include "core/annotation/AnnotationDraftBuilder.h"
#include "core/color/ColorSampleConversion.h"
#include "core/geometry/SelectionCoordinateMapper.h"

namespace tavrinox {

namespace {

using Change = AnnotationEditorChange;
using Mode = AnnotationInteractionMode;

// Any outline alpha above 0 reads back as "outline on" in syncControlsToSelection, so this must
// stay visible and the "off" value must be fully transparent.
const RGBAColor kTextOutlineWhite{1, 1, 1, 0.92};

double unit(double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; }

// View y grows downward, so minY is the top edge and maxY the bottom one. Hovering and dragging
// both use this table, which keeps the pointer the same before and during a resize.
AnnotationPointerShape resizeShape(SelectionFrameAdjustmentHandle handle)
{
    using S = AnnotationPointerShape;
    using H = SelectionFrameAdjustmentHandle;
    switch (handle) {
    case H::move: return S::selectionMove;
    case H::minX: return S::resizeLeft;
    case H::maxX: return S::resizeRight;
    case H::minY: return S::resizeTop;
    case H::maxY: return S::resizeBottom;
    case H::minXMinY: return S::resizeTopLeft;
    case H::maxXMinY: return S::resizeTopRight;
    case H::minXMaxY: return S::resizeBottomLeft;
    case H::maxXMaxY: return S::resizeBottomRight;
    }
    // Reached only by a value that matches no case.
    return S::arrow;
}

// "+12", "-3", "7": a whole decimal number that fits 64 bits; nothing else.
std::optional<qint64> wholeNumber(const QString& text)
{
    // The plus sign is stripped by hand, so "+12" goes on as "12", while a minus stays in place
    // for the conversion.
    QString digits = text;
    if (digits.startsWith(QLatin1Char('+'))) {
        digits.remove(0, 1);
        // Without this check "+-3" would lose its plus and pass as -3.
        if (digits.startsWith(QLatin1Char('-'))) {
            return std::nullopt;
        }
    }
    // The sign is left out of the digit check only. An empty body rejects "" and "-", and the
    // plain 0 to 9 test rejects " 7", which toLongLong would accept by skipping the space, as well
    // as digits of other scripts.
    const QString body = digits.startsWith(QLatin1Char('-')) ? digits.mid(1) : digits;
    if (body.isEmpty() || !std::all_of(body.begin(), body.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
        return std::nullopt;
    }
    bool ok = false;
    // Parsed with the minus still attached, so the lowest 64-bit value, whose positive counterpart
    // does not fit, is accepted. A number out of range clears ok and gives nothing.
    const qint64 value = digits.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

AppStringKey toolKey(AnnotationTool tool)
{
    switch (tool) {
    case AnnotationTool::rectangle: return AppStringKey::rectangleTool;
    case AnnotationTool::ellipse: return AppStringKey::ellipseTool;
    case AnnotationTool::line: return AppStringKey::lineTool;
    case AnnotationTool::arrow: return AppStringKey::arrowTool;
    case AnnotationTool::brush: return AppStringKey::brushTool;
    case AnnotationTool::mosaic: return AppStringKey::mosaicTool;
    case AnnotationTool::text: return AppStringKey::textTool;
    case AnnotationTool::number: return AppStringKey::numberTool;
    case AnnotationTool::highlight: return AppStringKey::highlightTool;
    }
    return AppStringKey::rectangleTool;
}

const LocalizedText kEnterText{"Enter text", "请输入文字", "テキストを入力", "Escribe texto", "텍스트 입력"};

} // namespace

// The starting mode is read from inputs_, not from the parameter, which has been moved from by
// then. Members are initialised in declaration order, so inputs_ must stay declared before
// interactionMode_.
AnnotationEditorModel::AnnotationEditorModel(AnnotationEditorInputs inputs, AnnotationEditorServices services,
                                             AnnotationOverlayKeyboardCoordinator* keyboardCoordinator,
                                             std::unique_ptr<AnnotationDelayTimer> colorCommitTimer,
                                             QObject* parent)
    : QObject(parent),
      inputs_(std::move(inputs)),
      services_(std::move(services)),
      keyboardCoordinator_(keyboardCoordinator),
      interactionMode_(inputs_.isSelectionEditable ? Mode::adjustSelection : Mode::annotate)
{
    // The colour selection takes over the commit timer. It must exist before the connections below
    // and before any method that reads the current sample.
    colorSelection_ = std::make_unique<AnnotationColorSelection>(
        inputs_.initialColorSample, inputs_.initialRecentColorSamples, std::move(colorCommitTimer));
    connect(colorSelection_.get(), &AnnotationColorSelection::committed, this,
            &AnnotationEditorModel::colorSampleCommitted);
    connect(colorSelection_.get(), &AnnotationColorSelection::picked, this, &AnnotationEditorModel::colorSamplePicked);
    for (const ScreenshotAnnotation& a : inputs_.initialAnnotations) {
        annotations_.append(EditableAnnotation::make(a));
    }
    // While annotations are being selected, a new colour goes straight to the selected one. It
    // counts as a continuous edit, so a run of colour changes shares one undo step.
    connect(colorSelection_.get(), &AnnotationColorSelection::sampleChanged, this, [this](const ColorSample& sample) {
        if (interactionMode_ == Mode::selectAnnotations) {
            applyColorToSelection(rgbaColor(sample), true);
        }
        emitChanged(Change::controls);
    });
    // A requested commit closes the current run of colour changes, so the next change records an
    // undo step of its own.
    connect(colorSelection_.get(), &AnnotationColorSelection::commitRequested, this,
            [this] { isContinuousStyleEdit_ = false; });
    if (keyboardCoordinator_) {
        connect(keyboardCoordinator_, &AnnotationOverlayKeyboardCoordinator::commandRequested, this, [this] {
            // The signal carries no command, so the latest one is read from the coordinator here.
            // It is dropped when the inputs do not accept keyboard commands.
            if (inputs_.acceptsKeyboardCommands && keyboardCoordinator_ && keyboardCoordinator_->latestCommand()) {
                perform(*keyboardCoordinator_->latestCommand());
            }
        });
    }
    // A single shot is enough: the timeout draws the one waiting click, and finishDraft starts the
    // timer again for the next.
    pendingClickTimer_.setSingleShot(true);
    connect(&pendingClickTimer_, &QTimer::timeout, this, &AnnotationEditorModel::commitPendingClick);
}

AnnotationEditorModel::~AnnotationEditorModel() = default;

// --- derived values -------------------------------------------------------------------------

std::optional<Rect> AnnotationEditorModel::localSelection() const
{
    // Once the user has dragged the frame, the adjusted rectangle replaces the one from the inputs
    // for everything derived from the selection.
    if (adjustedLocalSelection_) {
        return adjustedLocalSelection_;
    }
    return SelectionCoordinateMapper::localRect(inputs_.selectionRect, inputs_.screenFrame);
}

// Finds the part of the screen snapshot that the selection covers. It gives nothing when a
// finished image was supplied, when there is no snapshot, or when the selection reaches outside
// the screen; imagePixelSize then falls back to other sources.
std::optional<QRect> AnnotationEditorModel::regionPixels() const
{
    const std::optional<Rect> selection = localSelection();
    // The selection is relative to the screen's corner, so the containment test uses a rectangle
    // of the screen's size placed at 0, 0 instead of the screen frame itself.
    const Rect screen = inputs_.screenFrame.standardized();
    if (!inputs_.image.isNull() || inputs_.screenSnapshot.isNull() || !selection ||
        !Rect(0, 0, screen.width(), screen.height()).contains(*selection)) {
        return std::nullopt;
    }
    const QRect pixels = frozenPixelRect(
        *selection, frozenPixelsPerPoint(inputs_.screenSnapshot.size(), screen.size, inputs_.backingScaleFactor),
        inputs_.screenSnapshot.size());
    return pixels.isEmpty() ? std::nullopt : std::optional<QRect>(pixels);
}

// Tries the sources from most to least exact: the supplied image, the whole-pixel region of the
// snapshot, the snapshot's scale, then the backing scale. With neither image nor snapshot, a 300
// by 200 selection at scale 2 gives 600 by 400. Without a selection the size is 0 by 0.
Size AnnotationEditorModel::imagePixelSize() const
{
    if (!inputs_.image.isNull()) {
        return {double(inputs_.image.width()), double(inputs_.image.height())};
    }
    const std::optional<Rect> selection = localSelection();
    if (!selection) {
        return {0, 0};
    }
    if (const std::optional<QRect> pixels = regionPixels()) {
        return {double(pixels->width()), double(pixels->height())};
    }
    const Rect screen = inputs_.screenFrame.standardized();
    if (!inputs_.screenSnapshot.isNull() && screen.width() > 0 && screen.height() > 0) {
        const auto [sx, sy] = frozenPixelsPerPoint(inputs_.screenSnapshot.size(), screen.size, inputs_.backingScaleFactor);
        // At least one pixel each way, so a tiny selection never gives a zero size here.
        return {std::max(1.0, selection->width() * sx), std::max(1.0, selection->height() * sy)};
    }
    // A scale of 1 or less, or one that is not a number, counts as 1.
    const double s = inputs_.backingScaleFactor > 1 ? inputs_.backingScaleFactor : 1;
    return {std::max(1.0, selection->width() * s), std::max(1.0, selection->height() * s)};
}

// Built anew on each call, because both the selection and the pixel size change while the frame is
// being dragged. Keep the result only for the length of one operation.
std::optional<AnnotationViewMapping> AnnotationEditorModel::mapping() const
{
    const std::optional<Rect> selection = localSelection();
    if (!selection) {
        return std::nullopt;
    }
    return AnnotationViewMapping{*selection, imagePixelSize()};
}

// Decides two things that must agree: whether updateDraft collects the points of the path, and
// whether the brush circle replaces the pointer.
bool AnnotationEditorModel::isFreehandTool() const
{
    return selectedTool_ == AnnotationTool::brush ||
           (selectedTool_ == AnnotationTool::mosaic && selectedMosaicMode_ == AnnotationMosaicMode::smear);
}

// Applies the lower limit for mosaics without changing lineWidth_. With a stored width of 4, a
// smear uses 10, while a block mosaic or a line uses 4, so switching back keeps the user's value.
double AnnotationEditorModel::effectiveLineWidth() const
{
    if (selectedTool_ == AnnotationTool::mosaic) {
        return selectedMosaicMode_ == AnnotationMosaicMode::smear ? std::max(10.0, lineWidth_)
                                                                   : std::max(1.0, lineWidth_);
    }
    return lineWidth_;
}

// Places the chosen colour where each tool keeps it: the fill for numbers, both fields for mosaics
// and highlights, the stroke for the rest. applyColorToSelection makes the same choice for
// existing annotations, so the two must change together.
AnnotationStyle AnnotationEditorModel::currentAnnotationStyle() const
{
    const RGBAColor c = rgbaColor(colorSelection_->sample());
    const RGBAColor none = RGBAColor::annotationTransparent;
    AnnotationStyle style;
    switch (selectedTool_) {
    case AnnotationTool::mosaic:
        style = AnnotationStyle::make(c, c, 0, 1, 1, AnnotationStyle::mosaic.textOutline,
                                      AnnotationStyle::mosaic.textOutlineWidth, selectedMosaicMode_);
        break;
    case AnnotationTool::text:
        style = AnnotationStyle::make(c, AnnotationStyle::text.fill, 0, 1, 1, textOutline_ ? kTextOutlineWhite : none,
                                      AnnotationStyle::text.textOutlineWidth, AnnotationStyle::text.mosaicMode);
        break;
    case AnnotationTool::number:
        style = AnnotationStyle::make(none, c, 0, 1, 1, none, 2, AnnotationMosaicMode::block);
        break;
    case AnnotationTool::highlight: {
        // The alpha of the sample is ignored: the stroke gets 0.55 and the fill 0.18.
        // applyColorToSelection repeats these numbers, so a recoloured highlight matches a newly
        // drawn one.
        const double r = unit(c.red), g = unit(c.green), b = unit(c.blue);
        style = AnnotationStyle::make({r, g, b, 0.55}, {r, g, b, 0.18}, 0, 1, 1, none, 2, AnnotationMosaicMode::block);
        break;
    }
    default:
        style = AnnotationStyle::make(c, none, 0, 1, 1, none, 2, AnnotationMosaicMode::block);
        break;
    }
    // These three assignments come after the switch, so they hold for all tools and replace
    // whatever the cases set.
    style.lineWidth = effectiveLineWidth();
    // A new mosaic is fully opaque whatever the opacity control says; opacity_ itself is kept for
    // the other tools.
    style.opacity = selectedTool_ == AnnotationTool::mosaic ? 1 : opacity_;
    style.fontSize = fontSize_;
    return style;
}

QString AnnotationEditorModel::toolTitle(AnnotationTool tool) const { return inputs_.strings.text(toolKey(tool)); }

bool AnnotationEditorModel::isSwatchSelected(const AnnotationColorSwatch& swatch) const
{
    // The namespace is needed: the plain name would find this member function instead of the free
    // one.
    return tavrinox::isSwatchSelected(swatch, rgbaColor(colorSelection_->sample()));
}

// Returns a copy, so edits must go through annotations_ by index. An id that is no longer in the
// list gives nothing.
std::optional<EditableAnnotation> AnnotationEditorModel::selectedAnnotation() const
{
    if (!selectedAnnotationID_) {
        return std::nullopt;
    }
    const qsizetype i = indexOf(*selectedAnnotationID_);
    return i < 0 ? std::nullopt : std::optional<EditableAnnotation>(annotations_[i]);
}

std::vector<ScreenshotAnnotation> AnnotationEditorModel::screenshotAnnotations() const
{
    std::vector<ScreenshotAnnotation> values;
    values.reserve(std::size_t(annotations_.size()));
    for (const EditableAnnotation& a : annotations_) {
        values.push_back(a.value);
    }
    return values;
}

// Gives the frame drawn around the selected annotation, in view points. There is none outside
// selection mode, so a selection kept from before shows no frame.
std::optional<Rect> AnnotationEditorModel::selectionOutlineRect() const
{
    const std::optional<AnnotationViewMapping> m = mapping();
    const std::optional<EditableAnnotation> selected = selectedAnnotation();
    if (interactionMode_ != Mode::selectAnnotations || !m || !selected) {
        return std::nullopt;
    }
    const std::optional<Rect> bounds = AnnotationEditGeometry::editingBounds(selected->value);
    if (!bounds) {
        return std::nullopt;
    }
    // A negative inset grows the rectangle, by 3 on each side, so the outline does not sit on the
    // annotation itself.
    return m->viewRect(*bounds).insetBy(-3, -3);
}

// Handles appear only together with the outline, so its conditions decide for both.
std::vector<std::pair<AnnotationEditHandle, Point>> AnnotationEditorModel::selectionHandles() const
{
    const std::optional<AnnotationViewMapping> m = mapping();
    const std::optional<EditableAnnotation> selected = selectedAnnotation();
    if (!selectionOutlineRect() || !m || !selected) {
        return {};
    }
    return AnnotationEditGeometry::editHandles(selected->value, *m);
}

std::optional<AnnotationTextFieldLayout> AnnotationEditorModel::textFieldLayout() const
{
    const std::optional<Rect> r = localSelection();
    if (!textEntry_.imageAnchor || !r) {
        return std::nullopt;
    }
    const Size p = imagePixelSize();
    // Written as a negated comparison so that NaN is refused too; both values are divisors below.
    if (!(p.width > 0) || !(p.height > 0)) {
        return std::nullopt;
    }
    const AnnotationStyle style = currentAnnotationStyle();
    // Image y grows upward and view y downward, hence the flip. In an image 400 high shown 200
    // high, an anchor at y 100 lands 200 * 300 / 400 = 150 below the top of the selection.
    const Point anchor{r->minX() + r->width() * textEntry_.imageAnchor->x / p.width,
                       r->minY() + r->height() * (p.height - textEntry_.imageAnchor->y) / p.height};
    // Scales the font from image pixels to the view but keeps it readable while typing. Size 20 in
    // an image 800 wide shown 400 wide would be 10, so the field uses 14.
    const double f = std::max(14.0, std::max(10.0, style.fontSize * r->width() / p.width));
    const double h = std::max(34.0, f + 12);
    // The field is at most 260 wide and stays smaller than the selection. With a 14 point font in
    // a 200 by 40 selection it becomes 184 by 28, although the font asks for a height of 34.
    const Size size{std::min(std::max(1.0, r->width() - 16), 260.0), std::min(std::max(1.0, r->height() - 12), h)};
    // For a selection narrower than the field's minimum of 1, lo exceeds hi, which std::clamp does
    // not allow. In this form hi wins instead.
    const auto clampCentre = [](double centre, double lo, double hi) { return std::min(std::max(centre, lo), hi); };
    // The field starts at the anchor and is pushed back inside the selection. In a selection from
    // 0 to 200, a field 184 wide anchored at 190 would centre on 282; it is held at 108 and spans
    // 16 to 200.
    const double cx = clampCentre(anchor.x + size.width / 2, r->minX() + size.width / 2, r->maxX() - size.width / 2);
    const double cy = clampCentre(anchor.y + size.height / 2, r->minY() + size.height / 2, r->maxY() - size.height / 2);
    AnnotationTextFieldLayout layout;
    layout.frame = Rect(cx - size.width / 2, cy - size.height / 2, size.width, size.height);
    layout.fontSize = f;
    layout.textColor = QColor::fromRgbF(float(unit(style.stroke.red)), float(unit(style.stroke.green)),
                                        float(unit(style.stroke.blue)), float(unit(style.stroke.alpha * style.opacity)));
    layout.placeholder = kEnterText.in(resolvedLanguage(inputs_.strings.language));
    return layout;
}

// --- controls -------------------------------------------------------------------------------

void AnnotationEditorModel::setInteractionMode(AnnotationInteractionMode mode)
{
    if (mode == interactionMode_) {
        return;
    }
    // The waiting click was made in the mode being left, so it is drawn before the mode changes.
    commitPendingClick();
    interactionMode_ = mode;
    // Adjusting the frame and erasing both finish an open text. The other modes leave it open,
    // since selectAnnotation works with a text entry while selecting.
    if (mode == Mode::adjustSelection || mode == Mode::deleteAnnotations) {
        commitTextEntry();
    }
    // Drops what is left of an eraser stroke, so the next one neither joins its last point nor
    // shares its undo step.
    deletionPreviousImagePoint_.reset();
    deletionGestureRecordedHistory_ = false;
    applyBrushCircleRule();
    // In adjustment mode the shape depends on the handle under the pointer, so the next hover
    // chooses it.
    if (mode != Mode::adjustSelection) {
        setPointerShape(AnnotationPointerShape::arrow);
    }
    emitChanged(Change::selection | Change::selectionFrame | Change::controls);
}

void AnnotationEditorModel::setSelectedTool(AnnotationTool tool)
{
    if (tool == selectedTool_) {
        return;
    }
    // An open text is finished with its own style (colour, size, outline), not the new tool's.
    if (tool != AnnotationTool::text) {
        commitTextEntry();
    }
    selectedTool_ = tool;
    // Must follow the assignment, because the rule reads the new tool to decide whether the circle
    // may stay.
    applyBrushCircleRule();
    emitChanged(Change::controls);
}

// Sets the width for new drawings and, in selection mode, also for the selected annotation. Like
// opacity and font size it is a continuous edit, so a whole slider drag is undone in one step.
void AnnotationEditorModel::setLineWidth(double value)
{
    lineWidth_ = value;
    updateSelectedAnnotation(true, [&](ScreenshotAnnotation& a) { a.style.lineWidth = value; });
    emitChanged(Change::controls | Change::brushCursor);
}

void AnnotationEditorModel::setOpacity(double value)
{
    opacity_ = value;
    updateSelectedAnnotation(true, [&](ScreenshotAnnotation& a) { a.style.opacity = value; });
    emitChanged(Change::controls);
}

void AnnotationEditorModel::setFontSize(double value)
{
    fontSize_ = value;
    updateSelectedAnnotation(true, [&](ScreenshotAnnotation& a) { a.style.fontSize = value; });
    emitChanged(Change::controls | Change::textEntry);
}

// Each toggle is an undo step of its own when it changes the selected annotation. "Off" is stored
// as a transparent outline colour, not as a separate flag.
void AnnotationEditorModel::setTextOutline(bool on)
{
    textOutline_ = on;
    updateSelectedAnnotation(false, [&](ScreenshotAnnotation& a) {
        a.style.textOutline = on ? kTextOutlineWhite : RGBAColor::annotationTransparent;
    });
    emitChanged(Change::controls);
}

void AnnotationEditorModel::setSelectedMosaicMode(AnnotationMosaicMode mode)
{
    const bool changedMode = mode != selectedMosaicMode_;
    selectedMosaicMode_ = mode;
    updateSelectedAnnotation(false, [&](ScreenshotAnnotation& a) { a.style.mosaicMode = mode; });
    if (changedMode) {
        // Going from smear to block makes the tool no longer freehand, so the circle must go. In
        // the other direction it comes back with the next pointer move.
        applyBrushCircleRule();
    }
    emitChanged(Change::controls);
}

// Sets the number the next number annotation will carry. In the selected annotation it is stored
// as decimal text, the form syncControlsToSelection reads back through wholeNumber.
void AnnotationEditorModel::setNumberValue(qint64 value)
{
    numberValue_ = value;
    updateSelectedAnnotation(false, [&](ScreenshotAnnotation& a) { a.text = QString::number(value); });
    emitChanged(Change::controls);
}

// Records the state before the first change and sets the flag, so the updates that follow skip
// recording. Calling it again during the same edit adds nothing to the history.
void AnnotationEditorModel::beginContinuousStyleEdit()
{
    if (interactionMode_ == Mode::selectAnnotations && selectedAnnotationID_ && !isContinuousStyleEdit_) {
        recordHistory();
        isContinuousStyleEdit_ = true;
    }
}

void AnnotationEditorModel::endContinuousStyleEdit() { isContinuousStyleEdit_ = false; }

// Starts drawing with a tool. The selection is dropped before the tool changes, so the new tool
// and width cannot end up on the annotation that was selected.
void AnnotationEditorModel::selectTool(AnnotationTool tool)
{
    setInteractionMode(Mode::annotate);
    select(std::nullopt);
    setSelectedTool(tool);
    // Mosaics start at 24 or wider, the other tools at 24 or narrower. A width of 6 becomes 24 for
    // a mosaic, and 40 becomes 24 for a line.
    const double width = tool == AnnotationTool::mosaic ? std::max(24.0, lineWidth_) : std::min(24.0, lineWidth_);
    if (width != lineWidth_) {
        lineWidth_ = width;
        emitChanged(Change::controls | Change::brushCursor);
    }
}

// Abandons a drawing under way without adding it. With the gesture set to none, the release that
// still follows finds nothing to finish. Edit, erase and frame drags are left alone.
void AnnotationEditorModel::dropGestureInProgress()
{
    const bool hadDraft = draft_.has_value();
    draft_.reset();
    dragStart_.reset();
    brushPoints_.clear();
    if (gesture_ == Gesture::draw) {
        gesture_ = Gesture::none;
    }
    if (hadDraft) {
        emitChanged(Change::draft);
    }
}

void AnnotationEditorModel::beginSelectionAdjustment()
{
    setInteractionMode(Mode::adjustSelection);
    dropGestureInProgress();
}

void AnnotationEditorModel::toggleEraserMode()
{
    // setInteractionMode finishes an open text only when the eraser is switched on; this call
    // covers switching it off as well.
    commitTextEntry();
    select(std::nullopt);
    setInteractionMode(interactionMode_ == Mode::deleteAnnotations ? Mode::annotate : Mode::deleteAnnotations);
    dropGestureInProgress();
}

// The common path for changes to the selected annotation's style. The change runs on a copy that
// is then compared, so setting a value it already has costs no undo step. Outside selection mode,
// or with a stale id, nothing happens.
void AnnotationEditorModel::updateSelectedAnnotation(bool continuous,
                                                     const std::function<void(ScreenshotAnnotation&)>& change)
{
    if (interactionMode_ != Mode::selectAnnotations || !selectedAnnotationID_) {
        return;
    }
    const qsizetype i = indexOf(*selectedAnnotationID_);
    if (i < 0) {
        return;
    }
    ScreenshotAnnotation value = annotations_[i].value;
    change(value);
    if (value == annotations_[i].value) {
        return;
    }
    // Only the first change of a continuous edit records history; later ones rely on that snapshot
    // until the flag is cleared.
    if (continuous) {
        if (!isContinuousStyleEdit_) {
            recordHistory();
            isContinuousStyleEdit_ = true;
        }
    } else {
        // A single change ends any running continuous edit, so a slider moved afterwards gets its
        // own undo step.
        isContinuousStyleEdit_ = false;
        recordHistory();
    }
    // Stored only after recordHistory, whose snapshot must still hold the old value.
    annotations_[i].value = std::move(value);
    emitChanged(Change::document | Change::selection);
}

// Writes the colour to the fields that the annotation's own tool uses, not those of the tool
// picked in the controls.
void AnnotationEditorModel::applyColorToSelection(const RGBAColor& c, bool continuous)
{
    updateSelectedAnnotation(continuous, [&](ScreenshotAnnotation& a) {
        switch (a.tool) {
        case AnnotationTool::number:
            a.style.fill = c;
            break;
        case AnnotationTool::highlight: {
            const double r = unit(c.red), g = unit(c.green), b = unit(c.blue);
            a.style.stroke = {r, g, b, 0.55};
            a.style.fill = {r, g, b, 0.18};
            break;
        }
        case AnnotationTool::mosaic:
            a.style.stroke = c;
            a.style.fill = c;
            break;
        default:
            a.style.stroke = c;
            break;
        }
    });
}

// --- document and history -------------------------------------------------------------------

AnnotationDocumentSnapshot AnnotationEditorModel::snapshot() const { return {annotations_, selectedAnnotationID_}; }

// Annotations are found by id because indexes shift when others are removed. Look the index up
// again after any call that may change the list; -1 means it is gone.
qsizetype AnnotationEditorModel::indexOf(const QUuid& id) const
{
    for (qsizetype i = 0; i < annotations_.size(); ++i) {
        if (annotations_[i].id == id) {
            return i;
        }
    }
    return -1;
}

// Replaces the list without recording history, so a caller that wants it undoable must call
// recordHistory first. The selected id stays, and indexOf tells whether it still exists.
void AnnotationEditorModel::setAnnotations(AnnotationList annotations, AnnotationEditorChanges extra)
{
    annotations_ = std::move(annotations);
    emitChanged(Change::document | extra);
}

// Call this before the change: it stores the list and selection as they are now, which is what
// undo goes back to.
void AnnotationEditorModel::recordHistory()
{
    history_.record(snapshot());
    emitChanged(Change::history);
}

void AnnotationEditorModel::restore(const AnnotationDocumentSnapshot& s)
{
    // Closes without committing, so restoring cannot add an undo step of its own. applyHistoryStep
    // has already committed an open text.
    closeTextEntry();
    annotations_ = s.annotations;
    // Checked against the restored list, so the list must be assigned first. A selection whose
    // annotation is not in it is dropped.
    selectedAnnotationID_ = s.selectedID && indexOf(*s.selectedID) >= 0 ? s.selectedID : std::nullopt;
    syncControlsToSelection();
    emitChanged(Change::document | Change::selection | Change::textEntry);
}

void AnnotationEditorModel::applyHistoryStep(bool undo)
{
    // All waiting edits are settled before the snapshot is taken, because each may change the
    // list. Undo during a half-typed text first adds the text as a step and then takes that step
    // back.
    commitPendingClick();
    // A colour preview belongs to the edit before this step: commit it so the step reverts
    // exactly one edit.
    commitPendingColorPreview();
    isContinuousStyleEdit_ = false;
    commitTextEntry();
    const AnnotationDocumentSnapshot current = snapshot();
    const std::optional<AnnotationDocumentSnapshot> target = undo ? history_.undo(current) : history_.redo(current);
    if (target) {
        restore(*target);
    }
    emitChanged(Change::history);
}

void AnnotationEditorModel::undo() { applyHistoryStep(true); }
void AnnotationEditorModel::redo() { applyHistoryStep(false); }

// Passing nothing deselects and leaves the controls at their last values. Passing an annotation
// also loads its style into the controls.
void AnnotationEditorModel::select(const std::optional<EditableAnnotation>& annotation)
{
    const std::optional<QUuid> id = annotation ? std::optional<QUuid>(annotation->id) : std::nullopt;
    if (id != selectedAnnotationID_) {
        // A waiting colour preview recoloured the annotation selected until now: commit it there.
        commitPendingColorPreview();
        isContinuousStyleEdit_ = false;
    }
    // Set only after the commit above, which still has to see the previous selection.
    selectedAnnotationID_ = id;
    if (annotation) {
        syncControlsToSelection();
    }
    emitChanged(Change::selection);
}

void AnnotationEditorModel::syncControlsToSelection()
{
    const std::optional<EditableAnnotation> selected = selectedAnnotation();
    if (!selected) {
        return;
    }
    const ScreenshotAnnotation& a = selected->value;
    // The fields are written directly because the setters would write the values back to the
    // selected annotation.
    selectedTool_ = a.tool;
    lineWidth_ = a.style.lineWidth;
    opacity_ = a.style.opacity;
    fontSize_ = a.style.fontSize;
    textOutline_ = a.style.textOutline.alpha > 0;
    selectedMosaicMode_ = a.style.mosaicMode;
    // Text that is not a whole number, or does not fit 64 bits, leaves the counter as it was.
    if (a.tool == AnnotationTool::number && a.text) {
        if (const std::optional<qint64> n = wholeNumber(*a.text)) {
            numberValue_ = *n;
        }
    }
    // A number keeps its colour in the fill, since its stroke is made transparent.
    const RGBAColor& colour = a.tool == AnnotationTool::number ? a.style.fill : a.style.stroke;
    // Stops a commit that is still waiting from acting on the colour about to be loaded.
    colorSelection_->cancelPendingCommit();
    // Loading a colour is no user edit: keep it away from the selected annotation's history.
    const QSignalBlocker blocker(colorSelection_.get());
    // Loaded fully opaque, because a highlight's stroke alpha of 0.55 belongs to its style and
    // should not reach the picker.
    colorSelection_->setSampleWithoutCommit(colorSample(RGBAColor{colour.red, colour.green, colour.blue, 1}));
    applyBrushCircleRule();
    emitChanged(Change::controls);
}

void AnnotationEditorModel::deleteSelectedAnnotation()
{
    if (!selectedAnnotationID_ || indexOf(*selectedAnnotationID_) < 0) {
        return;
    }
    recordHistory();
    const QUuid id = *selectedAnnotationID_;
    annotations_.removeIf([&](const EditableAnnotation& a) { return a.id == id; });
    selectedAnnotationID_.reset();
    emitChanged(Change::document | Change::selection);
}

// An open text counts as something to clear. It is closed without being committed, so its words
// are thrown away instead of becoming an annotation.
void AnnotationEditorModel::clearAnnotations()
{
    if (annotations_.isEmpty() && !textEntry_.isOpen()) {
        return;
    }
    closeTextEntry();
    recordHistory();
    annotations_.clear();
    selectedAnnotationID_.reset();
    emitChanged(Change::document | Change::selection | Change::textEntry);
}

void AnnotationEditorModel::perform(const AnnotationOverlayKeyCommand& command)
{
    using Kind = AnnotationOverlayKeyCommand::Kind;
    switch (command.kind) {
    case Kind::nudge: {
        if (!selectedAnnotationID_) {
            return;
        }
        const qsizetype i = indexOf(*selectedAnnotationID_);
        if (i < 0) {
            return;
        }
        // Each nudge is an undo step of its own.
        recordHistory();
        // The sign of dy changes because image y grows upward: a dy of 1 lowers the image y by 1.
        annotations_[i].value = AnnotationEditGeometry::translatedAnnotation(annotations_[i].value, command.dx, -command.dy);
        emitChanged(Change::document | Change::selection);
        return;
    }
    // Escape peels off one layer at a time: it drops an open text, then leaves selection or eraser
    // mode, and only then asks to cancel the editor. The typed text is discarded, not committed.
    case Kind::escape:
        commitPendingClick();
        if (textEntry_.isOpen()) {
            closeTextEntry();
            emitChanged(Change::textEntry | Change::document);
        } else if (interactionMode_ == Mode::selectAnnotations || interactionMode_ == Mode::deleteAnnotations) {
            select(std::nullopt);
            setInteractionMode(Mode::annotate);
        } else {
            emit cancelRequested();
        }
        return;
    case Kind::copy:
        finish(Output::copy);
        return;
    case Kind::deleteSelection:
        deleteSelectedAnnotation();
        return;
    case Kind::undo:
        undo();
        return;
    case Kind::redo:
        redo();
        return;
    }
}

// --- inline text entry ----------------------------------------------------------------------

void AnnotationEditorModel::closeTextEntry()
{
    // Read before the reset below, so listeners hear about it only if an entry was really open.
    // The keyboard is handed back in either case.
    const bool wasOpen = textEntry_.isOpen();
    textEntry_ = AnnotationTextEntry{};
    isTextEntryFocused_ = false;
    if (keyboardCoordinator_) {
        keyboardCoordinator_->setTextEditing(false);
    }
    if (wasOpen) {
        emitChanged(Change::textEntry | Change::document);
    }
}

// Finishes any earlier entry first. If the point has no place in the image, no new entry opens,
// but the earlier one stays finished.
void AnnotationEditorModel::beginTextEntry(Point viewPoint)
{
    commitTextEntry();
    const std::optional<AnnotationViewMapping> m = mapping();
    const std::optional<Point> anchor = m ? m->imagePoint(viewPoint) : std::nullopt;
    if (!anchor) {
        return;
    }
    textEntry_ = AnnotationTextEntry{anchor, QString(), std::nullopt};
    if (keyboardCoordinator_) {
        keyboardCoordinator_->setTextEditing(true);
    }
    // Focus waits for the next turn of the event loop, so listeners learn of the new entry first
    // and can show the field. With this as context, the call is dropped if the model is destroyed
    // before then.
    QTimer::singleShot(0, this, [this] {
        isTextEntryFocused_ = true;
        emitChanged(Change::textEntry);
    });
    emitChanged(Change::textEntry);
}

void AnnotationEditorModel::setTextEntryText(const QString& text)
{
    if (!textEntry_.isOpen() || textEntry_.text == text) {
        return;
    }
    textEntry_.text = text;
    emitChanged(Change::textEntry);
}

void AnnotationEditorModel::commitTextEntry()
{
    if (!textEntry_.isOpen()) {
        return;
    }
    // The entry commits into a copy of the list, so the old list is still in place for the
    // comparison and for the snapshot that recordHistory takes.
    AnnotationList updated = annotations_;
    AnnotationTextEntry entry = textEntry_;
    entry.commit(updated, currentAnnotationStyle());
    // A commit that changes nothing (blank text, unchanged re-edit) leaves history and redo alone.
    if (updated != annotations_) {
        recordHistory();
        annotations_ = std::move(updated);
    }
    closeTextEntry();
    emitChanged(Change::document | Change::textEntry);
}

void AnnotationEditorModel::cancelTextEntry()
{
    if (textEntry_.isOpen()) {
        closeTextEntry();
    }
}

void AnnotationEditorModel::selectAnnotation(const QUuid& id)
{
    if (indexOf(id) < 0) {
        return;
    }
    commitTextEntry();
    // Searched again because committing the text may have changed the list and moved or removed
    // this annotation.
    const qsizetype i = indexOf(id);
    if (i < 0) {
        return;
    }
    select(annotations_[i]);
    setInteractionMode(Mode::selectAnnotations);
    syncControlsToSelection();
    const ScreenshotAnnotation& a = annotations_[i].value;
    // A text annotation opens for editing at once, at its own point and with its own words. The id
    // marks the entry as an edit, where beginTextEntry passes none for a new text.
    if (a.tool == AnnotationTool::text && a.geometry.asPoint() && a.text) {
        textEntry_ = AnnotationTextEntry{*a.geometry.asPoint(), *a.text, id};
        if (keyboardCoordinator_) {
            keyboardCoordinator_->setTextEditing(true);
        }
        QTimer::singleShot(0, this, [this] {
            isTextEntryFocused_ = true;
            emitChanged(Change::textEntry);
        });
        emitChanged(Change::textEntry | Change::document);
    }
}

// --- pointer --------------------------------------------------------------------------------

std::optional<Rect> AnnotationEditorModel::gestureHitArea() const
{
    const std::optional<Rect> r = localSelection();
    // Without the interaction option there is no hit area, so presses and double-clicks are
    // ignored.
    if (!r || !inputs_.presentation.testFlag(AnnotationOverlayPresentationOption::interaction)) {
        return std::nullopt;
    }
    // The grips can be caught slightly outside the frame, so the area grows only while the frame
    // may be adjusted.
    const double outset =
        interactionMode_ == Mode::adjustSelection && inputs_.isSelectionEditable ? adjustSelectionOutset : 0;
    // Kept at least 1 by 1 around the centre, so a selection 0.2 wide still has an area to hit.
    const double w = std::max(1.0, r->width() + 2 * outset);
    const double h = std::max(1.0, r->height() + 2 * outset);
    return Rect(r->midX() - w / 2, r->midY() - h / 2, w, h);
}

void AnnotationEditorModel::pointerPressed(Point p)
{
    // A new press that did not arrive as a double-click means the earlier click stood alone, so it
    // is drawn now.
    commitPendingClick();
    const std::optional<Rect> area = gestureHitArea();
    if (!area || !area->contains(p)) {
        gesture_ = Gesture::none;
        return;
    }
    gestureStart_ = p;
    gestureMoved_ = false;
    switch (interactionMode_) {
    case Mode::adjustSelection:
        // When the frame cannot be edited, a drag in this mode draws instead.
        gesture_ = inputs_.isSelectionEditable ? Gesture::adjustSelection : Gesture::draw;
        break;
    case Mode::selectAnnotations:
        gesture_ = Gesture::edit;
        break;
    case Mode::deleteAnnotations:
        gesture_ = Gesture::erase;
        break;
    case Mode::annotate:
        gesture_ = Gesture::draw;
        break;
    }
    // Lets the gesture act at once, so the eraser removes what lies under the press. The point
    // equals the start, so this does not count as movement.
    pointerMoved(p);
}

void AnnotationEditorModel::pointerMoved(Point p)
{
    // Stays set for the rest of the gesture: dragging away and back to the start is still a drag,
    // not a click.
    if (gesture_ != Gesture::none && !(p == gestureStart_)) {
        gestureMoved_ = true;
    }
    switch (gesture_) {
    case Gesture::none:
        hover(p);
        return;
    case Gesture::draw:
        updateDraft(p);
        return;
    case Gesture::edit:
        updateAnnotationEditDrag(p);
        return;
    case Gesture::erase:
        updateEraserDrag(p);
        return;
    case Gesture::adjustSelection:
        updateSelectionAdjustment(p);
        return;
    }
}

void AnnotationEditorModel::pointerReleased(Point p)
{
    // Cleared before the gesture is finished. A release whose press fell outside the hit area
    // finds none and does nothing.
    const Gesture ended = std::exchange(gesture_, Gesture::none);
    switch (ended) {
    case Gesture::none:
        return;
    case Gesture::draw:
        finishDraft(p);
        return;
    case Gesture::edit:
        endAnnotationEditDrag();
        return;
    case Gesture::erase:
        endEraserDrag();
        return;
    case Gesture::adjustSelection:
        endSelectionAdjustment();
        return;
    }
}

void AnnotationEditorModel::pointerDoubleClicked(Point p)
{
    const std::optional<Rect> area = gestureHitArea();
    // If the double-click picks an annotation, the release that follows must not finish a drawing,
    // so no gesture is left running.
    gesture_ = Gesture::none;
    if (!area || !area->contains(p)) {
        return;
    }
    // Only drawing and selection modes pick by double-click. With the eraser or the frame, the
    // second click works like a normal press.
    if (interactionMode_ == Mode::annotate || interactionMode_ == Mode::selectAnnotations) {
        const std::optional<AnnotationViewMapping> m = mapping();
        const std::optional<Point> ip = m ? m->imagePoint(p) : std::nullopt;
        const bool picks = ip && AnnotationEditGeometry::topmostHit(annotations_, *ip, m->hitTolerance());
        if (picks) {
            // The first click only waited to see whether it became this double-click.
            pendingClickTimer_.stop();
            pendingClick_.reset();
            selectAnnotationAtDoubleClick(p);
            return;
        }
    }
    // Not a pick: the second click acts as a press of its own.
    pointerPressed(p);
}

void AnnotationEditorModel::pointerExited()
{
    // During a gesture the cursor stays as it is, because the drag may go on outside the area and
    // come back.
    if (gesture_ == Gesture::none) {
        hideBrushCursor();
        if (interactionMode_ == Mode::adjustSelection || interactionMode_ == Mode::deleteAnnotations) {
            setPointerShape(AnnotationPointerShape::arrow);
        }
    }
}

void AnnotationEditorModel::hover(Point p)
{
    const std::optional<Rect> area = gestureHitArea();
    const bool inside = area && area->contains(p);
    switch (interactionMode_) {
    case Mode::adjustSelection: {
        if (!inputs_.isSelectionEditable) {
            break;
        }
        // localSelection() has a value whenever inside is true, since gestureHitArea gives no area
        // without it.
        const std::optional<SelectionFrameAdjustmentHandle> handle =
            inside ? SelectionFrameAdjustment::hitHandle(p, *localSelection(), selectionEdgeTolerance,
                                                         selectionCornerTolerance)
                   : std::nullopt;
        setPointerShape(handle ? resizeShape(*handle) : AnnotationPointerShape::arrow);
        return;
    }
    case Mode::deleteAnnotations:
        setPointerShape(inside ? AnnotationPointerShape::eraser : AnnotationPointerShape::arrow);
        return;
    case Mode::selectAnnotations:
        return;
    case Mode::annotate:
        break;
    }
    if (inside) {
        updateBrushCursor(p);
    } else {
        hideBrushCursor();
    }
}

void AnnotationEditorModel::updateDraft(Point current)
{
    updateBrushCursor(current);
    // Text has no draft; finishDraft opens the entry on release.
    if (selectedTool_ == AnnotationTool::text) {
        return;
    }
    const std::optional<AnnotationViewMapping> m = mapping();
    const std::optional<Point> p = m ? m->imagePoint(current) : std::nullopt;
    if (!p) {
        return;
    }
    // The first call of a gesture fixes the start at the press point, falling back to the current
    // point if the press has no image position.
    if (!dragStart_) {
        const Point s = m->imagePoint(gestureStart_).value_or(*p);
        dragStart_ = s;
        brushPoints_.clear();
        if (isFreehandTool()) {
            brushPoints_.push_back(s);
        }
    }
    // The first call adds both the start and the current point, so a freehand click without
    // movement still has two points, though equal ones.
    if (isFreehandTool()) {
        brushPoints_.push_back(*p);
    }
    // The draft is rebuilt from the start point and the path on each move, so the builder gets the
    // current style and number.
    draft_ = AnnotationDraftBuilder::annotation(selectedTool_, *dragStart_, *p, brushPoints_, textEntry_.text,
                                                numberValue_, currentAnnotationStyle());
    emitChanged(Change::draft);
}

void AnnotationEditorModel::finishDraft(Point end)
{
    updateBrushCursor(end);
    if (selectedTool_ == AnnotationTool::text) {
        // The text goes where the button was pressed, even if the pointer moved before the
        // release.
        beginTextEntry(gestureStart_);
        draft_.reset();
        emitChanged(Change::draft);
    } else {
        // Brings the draft up to the release point, which may differ from the last move.
        updateDraft(end);
        if (draft_) {
            const ScreenshotAnnotation drawn = *std::exchange(draft_, std::nullopt);
            const std::optional<AnnotationViewMapping> m = mapping();
            const std::optional<Point> ip = m ? m->imagePoint(end) : std::nullopt;
            // Only a click without movement, and on top of an annotation, has to wait. All other
            // drawings are added at once.
            const bool mayBecomeDoubleClick =
                !gestureMoved_ && ip && AnnotationEditGeometry::topmostHit(annotations_, *ip, m->hitTolerance());
            if (mayBecomeDoubleClick) {
                // A click on an annotation may be the first half of a double-click that picks
                // it: draw nothing unless the second click fails to come.
                pendingClick_ = PendingClick{drawn};
                pendingClickTimer_.start(QGuiApplication::styleHints()->mouseDoubleClickInterval());
            } else {
                appendDrawn(drawn);
            }
        }
        emitChanged(Change::draft);
    }
    // Cleared in both branches, so the next press starts with a new origin and an empty path.
    dragStart_.reset();
    brushPoints_.clear();
}

void AnnotationEditorModel::appendDrawn(const ScreenshotAnnotation& annotation)
{
    recordHistory();
    annotations_.append(EditableAnnotation::make(annotation));
    if (annotation.tool == AnnotationTool::number) {
        // Raised after the annotation is stored: drawing number 3 leaves 4 for the next one.
        ++numberValue_;
    }
    emitChanged(Change::document | Change::controls);
}

// Draws the waiting click, if there is one. It is taken out before being added, so a listener that
// leads back here during the change cannot add it twice.
void AnnotationEditorModel::commitPendingClick()
{
    pendingClickTimer_.stop();
    if (const std::optional<PendingClick> click = std::exchange(pendingClick_, std::nullopt)) {
        appendDrawn(click->annotation);
    }
}

void AnnotationEditorModel::updateAnnotationEditDrag(Point current)
{
    const std::optional<AnnotationViewMapping> m = mapping();
    const std::optional<Point> p = m ? m->imagePoint(current) : std::nullopt;
    if (!p) {
        return;
    }
    if (!annotationEditDrag_) {
        const std::optional<Point> s = m->imagePoint(gestureStart_);
        if (!s) {
            return;
        }
        std::optional<EditableAnnotation> target;
        std::optional<AnnotationEditHandle> handle;
        // The handles of the selected annotation come before a hit test, so a handle can be
        // grabbed even where another annotation lies above it. Handles are tested in view points,
        // hits in image pixels.
        if (const std::optional<EditableAnnotation> selected = selectedAnnotation()) {
            handle = AnnotationEditGeometry::editHandle(gestureStart_, selected->value, *m);
            if (handle) {
                target = selected;
            }
        }
        if (!target) {
            if (const std::optional<qsizetype> hit = AnnotationEditGeometry::topmostHit(annotations_, *s, m->hitTolerance())) {
                target = annotations_[*hit];
            }
        }
        // Runs without a target as well, so a press on empty space deselects.
        select(target);
        if (!target) {
            return;
        }
        // Keeps the annotation as it was at the press. Each move is worked out from that original,
        // so errors do not add up and dragging back restores it.
        annotationEditDrag_ = AnnotationEditDragState{target->id, target->value,
                                                      handle.value_or(AnnotationEditHandle::move), *s, false};
    }
    AnnotationEditDragState& drag = *annotationEditDrag_;
    const qsizetype i = indexOf(drag.id);
    if (i < 0) {
        return;
    }
    // The offset from the press, not from the last move: a start at 10 and a pointer at 25 give
    // 15, applied to the original.
    const double dx = p->x - drag.startPoint.x;
    const double dy = p->y - drag.startPoint.y;
    ScreenshotAnnotation value = drag.original;
    using H = AnnotationEditHandle;
    if (drag.handle == H::move) {
        value = AnnotationEditGeometry::translatedAnnotation(drag.original, dx, dy);
    } else if (const Rect* r = drag.original.geometry.asRect(); r && drag.handle != H::lineStart && drag.handle != H::lineEnd) {
        value.geometry = AnnotationGeometry::rect(AnnotationEditGeometry::resizedRect(*r, drag.handle, dx, dy));
    } else if (const auto* l = drag.original.geometry.asLine()) {
        // The dragged end goes exactly to the pointer, while moves and rectangle resizes apply the
        // offset. The other end comes from the original.
        if (drag.handle == H::lineStart) {
            value.geometry = AnnotationGeometry::line(*p, l->end);
        } else if (drag.handle == H::lineEnd) {
            value.geometry = AnnotationGeometry::line(l->start, *p);
        }
    }
    // A press that only selects changes nothing, so it leaves no undo step.
    if (value == annotations_[i].value) {
        return;
    }
    // One snapshot for the whole drag, taken just before the first real change.
    if (!drag.didRecordHistory) {
        recordHistory();
        drag.didRecordHistory = true;
    }
    annotations_[i].value = std::move(value);
    emitChanged(Change::document | Change::selection);
}

void AnnotationEditorModel::endAnnotationEditDrag() { annotationEditDrag_.reset(); }

void AnnotationEditorModel::updateEraserDrag(Point current)
{
    const std::optional<AnnotationViewMapping> m = mapping();
    const std::optional<Point> p = m ? m->imagePoint(current) : std::nullopt;
    if (!p) {
        return;
    }
    // Erases along the segment from the previous point, so a fast stroke does not jump over
    // annotations. At the start of a stroke both ends are the same point.
    const Point q = deletionPreviousImagePoint_.value_or(*p);
    deletionPreviousImagePoint_ = *p;
    std::optional<AnnotationEditGeometry::Erasure> erased =
        AnnotationEditGeometry::eraseAnnotations(annotations_, q, *p, m->hitTolerance());
    if (!erased) {
        return;
    }
    // All removals of one stroke share a single undo step, and a stroke that hits nothing adds
    // none.
    if (!deletionGestureRecordedHistory_) {
        isContinuousStyleEdit_ = false;
        recordHistory();
        deletionGestureRecordedHistory_ = true;
    }
    annotations_ = std::move(erased->remaining);
    if (selectedAnnotationID_ && erased->removedIDs.contains(*selectedAnnotationID_)) {
        selectedAnnotationID_.reset();
    }
    emitChanged(Change::document | Change::selection);
}

// Forgets the last point, so the next stroke does not erase along a line from where this one
// ended.
void AnnotationEditorModel::endEraserDrag()
{
    deletionPreviousImagePoint_.reset();
    deletionGestureRecordedHistory_ = false;
}

void AnnotationEditorModel::updateSelectionAdjustment(Point current)
{
    // The first call fixes the starting rectangle and the handle under the press. If no handle was
    // hit, the test is not repeated and the rest of the drag does nothing.
    if (!selectionAdjustmentStartRect_) {
        const std::optional<Rect> r = localSelection();
        if (!r) {
            return;
        }
        selectionAdjustmentStartRect_ = adjustedLocalSelection_.value_or(*r);
        selectionAdjustmentHandle_ =
            SelectionFrameAdjustment::hitHandle(gestureStart_, *r, selectionEdgeTolerance, selectionCornerTolerance);
    }
    if (!selectionAdjustmentHandle_) {
        return;
    }
    setPointerShape(resizeShape(*selectionAdjustmentHandle_));
    const Size view = viewSize();
    // Worked out from the starting rectangle and the total offset, with the view's bounds and the
    // minimum size handed over as limits.
    adjustedLocalSelection_ = SelectionFrameAdjustment::adjustedRect(
        *selectionAdjustmentStartRect_, *selectionAdjustmentHandle_,
        Size{current.x - gestureStart_.x, current.y - gestureStart_.y}, Rect(0, 0, view.width, view.height),
        minimumSelectionSize);
    // Annotations, outline and text field are all placed through the selection, so they have to be
    // refreshed with the frame.
    emitChanged(Change::selectionFrame | Change::document | Change::selection | Change::textEntry);
}

// Only the drag state is cleared. adjustedLocalSelection_ stays, so the new frame remains in
// force.
void AnnotationEditorModel::endSelectionAdjustment()
{
    selectionAdjustmentStartRect_.reset();
    selectionAdjustmentHandle_.reset();
    setPointerShape(AnnotationPointerShape::arrow);
    emitChanged(Change::selectionFrame);
}

void AnnotationEditorModel::selectAnnotationAtDoubleClick(Point viewPoint)
{
    const std::optional<AnnotationViewMapping> m = mapping();
    const std::optional<Point> p = m ? m->imagePoint(viewPoint) : std::nullopt;
    if (!p) {
        return;
    }
    if (const std::optional<qsizetype> hit = AnnotationEditGeometry::topmostHit(annotations_, *p, m->hitTolerance())) {
        selectAnnotation(annotations_[*hit].id);
    }
}

// Shows the circle in place of the system pointer while a freehand tool is inside the selection,
// and removes it in all other cases.
void AnnotationEditorModel::updateBrushCursor(Point p)
{
    const std::optional<Rect> r = localSelection();
    if (interactionMode_ == Mode::annotate && isFreehandTool() && r && r->contains(p)) {
        brushCursorLocation_ = p;
        setPointerShape(AnnotationPointerShape::hidden);
        emitChanged(Change::brushCursor);
        return;
    }
    hideBrushCursor();
}

void AnnotationEditorModel::hideBrushCursor()
{
    const bool wasShown = brushCursorLocation_.has_value();
    brushCursorLocation_.reset();
    // Only a pointer hidden for the circle goes back to the arrow, so an eraser or resize shape
    // set elsewhere survives.
    if (pointerShape_ == AnnotationPointerShape::hidden) {
        setPointerShape(AnnotationPointerShape::arrow);
    }
    if (wasShown) {
        emitChanged(Change::brushCursor);
    }
}

// Only takes the circle away. Showing it needs a pointer position, so that waits for the next move
// or hover.
void AnnotationEditorModel::applyBrushCircleRule()
{
    if (!(interactionMode_ == Mode::annotate && isFreehandTool())) {
        hideBrushCursor();
    }
}

// --- text recognition and colour sampling --------------------------------------------------

void AnnotationEditorModel::startTextRecognition()
{
    // One recognition at a time; the flag stays set until runTextRecognition ends.
    if (isRecognizingText_ || !services_.onRecognizeText) {
        return;
    }
    isOCRPanelVisible_ = true;
    isRecognizingText_ = true;
    ocrErrorMessage_.reset();
    recognizedText_.clear();
    emitChanged(Change::textRecognition);
    runTextRecognition();  // runs on by itself; it checks that the model still exists
}

// Hides the panel but does not stop a running recognition, whose result or error is still stored
// when it arrives.
void AnnotationEditorModel::closeTextRecognitionPanel()
{
    if (!isOCRPanelVisible_ && !ocrErrorMessage_) {
        return;
    }
    isOCRPanelVisible_ = false;
    ocrErrorMessage_.reset();
    emitChanged(Change::textRecognition);
}

void AnnotationEditorModel::setRecognizedText(const QString& text)
{
    if (recognizedText_ == text) {
        return;
    }
    recognizedText_ = text;
    emitChanged(Change::textRecognition);
}

QCoro::Task<> AnnotationEditorModel::runTextRecognition()
{
    // Taken before the first suspension, since the model may be destroyed while the coroutine
    // waits.
    QPointer<AnnotationEditorModel> self(this);
    QString text;
    std::optional<QString> error;
    try {
        const std::optional<Rect> local = localSelection();
        if (!local) {
            // Thrown so that a missing selection reaches the user through the same error path as a
            // failed recognition.
            throw ScreenCaptureKitCaptureError::emptySourceRect();
        }
        QCoro::Task<QString> recognition =
            services_.onRecognizeText(SelectionCoordinateMapper::globalRect(*local, inputs_.screenFrame));
        // The result goes into a local of the coroutine, not a member, because the model may be
        // gone on resuming. No member may be used before the check of self below.
        text = co_await recognition;
    } catch (const ScreenCaptureKitCaptureError& e) {
        error = e.description();
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    if (!self) {
        co_return;
    }
    if (error) {
        ocrErrorMessage_ = error;
    } else {
        recognizedText_ = text;
    }
    // Cleared after success and after a caught error alike; otherwise startTextRecognition would
    // refuse to run again.
    isRecognizingText_ = false;
    emitChanged(Change::textRecognition);
}

void AnnotationEditorModel::startColorSampling()
{
    // One pick at a time; the flag is cleared when runColorSampling ends.
    if (isSamplingAnnotationColor_) {
        return;
    }
    isSamplingAnnotationColor_ = true;
    emitChanged(Change::colorSampling);
    runColorSampling(colorSelection_->sample().encoding);
}

QCoro::Task<> AnnotationEditorModel::runColorSampling(ColorEncoding encoding)
{
    QPointer<AnnotationEditorModel> self(this);
    std::optional<ColorSample> picked;
    // Without a sampling service this falls through with nothing picked, and the flag is cleared
    // again within the same call.
    if (services_.onSampleColor) {
        try {
            QCoro::Task<std::optional<ColorSample>> sampling = services_.onSampleColor(encoding);
            picked = co_await sampling;
        } catch (const std::exception&) {
            picked.reset();  // a failed pick is no pick
        }
    }
    // As in text recognition, only locals are used between the wait and this check.
    if (!self) {
        co_return;
    }
    // A cancelled or failed pick leaves the current colour as it is.
    if (picked) {
        colorSelection_->pick(*picked);
    }
    isSamplingAnnotationColor_ = false;
    emitChanged(Change::colorSampling);
}

// --- output ---------------------------------------------------------------------------------

void AnnotationEditorModel::finish(Output output)
{
    // Everything still waiting is settled before the result is built, so the click, the text and
    // the colour are part of it. The text goes before the colour.
    commitPendingClick();
    commitTextEntry();
    colorSelection_->commitPendingSample();
    const std::optional<Rect> local = localSelection();
    // Without a selection there is nothing to deliver, so the request ends as a cancel.
    if (!local) {
        emit cancelRequested();
        return;
    }
    using Kind = AnnotationOverlayResult::Kind;
    const Kind kind = output == Output::copy ? Kind::copy : output == Output::save ? Kind::save : Kind::pin;
    // mapping() has a value here because it needs only the selection, which was checked above.
    emit finished(AnnotationOverlayResult{
        kind, {AnnotationDrawing{screenshotAnnotations(), mapping()->pixelsPerPoint()},
               SelectionCoordinateMapper::globalRect(*local, inputs_.screenFrame)}});
}

void AnnotationEditorModel::cancel() { emit cancelRequested(); }

// A waiting click and colour are still committed, but an open text is dropped, unlike in finish.
void AnnotationEditorModel::disappear()
{
    commitPendingClick();
    colorSelection_->commitPendingSample();
    closeTextEntry();
    deletionPreviousImagePoint_.reset();
    deletionGestureRecordedHistory_ = false;
    hideBrushCursor();
}

void AnnotationEditorModel::commitPendingColorPreview()
{
    if (colorSelection_->pendingSample()) {
        colorSelection_->commitPendingSample();
    }
}

void AnnotationEditorModel::setPointerShape(AnnotationPointerShape shape)
{
    // Hovering sets the shape on each move, so an unchanged one must not trigger another update.
    // The brush cursor flag also covers shape changes.
    if (pointerShape_ == shape) {
        return;
    }
    pointerShape_ = shape;
    emitChanged(Change::brushCursor);
}

void AnnotationEditorModel::emitChanged(AnnotationEditorChanges changes) { emit changed(changes); }

} // namespace tavrinox
