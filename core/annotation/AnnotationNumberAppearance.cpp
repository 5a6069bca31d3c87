/*
 * Picks white or black for text on a coloured disc by comparing contrast ratios computed from
 * relative luminance.
 */
#include "core/annotation/AnnotationNumberAppearance.h"

#include <cmath>

namespace tavrinox {

namespace {
double linear(double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); }
} // namespace

RGBAColor AnnotationNumberAppearance::foreground(const RGBAColor& disc)
{
    const double luminance = 0.2126 * linear(disc.red) + 0.7152 * linear(disc.green) + 0.0722 * linear(disc.blue);
    const double withWhite = 1.05 / (luminance + 0.05);
    const double withBlack = (luminance + 0.05) / 0.05;
    // The ratios meet at a luminance near 0.179; darker discs get white.
    return withWhite > withBlack ? RGBAColor{1, 1, 1, 1} : RGBAColor{0, 0, 0, 1};
}

} // namespace tavrinox
