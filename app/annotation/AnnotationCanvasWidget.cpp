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
#include "core/annotation/AnnotationCanvasPainter.h"
#include "core/annotation/AnnotationRenderer.h"
#include "core/annotation/MosaicPreview.h"

namespace tavrinox {

namespace {

using Change = AnnotationEditorChange;
using Option = AnnotationOverlayPresentationOption;

QRectF toQ(const Rect& r) { return {r.origin.x, r.origin.y, r.size.width, r.size.height}; }
Point toPoint(QPointF p) { return {p.x(), p.y()}; }

bool sameMapping(const std::optional<AnnotationViewMapping>& a, const std::optional<AnnotationViewMapping>& b)
{
    if (a.has_value() != b.has_value()) {
        return false;
    }
    return !a || (a->display == b->display && a->imageSize == b->imageSize);
}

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
        const double back = std::atan2(centre.y() - tip.y(), centre.x() - tip.x());
        for (const double turn : {wing, -wing}) {
            path.moveTo(tip);
            path.lineTo(tip + 4.5 * QPointF(std::cos(back + turn), std::sin(back + turn)));
        }
    }
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, true);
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
        static const QCursor move = makeSelectionMoveCursor();
        return move;
    }
    case S::resizeLeft:
    case S::resizeRight: return Qt::SizeHorCursor;
    case S::resizeTop:
    case S::resizeBottom: return Qt::SizeVerCursor;
    case S::resizeTopLeft:
    case S::resizeBottomRight: return Qt::SizeFDiagCursor;
    case S::resizeTopRight:
    case S::resizeBottomLeft: return Qt::SizeBDiagCursor;
    case S::eraser: return Qt::CrossCursor;
    }
    return Qt::ArrowCursor;
}

AnnotationCanvasWidget::AnnotationCanvasWidget(AnnotationEditorModel& model, QWidget* parent,
                                               MosaicPreviewWorker* mosaicWorker)
    : QWidget(parent), model_(model), mosaicSurface_(mosaicWorker ? *mosaicWorker : MosaicPreviewWorker::shared())
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    const Size size = model_.viewSize();
    resize(int(std::lround(size.width)), int(std::lround(size.height)));

    textField_ = new QLineEdit(this);
    textField_->hide();
    textField_->setFrame(false);
    textField_->installEventFilter(this);
    connect(textField_, &QLineEdit::textEdited, this, [this](const QString& text) { model_.setTextEntryText(text); });
    connect(&model_, &AnnotationEditorModel::changed, this, &AnnotationCanvasWidget::onModelChanged);
    connect(&mosaicSurface_, &AnnotationMosaicSurface::needsDisplay, this, [this](const Rect& imageRect) {
        if (const std::optional<AnnotationViewMapping> mapping = model_.mapping()) {
            update(toQ(mapping->viewRect(imageRect)).toAlignedRect().adjusted(-2, -2, 2, 2));
        }
    });
    connect(&mosaicSurface_, &AnnotationMosaicSurface::needsFullDisplay, this, [this] {
        if (const std::optional<AnnotationViewMapping> mapping = model_.mapping()) {
            update(toQ(mapping->display).toAlignedRect().adjusted(-1, -1, 1, 1));
        }
    });
    invalidateAll();
}

AnnotationCanvasWidget::~AnnotationCanvasWidget() = default;

QImage AnnotationCanvasWidget::newLayer() const
{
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
    drawn_.clear();
    layerPaints_ = false;
    layerMapping_.reset();
    layer_ = QImage();
    syncAnnotationLayer();
    syncTextField();
    update();
}

void AnnotationCanvasWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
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
    if (in.presentation.testFlag(Option::dimming) && in.sourceName == QLatin1String("window")) {
        AnnotationOverlayChrome::drawDimmingMask(painter, view.size(), std::nullopt, 0);
    }
}

