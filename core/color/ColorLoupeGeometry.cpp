/*
 * Turns a pointer position over a displayed image into image pixel coordinates, and chooses the
 * block of pixels around such a position. Both steps pass their results through one limiting
 * helper, so the answer stays inside the image even when the pointer does not.
 */
#include "core/color/ColorLoupeGeometry.h"

#include <algorithm>
#include <cmath>

namespace tavrinox::ColorLoupeGeometry {

namespace {
// Limits v to 0...upper; an upper bound below 0 and a not-a-number value count as 0.
double limit(double v, double upper)
{
    const double high = upper > 0 ? upper : 0;
    if (!(v > 0)) {
        return 0;
    }
    return std::min(v, high);
}
} // namespace

Point imagePoint(Point viewPoint, const Rect& displayRect, Size imageSize)
{
    const double width = displayRect.width();
    const double height = displayRect.height();
    if (!(width > 0) || !(height > 0) || !(imageSize.width > 0) || !(imageSize.height > 0)) {
        return {0, 0};
    }
    const double x = (viewPoint.x - displayRect.minX()) / width * imageSize.width;
    // Measured down from maxY because y changes direction here: with a display from 0 to 100 and
    // an image 200 high, view y 75 gives image y 50.
    const double y = (displayRect.maxY() - viewPoint.y) / height * imageSize.height;
    return {limit(x, imageSize.width - 1), limit(y, imageSize.height - 1)};
}

Rect cropRect(Point centre, Size imageSize, int sampleSide)
{
    if (!(imageSize.width > 0) || !(imageSize.height > 0)) {
        return {0, 0, 0, 0};
    }
    const double side = sampleSide > 1 ? double(sampleSide) : 1.0;
    const double width = std::min(imageSize.width, side);
    const double height = std::min(imageSize.height, side);
    // Near an edge the block slides inwards at full size instead of shrinking. In an image 100
    // wide with side 9, centre x 98.6 gives 98 - 4 = 94, which is limited to 91.
    const double x = limit(std::floor(centre.x) - std::floor(width * 0.5), imageSize.width - width);
    const double y = limit(std::floor(centre.y) - std::floor(height * 0.5), imageSize.height - height);
    return {x, y, width, height};
}

} // namespace tavrinox::ColorLoupeGeometry
