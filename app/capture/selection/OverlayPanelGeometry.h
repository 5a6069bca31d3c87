#pragma once

// Converts between one overlay panel's view coordinates (origin at the panel's top-left, y down,
// in the toolkit's logical units) and window-system coordinates (origin at the primary screen's
// bottom-left, y up, in points). At scale 1 a logical unit is a point; a scaled toolkit is
// mapped linearly onto the screen's frame.

#include "core/geometry/DesktopCoordinates.h"
#include "core/geometry/Geometry.h"

namespace tavrinox {

struct OverlayPanelGeometry {
    Rect screenFrame;  // window-system coordinates
    Size viewSize;     // logical units

    Float pointsPerUnitX() const { return viewSize.width > 0 ? screenFrame.width() / viewSize.width : 1; }
    Float pointsPerUnitY() const { return viewSize.height > 0 ? screenFrame.height() / viewSize.height : 1; }

    Point toWindowSystem(Point local) const
    {
        return Point{screenFrame.minX() + local.x * pointsPerUnitX(), screenFrame.maxY() - local.y * pointsPerUnitY()};
    }
    Rect toWindowSystem(const Rect& local) const
    {
        const Rect l = local.standardized();
        const Float kx = pointsPerUnitX(), ky = pointsPerUnitY();
        return Rect(screenFrame.minX() + l.minX() * kx, screenFrame.maxY() - l.maxY() * ky, l.width() * kx,
                    l.height() * ky);
    }
    Rect toView(const Rect& windowSystem) const
    {
        const Rect w = windowSystem.standardized();
        const Float kx = pointsPerUnitX(), ky = pointsPerUnitY();
        return Rect((w.minX() - screenFrame.minX()) / kx, (screenFrame.maxY() - w.maxY()) / ky, w.width() / kx,
                    w.height() / ky);
    }
};

} // namespace tavrinox