// The capture and the veil with its cut-out follow the selection, so they are drawn live,
// clipped to the area being repainted.
void AnnotationCanvasWidget::drawSelectionBackdrop(QPainter& painter)
{
    const AnnotationEditorInputs& in = model_.inputs();
    const std::optional<Rect> selection = model_.localSelection();
    std::optional<SelectionOverlayEdgeModel> edges;
    if (selection) {
        edges.emplace(*selection, SelectionOverlayEdgeModel::regionCornerRadius, 1);
    }
    if (in.presentation.testFlag(Option::capturePreview) && !in.image.isNull() && edges) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        QPainterPath clip;
        clip.addRoundedRect(toQ(edges->rect), edges->cornerRadius, edges->cornerRadius);
        painter.setClipPath(clip, Qt::IntersectClip);
        const qreal scale = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        const QRectF target = toQ(edges->rect);
        if (isFrameAtScale(in.image.size(), target.size(), scale)) {
            // The capture's own pixels on the device's, from the pixel its cut began at.
            QImage exact = in.image;
            exact.setDevicePixelRatio(scale);
            const QPoint origin = devicePixelAt(target.topLeft(), scale);
            painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
            painter.drawImage(QPointF(origin) / scale, exact);
        } else {
            painter.drawImage(target, in.image);
        }
        painter.restore();
    }
    if (in.presentation.testFlag(Option::dimming) && in.sourceName != QLatin1String("window")) {
        AnnotationOverlayChrome::drawDimmingMask(painter, QSizeF(size()), edges, in.image.isNull() ? 0 : 2);
    }
}

// What changes on screen when the selection moves from `from` to `to`: the band around each
// frame (outline, accent, rounded veil corners, handles), each badge, and the area that changed
// sides between veiled and clear. The inside and outside of both stay as they were.
QRegion AnnotationCanvasWidget::selectionChangeRegion(const std::optional<Rect>& from, const std::optional<Rect>& to) const
{
    if (!from || !to) {
        return QRegion(rect());
    }
    constexpr int band = 12;
    QRegion region;
    for (const Rect& r : {*from, *to}) {
        const QRect outer = toQ(r).toAlignedRect().adjusted(-band, -band, band, band);
        const QRect inner = toQ(r).toAlignedRect().adjusted(band, band, -band, -band);
        region += QRegion(outer).subtracted(inner.isValid() ? QRegion(inner) : QRegion());
        const SelectionOverlayEdgeModel edges(r, SelectionOverlayEdgeModel::regionCornerRadius, 1);
        region += AnnotationOverlayChrome::selectionFrameBounds(edges).toAlignedRect();
    }
    region += QRegion(toQ(*from).toAlignedRect()).xored(QRegion(toQ(*to).toAlignedRect()));
    // A capture shown in the selection moves with it: repaint both whole. Mosaics move with it
    // too: repaint where they were and where they are.
    const bool captureMoves = !model_.inputs().image.isNull() &&
                              model_.inputs().presentation.testFlag(Option::capturePreview);
    if (captureMoves) {
        region += QRegion(toQ(*from).toAlignedRect().adjusted(-band, -band, band, band));
        region += QRegion(toQ(*to).toAlignedRect().adjusted(-band, -band, band, band));
    } else if (mosaicSurface_.hasMosaics()) {
        region += mosaicViewBounds(*from);
        region += mosaicViewBounds(*to);
    }
    return region;
}

