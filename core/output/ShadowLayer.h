#pragma once

// Soft drop shadows for the window and device renderers: the coverage of a drawn shape,
// moved by an offset, blurred and tinted black.

#include <QImage>

#include <vector>

namespace tavrinox {

// Coverage values 0...1 of a canvas-sized bitmap.
struct AlphaPlane {
    int width = 0;
    int height = 0;
    std::vector<float> values;
};

// The alpha channel of a bitmap in kBitmapFormat.
AlphaPlane alphaPlaneOf(const QImage& bitmap);

// A canvas-sized black image whose alpha is the coverage moved by (dx, dy) pixels (y downwards;
// fractions interpolate), blurred with a Gaussian of deviation blur / 2 and scaled by opacity.
// Null when the bitmap cannot be created.
QImage shadowImage(const AlphaPlane& coverage, double dx, double dy, double blur, double opacity);

} // namespace tavrinox
