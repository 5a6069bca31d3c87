/*
 * Turns the mouse and Escape on one panel into callbacks and draws the answer with two stacked
 * children, the frozen image below and the selection layers above. Input changes the view's state,
 * and redrawCanvas() then has the canvas pull fresh layers from updateLayers() and show only the
 * region that differs. A drag is held in desktop pixels: reportDrag() sends it out, and the
 * rectangle to outline comes back in view coordinates through setDragSelection(). The layers reach
 * the screen through the toolkit's paint event or, after presentThrough(), through the window
 * system's backdrop. A frozen selection overrides everything else and makes the view ignore the
 * mouse.
 */
#include "app/capture/selection/ScreenshotOverlayView.h"

#include "app/capture/DevicePixels.h"
#include "app/capture/FrozenBackdrop.h"
#include "app/capture/selection/WindowCandidateList.h"
#include "app/foundation/PerformanceSignposts.h"
#include "core/capture/WindowHitTester.h"
#include "core/geometry/SelectionOverlayEdgeModel.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QWindow>

#include <cmath>

namespace tavrinox {

namespace {

ScreenAtScale screenAtScale(const QScreen& screen)
{
    return ScreenAtScale{QPointF(screen.geometry().topLeft()), QSizeF(screen.geometry().size()),
                         screen.devicePixelRatio()};
}

QList<ScreenAtScale> screensAtScale()
{
    QList<ScreenAtScale> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        screens.append(screenAtScale(*screen));
    }
    return screens;
}

// A view's position as a point of its own coordinates that may lie past its edges: a press held
// over another monitor keeps the events on the view it began on. The toolkit's global position
// is the true one there, whatever the monitors' scales.
Point viewPoint(const QWidget& view, const QMouseEvent* event)
{
    // Taking the difference of two global positions leaves the result unclamped: with the view's
    // origin at (1920, 0) and the pointer at (1900, 50), the point is (-20, 50).
    const QPointF p = view.mapToGlobal(event->position()) - view.mapToGlobal(QPointF(0, 0));
    return Point{p.x(), p.y()};
}

} // namespace

// ---- backdrop

ScreenshotBackdropView::ScreenshotBackdropView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void ScreenshotBackdropView::setImage(const QImage& image)
{
    image_ = image;
    update();
}

void ScreenshotBackdropView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // Source mode replaces the old pixels instead of blending, which matters because the widget is
    // declared opaque and Qt clears nothing beneath it.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // Goes rectangle by rectangle, so that two small distant changes don't cost a redraw of their
    // whole bounding box.
    for (const QRect& r : event->region()) {
        drawFrozenBackdrop(painter, image_, QSizeF(size()), devicePixelRatioF(), r);
    }
}

// ---- canvas

ScreenshotSelectionCanvas::ScreenshotSelectionCanvas(Update update, QWidget* parent)
    : QWidget(parent), update_(std::move(update))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void ScreenshotSelectionCanvas::redraw()
{
    // Must be copied before the update, which overwrites the layers in place; the comparison below
    // needs the old state.
    const ScreenshotSelectionLayers before = drawingLayers_;
    if (update_) {
        update_(drawingLayers_, devicePixelRatioF());
    }
    // Before the first paint nothing is on screen that a difference could be applied to, so the
    // whole canvas is requested.
    if (!everPainted_) {
        update();
        return;
    }
    const QRegion changed = ScreenshotSelectionLayers::changedRegion(before, drawingLayers_);
    if (changed.isEmpty()) {
        return;
    }
    if (presenter_) {
        presenter_->present(drawingLayers_, changed, devicePixelRatioF());
    } else {
        update(changed);
    }
}

// Shows nothing by itself: the presenter is first used by a later redraw() or exposed().
void ScreenshotSelectionCanvas::presentThrough(std::weak_ptr<OverlayBackdrop> backdrop)
{
    presenter_.emplace(std::move(backdrop));
}

void ScreenshotSelectionCanvas::exposed(const QRegion& area)
{
    if (!presenter_) {
        return;
    }
    // The first exposure can arrive before any paint has computed the layers. Later ones reuse
    // what redraw() keeps current.
    if (!everPainted_ && update_) {
        update_(drawingLayers_, devicePixelRatioF());
    }
    everPainted_ = true;
    // The backdrop has just covered this area, so the layers must be put back there even if none
    // of them changed.
    presenter_->presentExposed(drawingLayers_, area, devicePixelRatioF());
}

void ScreenshotSelectionCanvas::paintEvent(QPaintEvent*)
{
    PerformanceSignposter& signposter = performanceSignposter();
    // The measured interval includes the first computation of the layers, not only the painting.
    const SignpostIntervalState interval =
        signposter.beginInterval(SignpostInterval::selectionOverlayDraw, PerformanceSignposter::exclusiveID);
    if (!everPainted_ && update_) {
        update_(drawingLayers_, devicePixelRatioF());
    }
    everPainted_ = true;
    QPainter painter(this);
    drawingLayers_.paint(painter);
    signposter.endInterval(SignpostInterval::selectionOverlayDraw, interval);
}

