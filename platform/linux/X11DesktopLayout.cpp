#include "platform/linux/X11DesktopLayout.h"

#include <algorithm>

namespace tavrinox {

X11DesktopLayout::X11DesktopLayout(QList<X11Monitor> monitors) : monitors_(std::move(monitors))
{
    if (monitors_.isEmpty()) {
        return;
    }
    if (std::none_of(monitors_.begin(), monitors_.end(), [](const X11Monitor& m) { return m.primary; })) {
        monitors_.first().primary = true;
    }
    const X11Monitor& p = *primary();
    originX_ = p.geometry.x();
    primaryBottom_ = p.geometry.y() + p.geometry.height();
    unionTop_ = p.geometry.y();
    for (const X11Monitor& m : monitors_) {
        unionTop_ = std::min(unionTop_, m.geometry.y());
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

Rect X11DesktopLayout::toCapture(const QRect& root) const
{
    return Rect(root.x() - originX_, root.y() - unionTop_, root.width(), root.height());
}

Rect X11DesktopLayout::toRoot(const Rect& capture) const
{
    if (capture.isNull()) {
        return capture;
    }
    return capture.standardized().offsetBy(originX_, unionTop_);
}

Rect X11DesktopLayout::toWindowSystem(const QRect& root) const
{
    return Rect(root.x() - originX_, primaryBottom_ - (root.y() + root.height()), root.width(), root.height());
}

} // namespace tavrinox