// Where the mosaics lie in view points with the selection at `selection`.
QRegion AnnotationCanvasWidget::mosaicViewBounds(const Rect& selection) const
{
    const AnnotationEditorInputs& in = model_.inputs();
    const Rect screen = in.screenFrame.standardized();
    Size pixels{double(in.image.width()), double(in.image.height())};
    if (in.image.isNull() && !in.screenSnapshot.isNull() && screen.width() > 0 && screen.height() > 0) {
        pixels = {std::max(1.0, selection.width() * in.screenSnapshot.width() / screen.width()),
                  std::max(1.0, selection.height() * in.screenSnapshot.height() / screen.height())};
    }
    if (!(pixels.width > 0) || !(pixels.height > 0)) {
        return QRegion(toQ(selection).toAlignedRect());
    }
    const AnnotationViewMapping mapping{selection, pixels};
    QRegion region;
    for (const ScreenshotAnnotation& a : mosaicSurface_.annotations()) {
        region += toQ(mapping.viewRect(MosaicPreview::bounds(a))).toAlignedRect().adjusted(-2, -2, 2, 2);
    }
    return region;
}

// The source of the mosaic layer: the capture, or else this screen's whole frozen image, which
// is pixelated once and shown under the selection wherever it moves.
QRectF AnnotationCanvasWidget::mosaicSourceTarget() const
{
    const AnnotationEditorInputs& in = model_.inputs();
    if (!in.image.isNull()) {
        const std::optional<AnnotationViewMapping> mapping = model_.mapping();
        return mapping ? toQ(mapping->display) : QRectF();
    }
    return in.screenSnapshot.isNull() ? QRectF() : QRectF(QPointF(0, 0), QSizeF(size()));
}

void AnnotationCanvasWidget::syncMosaicSurface()
{
    const AnnotationEditorInputs& in = model_.inputs();
    std::vector<ScreenshotAnnotation> mosaics;
    if (in.presentation.testFlag(Option::annotationCanvas) && model_.mapping()) {
        for (const EditableAnnotation& a : model_.annotations()) {
            if (a.value.tool == AnnotationTool::mosaic) {
                mosaics.push_back(a.value);
            }
        }
        if (model_.draft() && model_.draft()->tool == AnnotationTool::mosaic) {
            mosaics.push_back(*model_.draft());
        }
    }
    mosaicSurface_.update(in.image.isNull() ? in.screenSnapshot : in.image, std::move(mosaics));
}

void AnnotationCanvasWidget::syncAnnotationLayer()
{
    const std::optional<AnnotationViewMapping> mapping = model_.mapping();
    const bool shows = model_.inputs().presentation.testFlag(Option::annotationCanvas);
    if (!mapping || !shows) {
        drawn_.clear();
        layerPaints_ = false;
        layer_ = QImage();
        layerMapping_ = mapping;
        syncMosaicSurface();
        return;
    }
    const bool full = layer_.isNull() || !sameMapping(mapping, layerMapping_);
    // Mosaics live in the mosaic layer: they never need this layer cleared or repainted.
    const auto paintsHere = [](const QHash<QUuid, Drawn>& drawn) {
        return std::any_of(drawn.cbegin(), drawn.cend(),
                           [](const Drawn& d) { return d.value.tool != AnnotationTool::mosaic; });
    };
    const bool hadDrawn = paintsHere(drawn_);
    if (full) {
        if (layer_.isNull()) {
            layer_ = newLayer();
        } else if (hadDrawn) {
            layer_.fill(Qt::transparent);
        }
        drawn_.clear();
        layerMapping_ = mapping;
    }
    const std::optional<QUuid> hidden = model_.textEntry().editingAnnotationID;
    QRectF damage;
    QHash<QUuid, Drawn> next;
    for (const EditableAnnotation& a : model_.annotations()) {
        if (hidden && a.id == *hidden) {
            continue;
        }
        const auto old = drawn_.constFind(a.id);
        if (old != drawn_.constEnd() && old->value == a.value) {
            next.insert(a.id, *old);
            continue;
        }
        Drawn entry{a.value, AnnotationCanvasPainter::paintedBounds(a.value, *mapping).value_or(QRectF())};
        if (old != drawn_.constEnd()) {
            damage = damage.united(old->bounds);
        }
        damage = damage.united(entry.bounds);
        next.insert(a.id, std::move(entry));
    }
    for (auto it = drawn_.constBegin(); it != drawn_.constEnd(); ++it) {
        if (!next.contains(it.key())) {
            damage = damage.united(it->bounds);
        }
    }
    drawn_ = std::move(next);
    layerPaints_ = paintsHere(drawn_);
    if (full) {
        const bool drawsHere = paintsHere(drawn_);
        if (drawsHere) {
            repaintLayer(QRectF(QPointF(0, 0), QSizeF(size())));
        }
        if (hadDrawn || drawsHere) {
            update();  // everything drawn moved with the selection
        }
        syncMosaicSurface();
        return;
    }
    if (!damage.isEmpty()) {
        repaintLayer(damage);
        update(damage.toAlignedRect().adjusted(-1, -1, 1, 1));
    }
    syncMosaicSurface();
}