void ScreenshotSelectionCanvas::changeEvent(QEvent* event)
{
    // Moved to a screen of another density: the layers take the new scale.
    if (event->type() == QEvent::ScreenChangeInternal) {
        redraw();
    }
    QWidget::changeEvent(event);
}

// ---- view

ScreenshotOverlayView::ScreenshotOverlayView(ScreenshotOverlayMode mode, std::optional<std::uint32_t> displayID,
                                             AppStrings strings, QList<WindowCandidate> candidates,
                                             ScreenshotOverlayPresentation presentation, Callbacks callbacks,
                                             OverlayPanelGeometry geometry, QWidget* parent)
    : QWidget(parent), mode_(mode), displayID_(displayID), strings_(strings), candidates_(std::move(candidates)),
      presentation_(presentation), callbacks_(std::move(callbacks)), geometry_(geometry)
{
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt sends move events only while a button is held, and window mode would
    // get no hover.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setCursor(mode == ScreenshotOverlayMode::window ? Qt::PointingHandCursor : Qt::CrossCursor);
    backdropView_ = new ScreenshotBackdropView(this);
    // Created after the backdrop, so Qt stacks it above. The callback holds a guarded pointer and
    // does nothing once the view is gone.
    selectionCanvas_ = new ScreenshotSelectionCanvas(
        [self = QPointer<ScreenshotOverlayView>(this)](ScreenshotSelectionLayers& layers, qreal scale) {
            if (self) {
                self->updateLayers(layers, scale);
            }
        },
        this);
    // Comes after both children exist, because resizeEvent() dereferences them.
    resize(int(std::lround(geometry.viewSize.width)), int(std::lround(geometry.viewSize.height)));
}

void ScreenshotOverlayView::resizeEvent(QResizeEvent* event)
{
    backdropView_->setGeometry(rect());
    selectionCanvas_->setGeometry(rect());
    QWidget::resizeEvent(event);
}

bool ScreenshotOverlayView::hasPanel() const { return parentWidget() != nullptr; }

// Does not repaint. The old outline stays visible until redrawCanvas() is called, and a following
// setDragSelection() with no rectangle won't do it, since it sees no change.
void ScreenshotOverlayView::clearDragPoints()
{
    dragStart_.reset();
    dragCurrent_.reset();
    dragSelection_.reset();
}

void ScreenshotOverlayView::setDragSelection(std::optional<Rect> rect)
{
    // Same means both empty, or both set and equal; the middle test keeps an empty `rect` from
    // being dereferenced.
    const bool same = dragSelection_.has_value() == rect.has_value() && (!rect || dragSelection_->equalTo(*rect));
    dragSelection_ = rect;
    if (!same) {
        redrawCanvas();
    }
}

void ScreenshotOverlayView::reportDrag()
{
    if (callbacks_.onRegionDragged) {
        callbacks_.onRegionDragged(dragRect(), *this);
    } else if (const std::optional<QRect> pixels = dragRect()) {
        setDragSelection(viewRectOf(*pixels));
    }
}

void ScreenshotOverlayView::setSnapshot(const QImage& image)
{
    // The cache key tells whether two images share the same data without comparing pixels, so
    // setting the same image again costs no repaint.
    const bool changed = image.isNull() != snapshot_.isNull() || image.cacheKey() != snapshot_.cacheKey();
    snapshot_ = image;
    if (changed) {
        backdropView_->setImage(presentation_.contains(ScreenshotOverlayPresentation::backdrop) ? image : QImage());
    }
}

void ScreenshotOverlayView::setHoveredWindow(const std::optional<WindowCandidate>& window)
{
    if (hoveredWindow_ == window) {
        return;
    }
    hoveredWindow_ = window;
    redrawCanvas();
}

ScreenAtScale ScreenshotOverlayView::screenAtScale() const
{
    // A view shown outside any screen (a test's window) is counted at one pixel per point.
    const QScreen* own = screen();
    // The namespace must be spelled out, as the member function hides the free function of the
    // same name.
    return own ? tavrinox::screenAtScale(*own) : ScreenAtScale{};
}

// At scale 1.5, a 301 x 100 pixel rectangle at the view's origin becomes 200.67 x 66.67 points,
// then 201 x 67. The result is not clipped to the view.
Rect ScreenshotOverlayView::viewRectOf(const QRect& pixels) const
{
    const ScreenAtScale screen = screenAtScale();
    const QPointF topLeft = mapFromGlobal(globalPointOf(QPointF(pixels.topLeft()), screen));
    return Rect(topLeft.x(), topLeft.y(), pixels.width() / screen.scale, pixels.height() / screen.scale).integral();
}

QPoint ScreenshotOverlayView::desktopPixelOf(const QMouseEvent* event) const
{
    // Gets every screen, not just this view's, because a drag may be over a monitor of another
    // scale.
    return desktopPixelAt(mapToGlobal(event->position()), screensAtScale());
}

std::optional<QRect> ScreenshotOverlayView::dragRect() const
{
    if (dragStart_ && dragCurrent_) {
        return pixelsBetween(*dragStart_, *dragCurrent_);
    }
    return std::nullopt;
}

