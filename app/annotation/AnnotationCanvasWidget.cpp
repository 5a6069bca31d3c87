/*
 * Shows the annotation editor's canvas and passes its input to the model. The picture is built
 * from a base image of the frozen screen, an annotated capture and a patch for the draft in
 * progress; paintEvent stacks these and draws dimming, frame, handles and brush ring over them.
 * Control runs through the model's change signal: onModelChanged refreshes the layers concerned
 * and repaints both the old and the new place of whatever moved, which is why the last bounds are
 * kept. Mouse events go to the model as view points, and a child line edit mirrors its text entry.
 */
#include "app/annotation/AnnotationCanvasWidget.h"

#include "app/capture/DevicePixels.h"
#include "app/capture/FrozenBackdrop.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include "app/annotation/AnnotationOverlayChrome.h"
#include "app/foundation/design/TavrinoxColor.h"
#include "core/image/Bitmap.h"

namespace tavrinox {

namespace {

using Change = AnnotationEditorChange;
using Option = AnnotationOverlayPresentationOption;

// The backing store's own format, which the renderer draws into in place.
constexpr QImage::Format kCanvasFormat = QImage::Format_ARGB32_Premultiplied;

QRectF toQ(const Rect& r) { return {r.origin.x, r.origin.y, r.size.width, r.size.height}; }
Point toPoint(QPointF p) { return {p.x(), p.y()}; }

// The editor's four-arrow move pointer, white under black.
QCursor makeSelectionMoveCursor()
{
    QPixmap pixmap(28, 28);
    pixmap.fill(Qt::transparent);
    QPainterPath path;
    const QPointF centre(14, 14);
    const QPointF tips[] = {{14, 3.5}, {14, 24.5}, {3.5, 14}, {24.5, 14}};
    constexpr double wing = 0.6283185307179586;  // pi / 5
    for (const QPointF& tip : tips) {
        path.moveTo(centre);
        path.lineTo(tip);
        // The angle from the tip back to the centre; the two wings, 4.5 long, open 36 degrees to
        // either side of it. For the top tip it is 90 degrees, as y grows downwards, so the wings
        // point at 126 and 54.
        const double back = std::atan2(centre.y() - tip.y(), centre.x() - tip.x());
        for (const double turn : {wing, -wing}) {
            path.moveTo(tip);
            path.lineTo(tip + 4.5 * QPointF(std::cos(back + turn), std::sin(back + turn)));
        }
    }
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The white stroke is 2 wider than the black one over it, which leaves a rim of 1 on each side
    // that shows on dark ground.
    painter.strokePath(path, QPen(QColor::fromRgbF(1, 1, 1, 0.92f), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.strokePath(path, QPen(QColor::fromRgbF(0, 0, 0, 0.94f), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    return QCursor(pixmap, 14, 14);
}

} // namespace

QCursor AnnotationCanvasWidget::cursorFor(AnnotationPointerShape shape)
{
    using S = AnnotationPointerShape;
    switch (shape) {
    case S::arrow: return Qt::ArrowCursor;
    case S::hidden: return Qt::BlankCursor;
    case S::selectionMove: {
        // Built at the first request, because a QPixmap needs a running application; later calls
        // reuse it.
        static const QCursor move = makeSelectionMoveCursor();
        return move;
    }
    case S::resizeLeft:
    case S::resizeRight: return Qt::SizeHorCursor;
    case S::resizeTop:
    case S::resizeBottom: return Qt::SizeVerCursor;
    // Corners on the same diagonal share a cursor.
    case S::resizeTopLeft:
    case S::resizeBottomRight: return Qt::SizeFDiagCursor;
    case S::resizeTopRight:
    case S::resizeBottomLeft: return Qt::SizeBDiagCursor;
    case S::eraser: return Qt::CrossCursor;
    }
    return Qt::ArrowCursor;
}

AnnotationCanvasWidget::AnnotationCanvasWidget(AnnotationEditorModel& model, QWidget* parent)
    : QWidget(parent), model_(model)
{
    // Without tracking, moves arrive only while a button is held, and the model could not follow a
    // hovering pointer.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Promises Qt that paintEvent covers every pixel it is asked for. The base image keeps that
    // promise, being filled with opaque black first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    const Size size = model_.viewSize();
    resize(int(std::lround(size.width)), int(std::lround(size.height)));

    textField_ = new QLineEdit(this);
    textField_->hide();
    textField_->setFrame(false);
    textField_->installEventFilter(this);
    // textEdited is sent for the user's typing but not for setText(), so writing the model's text
    // into the field in syncTextField() does not echo back.
    connect(textField_, &QLineEdit::textEdited, this, [this](const QString& text) { model_.setTextEntryText(text); });
    connect(&model_, &AnnotationEditorModel::changed, this, &AnnotationCanvasWidget::onModelChanged);
    // No change signal has arrived yet, so the first state is fetched here.
    invalidateAll();
}

AnnotationCanvasWidget::~AnnotationCanvasWidget() = default;

QImage AnnotationCanvasWidget::newLayer() const
{
    // The layer is sized in device pixels but painted in view points: a view of 800 x 600 at a
    // ratio of 1.5 gets 1200 x 900 pixels.
    const qreal dpr = devicePixelRatioF();
    QImage image((QSizeF(size()) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    return image;
}

void AnnotationCanvasWidget::invalidateAll()
{
    rebuildBase();
    lastSelection_ = model_.localSelection();
    // Forgetting the source makes syncPicture() find a difference and take the capture again, even
    // where the model's image has not changed.
    pictureSourceKey_ = 0;
    pictureSource_ = QRect();
    syncPicture();
    syncTextField();
    update();
}

void AnnotationCanvasWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The base image's size and the scaled placement of the picture both depend on the widget's
    // size.
    invalidateAll();
}

void AnnotationCanvasWidget::rebuildBase()
{
    base_ = newLayer();
    base_.fill(Qt::black);
    QPainter painter(&base_);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const AnnotationEditorInputs& in = model_.inputs();
    const QRectF view(QPointF(0, 0), QSizeF(size()));
    if (in.presentation.testFlag(Option::screenSnapshot)) {
        // The frozen screen as the selection overlay showed it.
        drawFrozenBackdrop(painter, in.screenSnapshot, view.size(), base_.devicePixelRatio(), rect());
    }
    // For a window the veil has no clear part, so it is painted into the base once. paintEvent
    // dims only for other sources, so nothing is veiled twice.
    if (in.presentation.testFlag(Option::dimming) && in.sourceName == QLatin1String("window")) {
        AnnotationOverlayChrome::drawDimmingMask(painter, view.size(), std::nullopt, 0);
    }
}

// What changes on screen when the selection moves from `from` to `to`: the band around each
// frame (outline, accent, rounded veil corners, handles), each badge, and the area that changed
// sides between veiled and clear. The inside and outside of both stay as they were, unless the
// picture shows there: it moves with the selection.
QRegion AnnotationCanvasWidget::selectionChangeRegion(const std::optional<Rect>& from, const std::optional<Rect>& to) const
{
    // When a selection appears or goes, the veil may change anywhere.
    if (!from || !to) {
        return QRegion(rect());
    }
    constexpr int band = 12;
    const Size pixels = model_.imagePixelSize();
    QRegion region;
    for (const Rect& r : {*from, *to}) {
        // A selection spanning 100 to 300 gives an outer edge from 88 to 312 and an inner one from
        // 112 to 288, and only the ring between them is repainted. If the selection is too small
        // for an inner rectangle, the whole outer one is taken.
        const QRect outer = toQ(r).toAlignedRect().adjusted(-band, -band, band, band);
        const QRect inner = toQ(r).toAlignedRect().adjusted(band, band, -band, -band);
        region += QRegion(outer).subtracted(inner.isValid() ? QRegion(inner) : QRegion());
        const SelectionOverlayEdgeModel edges(r, SelectionOverlayEdgeModel::regionCornerRadius, 1);
        region += AnnotationOverlayChrome::selectionFrameBounds(edges, pixels).toAlignedRect();
    }
    // Only points inside exactly one of the two rectangles change sides. Moving 100 to 300 right
    // by 10 leaves the strips 100 to 110 and 300 to 310.
    region += QRegion(toQ(*from).toAlignedRect()).xored(QRegion(toQ(*to).toAlignedRect()));
    if (showsPicture()) {
        region += QRegion(toQ(*from).toAlignedRect().adjusted(-band, -band, band, band));
        region += QRegion(toQ(*to).toAlignedRect().adjusted(-band, -band, band, band));
    }
    return region;
}

// The capture the annotations are drawn over: the editor's image, or else the part of this
// screen's frozen image under the selection, which a region capture will hold.
QImage AnnotationCanvasWidget::pictureCapture(QRect* pixels)
{
    const AnnotationEditorInputs& in = model_.inputs();
    const std::optional<QRect> region = in.image.isNull() ? model_.regionPixels() : std::optional(in.image.rect());
    *pixels = region.value_or(QRect());
    // The caller then holds an empty rectangle and a null image, the same pair it has when no
    // picture is needed.
    if (!region) {
        return {};
    }
    // The conversion happens once; a moving selection afterwards only cuts another part out of the
    // kept bitmap.
    if (captureBitmap_.isNull()) {
        captureBitmap_ = (in.image.isNull() ? in.screenSnapshot : in.image).convertToFormat(kCanvasFormat);
    }
    return *region == captureBitmap_.rect() ? captureBitmap_ : bitmapPart(captureBitmap_, *region);
}

void AnnotationCanvasWidget::syncPicture()
{
    const AnnotationEditorInputs& in = model_.inputs();
    const std::optional<AnnotationViewMapping> mapping = model_.mapping();
    // A region shows its frozen pixels until something is drawn on them.
    const bool needed = mapping && (!in.image.isNull() || !model_.annotations().isEmpty() || model_.draft());
    QRect pixels;
    const QImage capture = needed ? pictureCapture(&pixels) : QImage();
    // Two sources can share a rectangle and a scale, so the image's identity is compared as well.
    const qint64 key = in.image.isNull() ? in.screenSnapshot.cacheKey() : in.image.cacheKey();
    const double scale = mapping ? mapping->pixelsPerPoint() : 1;
    // Changed annotations alone do not pass this test as long as the capture is already there;
    // they go through picture_.update() below.
    if (pixels != pictureSource_ || key != pictureSourceKey_ || scale != picture_.pixelsPerPoint() ||
        capture.isNull() != picture_.isNull()) {
        // Must be worked out before the members change: viewRectOf() goes through placement(),
        // which reads the old capture and pictureSource_. The same call after the change gives the
        // new place, and both are repainted.
        const QRect before = showsPicture() ? viewRectOf(picture_.capture().rect()) : QRect();
        picture_.setCapture(capture, scale);
        pictureSource_ = pixels;
        pictureSourceKey_ = key;
        update(before.united(showsPicture() ? viewRectOf(picture_.capture().rect()) : QRect()));
    }
    std::vector<AnnotatedPicture::Keyed> shown;
    if (mapping && in.presentation.testFlag(Option::annotationCanvas)) {
        // An annotation open in the text field is left out, or its text would show twice.
        const std::optional<QUuid> hidden = model_.textEntry().editingAnnotationID;
        for (const EditableAnnotation& a : model_.annotations()) {
            if (!hidden || a.id != *hidden) {
                shown.emplace_back(a.id, a.value);
            }
        }
    }
    // update() hands back the picture pixels that changed, so only those are repainted.
    updatePicturePixels(picture_.update(shown));
    // Comes last because the draft is composed on the picture as it now stands.
    syncDraft();
}

void AnnotationCanvasWidget::syncDraft()
{
    const std::optional<ScreenshotAnnotation>& draft = model_.draft();
    // Cleared first, so a finished or dropped draft leaves no patch behind.
    draft_.reset();
    if (draft && model_.inputs().presentation.testFlag(Option::annotationCanvas) && !picture_.isNull()) {
        draft_ = picture_.withDraft(*draft);
    }
    const QRect view = draft_ ? viewRectOf(draft_->area) : QRect();
    // The former area is included, so a draft that shrinks or ends is wiped from the screen.
    update(lastDraftView_.united(view));
    lastDraftView_ = view;
}

std::optional<AnnotationCanvasWidget::Placement> AnnotationCanvasWidget::placement() const
{
    if (picture_.isNull()) {
        return std::nullopt;
    }
    const AnnotationEditorInputs& in = model_.inputs();
    const qreal dpr = devicePixelRatioF();
    const QSize size = picture_.capture().size();
    if (!in.image.isNull()) {
        const std::optional<AnnotationViewMapping> mapping = model_.mapping();
        if (!mapping) {
            return std::nullopt;
        }
        const QRectF display = toQ(mapping->display);
        // When the capture fits its display rectangle at this ratio, it is pinned to whole device
        // pixels and copied without scaling. The view rectangle is derived back from the pinned
        // origin, so that both describe the same pixels.
        if (isFrameAtScale(size, display.size(), dpr)) {
            const QPoint origin = devicePixelAt(display.topLeft(), dpr);
            return Placement{QRectF(QPointF(origin) / dpr, QSizeF(size) / dpr), origin};
        }
        return Placement{display, std::nullopt};
    }
    if (isFrameAtScale(in.screenSnapshot.size(), QSizeF(this->size()), dpr)) {
        // The frozen image covers the view pixel for pixel here, so a place in it is also a place
        // on the device: pixel (300, 150) at a ratio of 1.5 lies at view point (200, 100).
        return Placement{QRectF(QPointF(pictureSource_.topLeft()) / dpr, QSizeF(size) / dpr), pictureSource_.topLeft()};
    }
    // The frozen screen is shown scaled over the view; so is its part.
    const double sx = width() / double(std::max(1, in.screenSnapshot.width()));
    // In a view 1000 wide a snapshot 1500 wide is scaled by 2/3, so a part starting at pixel 300
    // lands at 200. The lower limit of 1 prevents division by zero.
    const double sy = height() / double(std::max(1, in.screenSnapshot.height()));
    return Placement{QRectF(pictureSource_.x() * sx, pictureSource_.y() * sy, pictureSource_.width() * sx,
                            pictureSource_.height() * sy),
                     std::nullopt};
}

// The view points over some pixels of the picture, widened to whole points.
QRect AnnotationCanvasWidget::viewRectOf(const QRect& picturePixels) const
{
    const std::optional<Placement> at = placement();
    if (!at || picturePixels.isEmpty()) {
        return {};
    }
    const QSize size = picture_.capture().size();
    const double sx = at->view.width() / std::max(1, size.width());
    const double sy = at->view.height() / std::max(1, size.height());
    // At 1.5 pixels per point, pixels 3 to 6 cover points 2 to 4, and the extra point on each side
    // makes that 1 to 5. The margin takes in edge pixels that smoothing blends with their
    // neighbours.
    return QRectF(at->view.x() + picturePixels.x() * sx, at->view.y() + picturePixels.y() * sy,
                  picturePixels.width() * sx, picturePixels.height() * sy)
        .toAlignedRect()
        .adjusted(-1, -1, 1, 1);
}

void AnnotationCanvasWidget::updatePicturePixels(const QRegion& picturePixels)
{
    // Going rectangle by rectangle spares the untouched area between distant changes.
    for (const QRect& r : picturePixels) {
        update(viewRectOf(r));
    }
}

// The picture shows over the frozen screen as the capture's preview, or where annotations
// changed the frozen pixels of a region.
bool AnnotationCanvasWidget::showsPicture() const
{
    if (picture_.isNull()) {
        return false;
    }
    const AnnotationEditorInputs& in = model_.inputs();
    return in.image.isNull() ? picture_.isAnnotated() : in.presentation.testFlag(Option::capturePreview);
}

void AnnotationCanvasWidget::drawPicture(QPainter& painter, const QRegion& region)
{
    if (!showsPicture()) {
        return;
    }
    const std::optional<Rect> selection = model_.localSelection();
    if (!model_.inputs().image.isNull() && selection) {
        // The capture's preview keeps the selection's rounded corners.
        const SelectionOverlayEdgeModel edges(*selection, SelectionOverlayEdgeModel::regionCornerRadius, 1);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, true);
        QPainterPath clip;
        clip.addRoundedRect(toQ(edges.rect), edges.cornerRadius, edges.cornerRadius);
        // Intersecting keeps the clip that paintEvent set for the region being repainted.
        painter.setClipPath(clip, Qt::IntersectClip);
        drawPart(painter, picture_.image(), picture_.capture().rect(), region);
        painter.restore();
        return;
    }
    drawPart(painter, picture_.image(), picture_.capture().rect(), region);
}

// Paints `pixels`, which hold `picturePixels` of the picture, where they lie on the canvas.
void AnnotationCanvasWidget::drawPart(QPainter& painter, const QImage& pixels, const QRect& picturePixels,
                                      const QRegion& region)
{
    const std::optional<Placement> at = placement();
    if (!at || pixels.isNull()) {
        return;
    }
    if (at->devicePixels) {
        // Pixel for pixel, only where the region needs them.
        const qreal dpr = devicePixelRatioF();
        const QRect onDevice = picturePixels.translated(*at->devicePixels);
        for (const QRect& r : region) {
            // The region's rectangle is widened to whole device pixels, then cut to the part these
            // pixels cover: points 10 to 15 at a ratio of 1.5 become pixels 15 to 23.
            const QRect device = QRectF(QPointF(r.topLeft()) * dpr, QSizeF(r.size()) * dpr).toAlignedRect() & onDevice;
            if (!device.isEmpty()) {
                // The source rectangle counts from the corner of `pixels`, the target is in view
                // points; dividing by the ratio puts each source pixel on one device pixel.
                painter.drawImage(QRectF(QPointF(device.topLeft()) / dpr, QSizeF(device.size()) / dpr), pixels,
                                  QRectF(device.translated(-onDevice.topLeft())));
            }
        }
        return;
    }
    const QSize size = picture_.capture().size();
    // The scale comes from the whole capture even when `pixels` is only the draft's patch, because
    // the placement describes the whole.
    const double sx = at->view.width() / std::max(1, size.width());
    const double sy = at->view.height() / std::max(1, size.height());
    painter.save();
    // The image is drawn whole under a clip instead of in pieces, so smoothing comes out the same
    // however the region is split.
    painter.setClipRegion(region, Qt::IntersectClip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(QRectF(at->view.x() + picturePixels.x() * sx, at->view.y() + picturePixels.y() * sy,
                             picturePixels.width() * sx, picturePixels.height() * sy),
                      pixels);
    painter.restore();
}

QRectF AnnotationCanvasWidget::chromeBounds() const
{
    const std::optional<Rect> outline = model_.selectionOutlineRect();
    return outline ? AnnotationOverlayChrome::annotationOutlineBounds(*outline, model_.selectionHandles()) : QRectF();
}

QRectF AnnotationCanvasWidget::brushBounds() const
{
    const std::optional<Point> at = model_.brushCursorLocation();
    if (!at) {
        return {};
    }
    // The 3 leaves a margin around the ring: a diameter of 20 gives a half side of 13 and a square
    // of 26.
    const double half = AnnotationOverlayChrome::brushCursorDiameter(model_.effectiveLineWidth()) / 2 + 3;
    return {at->x - half, at->y - half, 2 * half, 2 * half};
}

void AnnotationCanvasWidget::onModelChanged(AnnotationEditorChanges changes)
{
    if (changes.testFlag(Change::selectionFrame)) {
        // Comes before the region is computed, because selectionChangeRegion() asks showsPicture()
        // about the picture as it will be painted.
        syncPicture();
        const std::optional<Rect> selection = model_.localSelection();
        update(selectionChangeRegion(lastSelection_, selection));
        lastSelection_ = selection;
    } else if (changes & (Change::document | Change::textEntry | Change::draft)) {
        syncPicture();
    }
    if (changes & (Change::selection | Change::document | Change::selectionFrame)) {
        const QRectF bounds = chromeBounds();
        // The old bounds clear the former outline and the new ones show the current one; an empty
        // rectangle adds nothing to the union.
        update(lastChromeBounds_.united(bounds).toAlignedRect());
        lastChromeBounds_ = bounds;
    }
    // Controls count here because the ring's size follows the effective line width.
    if (changes & (Change::brushCursor | Change::controls)) {
        const QRectF bounds = brushBounds();
        update(lastBrushBounds_.united(bounds).toAlignedRect());
        lastBrushBounds_ = bounds;
        setCursor(cursorFor(model_.pointerShape()));
    }
    if (changes & (Change::textEntry | Change::controls | Change::selectionFrame)) {
        syncTextField();
    }
}

void AnnotationCanvasWidget::syncTextField()
{
    const std::optional<AnnotationTextFieldLayout> layout = model_.textFieldLayout();
    if (!layout) {
        if (textField_->isVisible()) {
            // Read before hiding, since a hidden field loses its focus. The canvas then takes the
            // focus back, so keys reach keyPressEvent() again.
            const bool hadFocus = textField_->hasFocus();
            textField_->hide();
            if (hadFocus) {
                setFocus();
            }
        }
        return;
    }
    const QRectF frame = toQ(layout->frame);
    textField_->setGeometry(frame.toAlignedRect());
    QFont font = textField_->font();
    font.setPixelSize(int(std::lround(layout->fontSize)));
    font.setWeight(QFont::DemiBold);
    textField_->setFont(font);
    textField_->setPlaceholderText(layout->placeholder);
    textField_->setAccessibleName(layout->placeholder);
    const QColor accent = TavrinoxColor::accent().resolve(this);
    textField_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: %1; padding: 0 6px;"
                                             " border: 1px solid rgba(%2, %3, %4, 0.82); border-radius: 4px; }")
                                  .arg(layout->textColor.name(QColor::HexArgb))
                                  .arg(accent.red())
                                  .arg(accent.green())
                                  .arg(accent.blue()));
    // Typing comes back here through the model with the text already equal. Skipping setText()
    // then keeps the caret where the user has it.
    if (textField_->text() != model_.textEntry().text) {
        textField_->setText(model_.textEntry().text);
    }
    textField_->show();
    // The field is already shown at this point, so the focus moves to it at once.
    if (model_.isTextEntryFocused() && !textField_->hasFocus()) {
        textField_->setFocus();
    }
}

void AnnotationCanvasWidget::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRegion region = event->region();
    painter.setClipRegion(region);
    // The frozen screen is copied only where the region needs it, not over its bounding rectangle.
    for (const QRect& r : region) {
        drawDevicePixels(painter, base_, r, base_.devicePixelRatio());
    }
    const AnnotationEditorInputs& in = model_.inputs();
    const std::optional<Rect> selection = model_.localSelection();
    if (selection) {
        // Where the draft's part covers the picture pixel for pixel, the picture is not drawn first.
        QRegion underDraft;
        // Only a placement on device pixels lets the patch replace the picture exactly. A scaled
        // patch has smoothed edges, so the picture is drawn beneath it.
        if (draft_) {
            if (const std::optional<Placement> at = placement(); at && at->devicePixels) {
                const qreal dpr = devicePixelRatioF();
                const QRectF device(QPointF(draft_->area.topLeft() + *at->devicePixels) / dpr, QSizeF(draft_->area.size()) / dpr);
                // Rounded inwards, so points the patch covers only in part still get the picture
                // beneath. A patch from 10.5 to 20.5 spares points 11 to 19, and the -1 is there
                // because QRect's corners are inclusive.
                underDraft = QRect(QPoint(int(std::ceil(device.left())), int(std::ceil(device.top()))),
                                   QPoint(int(std::floor(device.right())) - 1, int(std::floor(device.bottom())) - 1));
            }
        }
        drawPicture(painter, region - underDraft);
        if (draft_) {
            drawPart(painter, draft_->pixels, draft_->area, region);
        }
    }
    std::optional<SelectionOverlayEdgeModel> edges;
    if (selection) {
        edges.emplace(*selection, SelectionOverlayEdgeModel::regionCornerRadius, 1);
    }
    // Drawn after the picture and the draft, so the veil lies over both.
    if (in.presentation.testFlag(Option::dimming) && in.sourceName != QLatin1String("window")) {
        AnnotationOverlayChrome::drawDimmingMask(painter, QSizeF(size()), edges, in.image.isNull() ? 0 : 2);
    }
    // Everything below belongs to a selection, and the code from here on reads edges and selection
    // without checking them again.
    if (!edges) {
        return;
    }
    if (in.presentation.testFlag(Option::selectionFrame)) {
        AnnotationOverlayChrome::drawSelectionFrame(
            painter, *edges, model_.imagePixelSize(),
            in.isSelectionEditable && model_.interactionMode() == AnnotationInteractionMode::adjustSelection);
    }
    if (in.presentation.testFlag(Option::interaction)) {
        if (const std::optional<Rect> outline = model_.selectionOutlineRect()) {
            AnnotationOverlayChrome::drawAnnotationOutline(painter, *outline, model_.selectionHandles(),
                                                           TavrinoxColor::accent().resolve(this));
        }
        // The ring shows only for a freehand tool in annotate mode, and only while its centre is
        // inside the selection.
        const std::optional<Point> brush = model_.brushCursorLocation();
        if (brush && model_.interactionMode() == AnnotationInteractionMode::annotate && model_.isFreehandTool() &&
            selection->contains(*brush)) {
            AnnotationOverlayChrome::drawBrushCursor(painter, QPointF(brush->x, brush->y), model_.effectiveLineWidth());
        }
    }
}

void AnnotationCanvasWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        return;
    }
    model_.pointerPressed(toPoint(event->position()));
}

void AnnotationCanvasWidget::mouseMoveEvent(QMouseEvent* event) { model_.pointerMoved(toPoint(event->position())); }

void AnnotationCanvasWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        model_.pointerReleased(toPoint(event->position()));
    }
}

void AnnotationCanvasWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt reports the second press of a double click as this event instead of a press, so
    // pointerPressed() is called for the first press only.
    if (event->button() == Qt::LeftButton) {
        model_.pointerDoubleClicked(toPoint(event->position()));
    }
}

void AnnotationCanvasWidget::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    // No further moves arrive once the pointer has left, so the model has to be told.
    model_.pointerExited();
}

void AnnotationCanvasWidget::keyPressEvent(QKeyEvent* event)
{
    AnnotationOverlayKeyboardCoordinator* keyboard = model_.keyboardCoordinator();
    // The coordinator gets the first chance at a key; one it turns down goes on to the Escape
    // check and then to the base class.
    if (model_.inputs().acceptsKeyboardCommands && keyboard && keyboard->handleKeyEvent(*event)) {
        event->accept();
        return;
    }
    // Escape reaches the model even where there is no coordinator or it declined the key.
    if (event->key() == Qt::Key_Escape && model_.inputs().acceptsKeyboardCommands) {
        model_.perform(AnnotationOverlayKeyCommand::of(AnnotationOverlayKeyCommand::Kind::escape));
        event->accept();
        return;
    }
    // The base class ignores keys it does not use, which lets Qt offer them to the parent widget.
    QWidget::keyPressEvent(event);
}

bool AnnotationCanvasWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == textField_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Escape in the text field is the editor's: it closes the entry.
        if (key->key() == Qt::Key_Escape) {
            // Called directly, so Escape takes the same path as on the canvas, and returning true
            // keeps the field from seeing it.
            keyPressEvent(key);
            return true;
        }
        // Return ends the text and nothing more: the field would pass the key on, and once the
        // entry is closed the editor would take it for Copy.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            model_.commitTextEntry();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tavrinox
