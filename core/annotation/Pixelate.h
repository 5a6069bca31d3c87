#pragma once

#include <QImage>

namespace tavrinox {

// A copy of the image made of square blocks of the given side, each the average of the pixels it
// replaces. The grid is anchored at the image centre, so blocks line up the same way whatever
// the image's size parity. Returns a null image for a null input or a side below 1.
QImage pixelate(const QImage& image, double blockSize);

} // namespace tavrinox
