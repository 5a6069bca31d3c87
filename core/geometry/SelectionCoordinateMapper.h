#pragma once

// Converts a selection between the global desktop space (origin at the bottom left of the
// main display, y upwards) and one screen's overlay view space (origin at that screen's
// top-left corner, y downwards). Screens may lie anywhere in the global space, including at
// negative coordinates.

#include "core/geometry/Geometry.h"

#include <optional>

namespace tavrinox {

struct SelectionCoordinateMapper {
    SelectionCoordinateMapper() = delete;

    // The part of `globalRect` on the screen whose global frame is `screenFrame`, in that
    // screen's local space, rounded outward. None when nothing of positive area is on it.
    static std::optional<Rect> localRect(const Rect& globalRect, const Rect& screenFrame);

    // The global rectangle of a local one, rounded outward; not clipped to the screen.
    static Rect globalRect(const Rect& localRect, const Rect& screenFrame);
};

} // namespace tavrinox
