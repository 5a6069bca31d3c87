#pragma once

#include <QtGlobal>

namespace tavrinox {

// Blurs an 8-bit coverage plane in place with three box passes per direction, which approximate
// a Gaussian of standard deviation blurRadius / 2 (the usual reading of a shadow's blur radius).
// Pixels outside the plane count as 0. A radius of 0 or less, or not a number, leaves it as is.
void blurCoverage(quint8* pixels, int width, int height, qsizetype bytesPerLine, double blurRadius);

} // namespace tavrinox
