#pragma once

// Window-system coordinates put the origin at the primary screen's bottom-left with y up;
// capture coordinates count y down from the top of the desktop (the union of all screen
// frames). The one conversion between them.

#include "core/geometry/Geometry.h"

namespace tavrinox {

// A window-system rectangle in capture coordinates, or a capture rectangle in window-system
// coordinates (the flip is its own inverse), standardised and extended outward to whole points.
Rect flippedInDesktop(const Rect& rect, const Rect& desktopFrame);

} // namespace tavrinox
