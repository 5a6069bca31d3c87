#pragma once

// Resizing and moving a selection rectangle by its handles: which handle a pointer grabs,
// and the rectangle a drag of that handle produces, kept inside the screen and above a
// minimum size. Works in any space; "min"/"max" refer to smaller/larger coordinates.

#include "core/geometry/Geometry.h"

#include <optional>

namespace tavrinox {

enum class SelectionFrameAdjustmentHandle {
    move,
    minX,
    maxX,
    minY,
    maxY,
    minXMinY,
    maxXMinY,
    minXMaxY,
    maxXMaxY,
};

struct SelectionFrameAdjustment {
    SelectionFrameAdjustment() = delete;

    // How far outside or inside an edge a pointer still grabs it.
    static constexpr Float defaultEdgeTolerance = 14;
    // Half the side of the square around a corner that grabs the corner.
    static constexpr Float defaultCornerTolerance = 20;
    // Smallest width and height a resize may leave.
    static constexpr Size defaultMinimumSize{80, 60};

    // The handle under `point`: corners before edges, edges before the inside. None when the
    // rectangle is empty or the point is farther than `edgeTolerance` outside it.
    static std::optional<SelectionFrameAdjustmentHandle> hitHandle(Point point, const Rect& rect,
                                                                   Float edgeTolerance,
                                                                   Float cornerTolerance);

    // The rectangle after dragging `handle` of `rect` (the rectangle at the start of the drag)
    // by the total `translation`, kept within `bounds` and at least `minimumSize` large (as far
    // as the bounds allow), rounded outward.
    static Rect adjustedRect(const Rect& rect, SelectionFrameAdjustmentHandle handle, Size translation,
                             const Rect& bounds, Size minimumSize);
};

} // namespace tavrinox