void AnnotationCanvasWidget::repaintLayer(const QRectF& area)
{
    if (layer_.isNull() || !layerMapping_) {
        return;
    }
    const QRect clip = area.toAlignedRect().adjusted(-1, -1, 1, 1).intersected(rect());
    QPainter painter(&layer_);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(clip, Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setClipRect(clip);
    for (const EditableAnnotation& a : model_.annotations()) {
        const auto entry = drawn_.constFind(a.id);
        if (entry == drawn_.constEnd() || a.value.tool == AnnotationTool::mosaic || !entry->bounds.intersects(clip)) {
            continue;
        }
        AnnotationCanvasPainter::drawAnnotation(painter, a.value, *layerMapping_);
    }
}

QRectF AnnotationCanvasWidget::draftBounds() const
{
    const std::optional<ScreenshotAnnotation>& draft = model_.draft();
    const std::optional<AnnotationViewMapping> mapping = model_.mapping();
    if (!draft || !mapping) {
        return {};
    }
    if (draft->tool != AnnotationTool::mosaic) {
        return AnnotationCanvasPainter::paintedBounds(*draft, *mapping).value_or(QRectF());
    }
    const std::optional<Rect> bounds = AnnotationEditGeometry::editingBounds(*draft);
    if (!bounds) {
        return {};
    }
    const double grow = AnnotationRenderer::mosaicBrushWidth(draft->style.lineWidth);
    return toQ(mapping->viewRect(bounds->insetBy(-grow, -grow))).adjusted(-2, -2, 2, 2);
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
    const double half = AnnotationCanvasPainter::brushCursorDiameter(model_.effectiveLineWidth()) / 2 + 3;
    return {at->x - half, at->y - half, 2 * half, 2 * half};
}

void AnnotationCanvasWidget::onModelChanged(AnnotationEditorChanges changes)
{
    if (changes.testFlag(Change::selectionFrame)) {
        syncAnnotationLayer();
        const std::optional<Rect> selection = model_.localSelection();
        update(selectionChangeRegion(lastSelection_, selection));
        lastSelection_ = selection;
    } else if (changes & (Change::document | Change::textEntry)) {
        syncAnnotationLayer();
    }
    if (changes & (Change::draft | Change::selectionFrame)) {
        if (changes.testFlag(Change::draft)) {
            syncMosaicSurface();
        }
        const QRectF bounds = draftBounds();
        update(lastDraftBounds_.united(bounds).toAlignedRect());
        lastDraftBounds_ = bounds;
    }
    if (changes & (Change::selection | Change::document | Change::selectionFrame)) {
        const QRectF bounds = chromeBounds();
        update(lastChromeBounds_.united(bounds).toAlignedRect());
        lastChromeBounds_ = bounds;
    }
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
    if (textField_->text() != model_.textEntry().text) {
        textField_->setText(model_.textEntry().text);
    }
    textField_->show();
    if (model_.isTextEntryFocused() && !textField_->hasFocus()) {
        textField_->setFocus();
    }
}

void AnnotationCanvasWidget::drawMosaics(QPainter& painter)
{
    const std::optional<AnnotationViewMapping> mapping = model_.mapping();
    if (!mosaicSurface_.hasMosaics() || !mapping || !(mapping->imageSize.width > 0) || !(mapping->imageSize.height > 0)) {
        return;
    }
    const Rect& d = mapping->display;
    const QTransform imageToView(d.width() / mapping->imageSize.width, 0, 0, -d.height() / mapping->imageSize.height,
                                 d.minX(), d.minY() + d.height());
    painter.save();
    painter.setClipRect(toQ(d), Qt::IntersectClip);
    mosaicSurface_.draw(painter, imageToView, mosaicSourceTarget());
    painter.restore();
}

void AnnotationCanvasWidget::drawDraft(QPainter& painter)
{
    const std::optional<ScreenshotAnnotation>& draft = model_.draft();
    const std::optional<AnnotationViewMapping> mapping = model_.mapping();
    if (!draft || !mapping) {
        return;
    }
    if (draft->tool != AnnotationTool::mosaic) {  // a mosaic draft is the mosaic layer's
        AnnotationCanvasPainter::drawAnnotation(painter, *draft, *mapping);
    }
}

void AnnotationCanvasWidget::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRegion region = event->region();
    painter.setClipRegion(region);
    // Layers are copied only where the region needs them, not over its bounding rectangle.
    const auto blit = [&](const QImage& image) {
        for (const QRect& r : region) {
            drawDevicePixels(painter, image, r, image.devicePixelRatio());
        }
    };
    blit(base_);
    drawSelectionBackdrop(painter);
    if (model_.localSelection()) {
        if (!layer_.isNull() && layerPaints_) {
            blit(layer_);
        }
        if (model_.inputs().presentation.testFlag(Option::annotationCanvas)) {
            drawMosaics(painter);
            drawDraft(painter);
        }
        const std::optional<Rect> selection = model_.localSelection();
        if (model_.inputs().presentation.testFlag(Option::selectionFrame)) {
            const SelectionOverlayEdgeModel edges(*selection, SelectionOverlayEdgeModel::regionCornerRadius, 1);
            AnnotationOverlayChrome::drawSelectionFrame(
                painter, edges,
                model_.inputs().isSelectionEditable &&
                    model_.interactionMode() == AnnotationInteractionMode::adjustSelection);
        }
        if (model_.inputs().presentation.testFlag(Option::interaction)) {
            if (const std::optional<Rect> outline = model_.selectionOutlineRect()) {
                AnnotationOverlayChrome::drawAnnotationOutline(painter, *outline, model_.selectionHandles(),
                                                               TavrinoxColor::accent().resolve(this));
            }
            const std::optional<Point> brush = model_.brushCursorLocation();
            if (brush && model_.interactionMode() == AnnotationInteractionMode::annotate && model_.isFreehandTool() &&
                selection->contains(*brush)) {
                AnnotationCanvasPainter::drawBrushCursor(painter, QPointF(brush->x, brush->y),
                                                         model_.effectiveLineWidth());
            }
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
    if (event->button() == Qt::LeftButton) {
        model_.pointerDoubleClicked(toPoint(event->position()));
    }
}

void AnnotationCanvasWidget::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    model_.pointerExited();
}

void AnnotationCanvasWidget::keyPressEvent(QKeyEvent* event)
{
    AnnotationOverlayKeyboardCoordinator* keyboard = model_.keyboardCoordinator();
    if (model_.inputs().acceptsKeyboardCommands && keyboard && keyboard->handleKeyEvent(*event)) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape && model_.inputs().acceptsKeyboardCommands) {
        model_.perform(AnnotationOverlayKeyCommand::of(AnnotationOverlayKeyCommand::Kind::escape));
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool AnnotationCanvasWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == textField_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Escape in the text field is the editor's: it closes the entry.
        if (key->key() == Qt::Key_Escape) {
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
