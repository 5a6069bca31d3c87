#pragma once

// Whether the screen shows all of a window: what decides if a picked window can be taken from
// the frozen screen instead of being read again.

#include "core/geometry/Geometry.h"

#include <QList>

namespace tavrinox::WindowVisibility {

// True when the frame (any one coordinate space, shared by all arguments) lies wholly inside one
// display and no window in front of it overlaps it; touching edges do not overlap. An empty
// frame never shows in full.
bool showsInFull(const Rect& frame, const QList<Rect>& framesInFront, const QList<Rect>& displayFrames);

} // namespace tavrinox::WindowVisibility
