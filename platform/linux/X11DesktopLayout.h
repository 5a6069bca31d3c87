#pragma once

// The monitors of the X screen and the conversion between root-window pixels and the capture
// and window-system coordinates of the capture layer. X11 works in device pixels on one root
// window whose origin need not be any monitor's corner; the layer works in the toolkit's points,
// so a scaled monitor (Xft.dpi, QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS) has `scale` pixels per
// point and the frame the toolkit gives it.

#include "core/geometry/Geometry.h"

#include <QList>
#include <QPointF>
#include <QRect>
#include <QString>

#include <cstdint>

namespace tavrinox {

struct X11Monitor {
    std::uint32_t id = 0;  // the atom of the monitor's name: stable while it is plugged
    QString name;
    QRect geometry;  // root-window pixels
    bool primary = false;
    QRect points;      // the toolkit's frame of the monitor; empty: one point per pixel at `geometry`
    double scale = 1;  // device pixels per point

    // The frame in points (where the toolkit puts the monitor).
    QRect pointFrame() const { return points.isEmpty() ? geometry : points; }

    friend bool operator==(const X11Monitor&, const X11Monitor&) = default;
};

class X11DesktopLayout {
public:
    X11DesktopLayout() = default;
    // No monitor marked primary: the first one is.
    explicit X11DesktopLayout(QList<X11Monitor> monitors);

    const QList<X11Monitor>& monitors() const { return monitors_; }
    bool isEmpty() const { return monitors_.isEmpty(); }
    // Pointers into this layout: never taken from a temporary, which dies with the statement.
    const X11Monitor* primary() const&;
    const X11Monitor* primary() const&& = delete;
    const X11Monitor* monitor(std::uint32_t id) const&;
    const X11Monitor* monitor(std::uint32_t id) const&& = delete;
    // The primary monitor first, then the others in their order.
    QList<X11Monitor> primaryFirst() const;

    // Capture coordinates (points): x from the primary's left edge, y from the top of all
    // monitors. A rectangle is converted with the scale of the monitor holding most of it.
    Rect toCapture(const QRect& root) const;
    // Root pixels, not rounded; a rectangle that lies on one monitor stays inside its pixels
    // (a frame rounded to whole points may reach past them by a fraction of a pixel).
    Rect toRoot(const Rect& capture) const;
    // The toolkit's global coordinates (points) of a root position, with the scale of the
    // monitor it is on.
    QPointF toToolkit(QPointF root) const;
    // Window-system coordinates (points): origin at the primary's bottom-left corner, y upward.
    Rect toWindowSystem(const QRect& root) const;

    // The root window's extent when the layout was read.
    QRect rootBounds() const { return rootBounds_; }
    void setRootBounds(const QRect& bounds) { rootBounds_ = bounds; }

private:
    const X11Monitor* monitorForRoot(const QRect& root) const&;
    const X11Monitor* monitorForPoints(const Rect& points) const&;
    Rect rootToPoints(const QRect& root) const;

    QList<X11Monitor> monitors_;
    int originX_ = 0;         // point x of the primary's left edge
    int unionTop_ = 0;        // point y of the highest monitor edge
    int primaryBottom_ = 0;   // point y of the primary's bottom edge
    QRect rootBounds_;
};

} // namespace tavrinox
