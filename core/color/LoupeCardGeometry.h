#pragma once

// Where the colour picker's loupe card and its parts go. View coordinates with the origin at
// the bottom left (y up), as the rest of the colour geometry; a y-down view flips on the way in
// and out.

#include "core/geometry/Geometry.h"

namespace tavrinox::LoupeCardGeometry {

// The width the card's texts need, from the measured widths of its four labels.
Float labelWidth(Float hexWidth, Float detailWidth, Float positionWidth, Float badgeWidth);
// The card beside the pointer: to its right, or to its left near the right edge, kept 24 points
// inside the bounds (less on tiny screens), whole points.
Rect cardFrame(Point pointer, const Rect& bounds, Float labelWidth);
Rect magnifierRect(const Rect& card);
Rect textRect(const Rect& card);
Rect swatchRect(const Rect& textArea);
Rect badgeRect(const Rect& textArea, Float badgeTextWidth);
// Where the hexadecimal and rgb texts start: right of the swatch.
Float labelX(const Rect& textArea);

} // namespace tavrinox::LoupeCardGeometry
