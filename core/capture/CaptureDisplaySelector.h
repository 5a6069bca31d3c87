#pragma once

// Which display a selected rectangle belongs to, and the rectangle in that display's own
// coordinates.

#include "core/geometry/Geometry.h"

#include <QList>

#include <optional>

namespace tavrinox::CaptureDisplaySelector {

// The display whose frame overlaps the rectangle most (the first on equal areas); none when the
// rectangle has no positive size or overlaps no display with a positive area.
std::optional<qsizetype> bestDisplayIndex(const Rect& rect, const QList<Rect>& displayFrames);

// The part of the rectangle inside the display, moved so the display's origin becomes (0, 0);
// the null rectangle when they do not meet.
Rect localRect(const Rect& rect, const Rect& displayFrame);

// The part of the rectangle that a capture keeps: the part on the display with the largest share
// of it (bestDisplayIndex), in the rectangle's own coordinates; none when it has no such display.
std::optional<Rect> keptPart(const Rect& rect, const QList<Rect>& displayFrames);

} // namespace tavrinox::CaptureDisplaySelector
