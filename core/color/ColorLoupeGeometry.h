#pragma once

#include "core/geometry/Geometry.h"

namespace tavrinox::ColorLoupeGeometry {

// A view point (y upwards) inside the rectangle showing the image, as fractional image pixel
// coordinates (y downwards), limited to the image. (0, 0) for degenerate sizes.
Point imagePoint(Point viewPoint, const Rect& displayRect, Size imageSize);

// The square of at most sampleSide pixels around an image point, kept inside the image.
Rect cropRect(Point centre, Size imageSize, int sampleSide);

} // namespace tavrinox::ColorLoupeGeometry