// The frozen selection wins in both modes, so later hover or drag changes cannot move the outline
// of an answer.
std::optional<Rect> ScreenshotOverlayView::currentSelectionRect() const
{
    if (frozenSelection_) {
        return frozenSelection_;
    }
    if (mode_ == ScreenshotOverlayMode::window) {
        if (!hoveredWindow_ || !hasPanel()) {
            return std::nullopt;
        }
        return geometry_.toView(hoveredWindow_->appKitFrame);
    }
    return dragSelection_;
}

QString ScreenshotOverlayView::instructionText(ScreenshotOverlayMode mode, AppLanguage language)
{
    static const LocalizedText region{
        "Drag to select a region. Press Esc to cancel.",
        "拖拽选择截图区域，按 Esc 取消。",
        "ドラッグして範囲を選択します。Esc でキャンセル。",
        "Arrastra para seleccionar un área. Pulsa Esc para cancelar.",
        "드래그하여 영역을 선택하세요. Esc로 취소합니다.",
    };
    static const LocalizedText window{
        "Click a window to capture it. Press Esc to cancel.",
        "点击窗口完成截图，按 Esc 取消。",
        "ウィンドウをクリックして撮影します。Esc でキャンセル。",
        "Haz clic en una ventana para capturarla. Pulsa Esc para cancelar.",
        "창을 클릭하여 캡처하세요. Esc로 취소합니다.",
    };
    return (mode == ScreenshotOverlayMode::window ? window : region).in(language);
}

QString ScreenshotOverlayView::instructionText() const { return instructionText(mode_, strings_.language); }

void ScreenshotOverlayView::updateLayers(ScreenshotSelectionLayers& layers, qreal scale) const
{
    std::optional<QString> instruction;
    if (presentation_.contains(ScreenshotOverlayPresentation::instructions) && !frozenSelection_) {
        instruction = instructionText();
    }
    const std::optional<Rect> selection = currentSelectionRect();
    const qreal radius = mode_ == ScreenshotOverlayMode::window ? SelectionOverlayEdgeModel::windowCornerRadius
                                                                : SelectionOverlayEdgeModel::regionCornerRadius;
    std::optional<Size> labelSize;
    if (selection) {
        // The label gives the size in window-system coordinates, while the outline is drawn in the
        // view's.
        labelSize = geometry_.toWindowSystem(*selection).size;
    }
    layers.update(selection, presentation_.contains(ScreenshotOverlayPresentation::dimming),
                  presentation_.contains(ScreenshotOverlayPresentation::selectionFrame), instruction, QRectF(rect()),
                  radius, scale, labelSize);
}

void ScreenshotOverlayView::redrawCanvas() { selectionCanvas_->redraw(); }

void ScreenshotOverlayView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || frozenSelection_) {
        event->accept();
        return;
    }
    event->accept();
    if (mode_ == ScreenshotOverlayMode::region) {
        // Both points start equal, so dragRect() has a value and the drag is reported before the
        // pointer moves.
        dragStart_ = dragCurrent_ = desktopPixelOf(event);
        reportDrag();
        return;
    }
    // No hit test here: the press picks the window last set by setHoveredWindow(), and does
    // nothing if there is none.
    if (hoveredWindow_ && callbacks_.onWindowSelected) {
        callbacks_.onWindowSelected(*hoveredWindow_);
    }
}

void ScreenshotOverlayView::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (frozenSelection_) {
        return;
    }
    if (mode_ == ScreenshotOverlayMode::region) {
        // The start point survives the release, so without the button check a plain move
        // afterwards would go on stretching the old drag.
        if (!dragStart_ || !(event->buttons() & Qt::LeftButton)) {
            return;
        }
        dragCurrent_ = desktopPixelOf(event);
        reportDrag();
        return;
    }
    if (!hasPanel() || !callbacks_.onWindowHover) {
        return;
    }
    // Hit testing happens in window-system coordinates, so the view's point is converted first.
    const Point point = geometry_.toWindowSystem(viewPoint(*this, event));
    // Reported on every move, repeats included; setHoveredWindow() is what drops an unchanged
    // window.
    callbacks_.onWindowHover(WindowHitTester::hitTest(point, candidates_, kMinimumPickableWindowSize));
}

void ScreenshotOverlayView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton || mode_ != ScreenshotOverlayMode::region || frozenSelection_
        || !dragStart_) {
        return;
    }
    // Takes the release position as the final corner, since it may differ from the last move. The
    // rectangle is passed on whatever its size, and the drag points stay set until
    // clearDragPoints().
    dragCurrent_ = desktopPixelOf(event);
    if (callbacks_.onRegionSelected) {
        callbacks_.onRegionSelected(pixelsBetween(*dragStart_, *dragCurrent_), *this);
    }
}

void ScreenshotOverlayView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        if (callbacks_.onCancel) {
            callbacks_.onCancel();
        }
        return;
    }
    // Leaves other keys to the parent widget.
    event->ignore();
}

} // namespace tavrinox
