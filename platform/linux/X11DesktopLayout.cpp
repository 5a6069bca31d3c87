/*
 * Converts rectangles and positions between root pixels, toolkit points, capture coordinates and
 * window-system coordinates. Each conversion picks one monitor by overlap, then moves and scales
 * relative to that monitor's corner, with points as the common middle step. The constructor
 * derives the origins the later conversions subtract, so the monitor list must not change
 * afterwards. An empty layout has no monitor to scale by and treats pixels as points.
 */
#include "platform/linux/X11DesktopLayout.h"

#include <algorithm>
#include <cmath>

namespace tavrinox {

X11DesktopLayout::X11DesktopLayout(QList<X11Monitor> monitors) : monitors_(std::move(monitors))
{
    if (monitors_.isEmpty()) {
        return;
    }
    // Guarantees that primary() is non-null for a filled list, which the next lines dereference.
    if (std::none_of(monitors_.begin(), monitors_.end(), [](const X11Monitor& m) { return m.primary; })) {
        monitors_.first().primary = true;
    }
    const QRect p = primary()->pointFrame();
    originX_ = p.x();
    primaryBottom_ = p.y() + p.height();
    unionTop_ = p.y();
    for (const X11Monitor& m : monitors_) {
        unionTop_ = std::min(unionTop_, m.pointFrame().y());
    }
}

const X11Monitor* X11DesktopLayout::primary() const&
{
    for (const X11Monitor& m : monitors_) {
        if (m.primary) {
            return &m;
        }
    }
    return nullptr;
}

const X11Monitor* X11DesktopLayout::monitor(std::uint32_t id) const&
{
    for (const X11Monitor& m : monitors_) {
        if (m.id == id) {
            return &m;
        }
    }
    return nullptr;
}

QList<X11Monitor> X11DesktopLayout::primaryFirst() const
{
    QList<X11Monitor> result;
    for (const X11Monitor& m : monitors_) {
        if (m.primary) {
            result.prepend(m);
        } else {
            result.append(m);
        }
    }
    return result;
}

namespace {

double area(const Rect& r) { return r.isNull() ? 0 : r.width() * r.height(); }

// Uses width and height because QRect::right() is x + width - 1, one short of the true edge.
Rect toRect(const QRect& r) { return Rect(r.x(), r.y(), r.width(), r.height()); }

// Keeps the divisions by scale finite when it is zero, negative or not a number.
double usable(double scale) { return std::isfinite(scale) && scale > 0 ? scale : 1; }

} // namespace

const X11Monitor* X11DesktopLayout::monitorForRoot(const QRect& root) const&
{
    const X11Monitor* best = primary();
    double bestArea = 0;
    for (const X11Monitor& m : monitors_) {
        const double a = area(toRect(root).intersection(toRect(m.geometry)));
        // Strictly greater, so equal overlaps go to the earlier monitor, and a rectangle touching
        // none stays with the primary.
        if (a > bestArea) {
            best = &m;
            bestArea = a;
        }
    }
    return best;
}

const X11Monitor* X11DesktopLayout::monitorForPoints(const Rect& points) const&
{
    const X11Monitor* best = primary();
    double bestArea = 0;
    for (const X11Monitor& m : monitors_) {
        const double a = area(points.intersection(toRect(m.pointFrame())));
        if (a > bestArea) {
            best = &m;
            bestArea = a;
        }
    }
    return best;
}

Rect X11DesktopLayout::rootToPoints(const QRect& root) const
{
    const X11Monitor* m = monitorForRoot(root);
    if (!m) {
        return toRect(root);
    }
    const double s = usable(m->scale);
    const QRect p = m->pointFrame();
    // With pixels starting at (1920, 0), the point frame also at (1920, 0) and scale 2, root
    // (2920, 200, 400, 300) becomes (2420, 100, 200, 150).
    return Rect(p.x() + (root.x() - m->geometry.x()) / s, p.y() + (root.y() - m->geometry.y()) / s, root.width() / s,
                root.height() / s);
}

QPointF X11DesktopLayout::toToolkit(QPointF root) const
{
    // Floor, not truncation: -0.5 belongs to pixel -1, while int() would give 0 and perhaps the
    // neighbouring monitor.
    const X11Monitor* m = monitorForRoot(QRect(int(std::floor(root.x())), int(std::floor(root.y())), 1, 1));
    if (!m) {
        return root;
    }
    const double s = usable(m->scale);
    const QRect p = m->pointFrame();
    return QPointF(p.x() + (root.x() - m->geometry.x()) / s, p.y() + (root.y() - m->geometry.y()) / s);
}

Rect X11DesktopLayout::toCapture(const QRect& root) const
{
    return rootToPoints(root).offsetBy(-originX_, -unionTop_);
}

Rect X11DesktopLayout::toRoot(const Rect& capture) const
{
    if (capture.isNull()) {
        return capture;
    }
    const Rect points = capture.standardized().offsetBy(originX_, unionTop_);
    const X11Monitor* m = monitorForPoints(points);
    if (!m) {
        return points;
    }
    const double s = usable(m->scale);
    const QRect p = m->pointFrame();
    const Rect root(m->geometry.x() + (points.minX() - p.x()) * s, m->geometry.y() + (points.minY() - p.y()) * s,
                    points.width() * s, points.height() * s);
    // At scale 1.25, 1366 pixels are 1092.8 points; a frame rounded to 1093 maps back to 1366.25,
    // so the excess is cut. Rectangles reaching outside the frame are left whole.
    if (toRect(p).contains(points)) {
        return root.intersection(toRect(m->geometry));
    }
    return root;
}

Rect X11DesktopLayout::toWindowSystem(const QRect& root) const
{
    const Rect points = rootToPoints(root);
    // The flip uses the lower edge: with the primary's bottom at 1080, a rectangle from y 100 to
    // 250 gets y 830.
    return Rect(points.minX() - originX_, primaryBottom_ - points.maxY(), points.width(), points.height());
}

} // namespace tavrinox
