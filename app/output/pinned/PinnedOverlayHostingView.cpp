/*
 * Filters the mouse events of the content view before that view sees them and turns left drags
 * into moves of the top-level panel. The constructor puts the view in a layout and watches it;
 * presses, moves and releases then go to one handler each, whose return value decides whether the
 * event stops here or goes on. A press stores the pointer position and the panel's frame, moves
 * are computed from that pair, and a release clears it.
 */
#include "app/output/pinned/PinnedOverlayHostingView.h"

#include "app/output/pinned/PinnedOverlayView.h"
#include "core/layout/PinnedPanelGeometry.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include <cmath>

namespace tavrinox {

namespace {

Rect toRect(const QRect& r) { return Rect{double(r.x()), double(r.y()), double(r.width()), double(r.height())}; }

QRect toQRect(const Rect& r)
{
    return QRect(int(std::lround(r.origin.x)), int(std::lround(r.origin.y)), int(std::lround(r.size.width)),
                 int(std::lround(r.size.height)));
}

// The image's own border is the resize handle: the band around it may be cut away when no
// compositing manager runs.
Qt::Edges edgesAt(const QPointF& p, const QRectF& image)
{
    const double band = PinnedOverlayHostingView::kResizeBand;
    Qt::Edges edges;
    // A point outside the image counts as on its border too: with the image's left at 10, each x
    // below 15 gives the left edge. Both axes can match, which makes a corner; no match returns
    // empty edges, which means a move.
    if (p.x() < image.left() + band) {
        edges |= Qt::LeftEdge;
    } else if (p.x() >= image.right() - band) {
        edges |= Qt::RightEdge;
    }
    if (p.y() < image.top() + band) {
        edges |= Qt::TopEdge;
    } else if (p.y() >= image.bottom() - band) {
        edges |= Qt::BottomEdge;
    }
    return edges;
}

} // namespace

QRect pinnedPanelKeepVisibleArea(const QWidget& window, const QRect& fallback)
{
    std::vector<Rect> areas;
    for (QScreen* screen : QGuiApplication::screens()) {
        areas.push_back(toRect(screen->availableGeometry()));
    }
    std::optional<Rect> own;
    if (QScreen* screen = window.screen()) {
        own = toRect(screen->availableGeometry());
    }
    return toQRect(PinnedPanelGeometry::keepVisibleArea(areas, own, toRect(fallback)));
}

PinnedOverlayHostingView::PinnedOverlayHostingView(PinnedOverlayView* rootView, QWidget* parent)
    : QWidget(parent), rootView_(rootView)
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout makes the view a child of this widget; with no margins around it, its coordinates
    // are also this widget's.
    layout->addWidget(rootView_);
    rootView_->installEventFilter(this);
}

bool PinnedOverlayHostingView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == rootView_) {
        switch (event->type()) {
        // The second press of a quick pair arrives as a double click, so it has to start a drag as
        // well.
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return handlePress(static_cast<QMouseEvent*>(event));
        case QEvent::MouseMove:
            return handleMove(static_cast<QMouseEvent*>(event));
        case QEvent::MouseButtonRelease:
            return handleRelease(static_cast<QMouseEvent*>(event));
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool PinnedOverlayHostingView::handlePress(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        return false;
    }
    const QPointF local = event->position();
    const Rect strip = PinnedPanelGeometry::controlStrip(Size{double(width()), double(height())});
    if (strip.contains(Point{local.x(), local.y()})) {
        return false;  // the controls take it
    }
    QWidget* panel = window();
    const Qt::Edges edges = edgesAt(local, rootView_->imageFrame());
    // A platform that cannot do this returns false, and the press then starts a plain move.
    if (edges && panel->windowHandle() && panel->windowHandle()->startSystemResize(edges)) {
        return true;
    }
    dragStartLocation_ = event->globalPosition();
    if (panel && panel != this) {
        dragStartFrame_ = panel->geometry();
    } else {
        dragStartFrame_.reset();
    }
    return true;
}

bool PinnedOverlayHostingView::handleMove(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton) || !dragStartLocation_) {
        return false;  // hover tracking goes on in the content
    }
    QWidget* panel = window();
    if (!panel || panel == this || !dragStartFrame_) {
        return true;
    }
    const QPointF start = *dragStartLocation_;
    const QPointF now = event->globalPosition();
    // Each move is measured from the press, not from the last position, so rounding does not add
    // up: a frame at (40, 50) pressed at (100, 100), with the pointer now at (130, 90), gives (70,
    // 40).
    const QRect moved = dragStartFrame_->translated((now - start).toPoint());
    const QRect area = pinnedPanelKeepVisibleArea(*panel, moved);
    const Rect next = PinnedPanelGeometry::draggedFrame(toRect(*dragStartFrame_), Point{start.x(), start.y()},
                                                        Point{now.x(), now.y()}, toRect(area));
    panel->move(toQRect(next).topLeft());
    return true;
}

bool PinnedOverlayHostingView::handleRelease(QMouseEvent* event)
{
    const bool wasDragging = dragStartLocation_.has_value();
    dragStartLocation_.reset();
    dragStartFrame_.reset();
    return wasDragging && event->button() == Qt::LeftButton;
}

} // namespace tavrinox
