#pragma once

// The texts and measurements the colour page shows for one colour. Components are read as sRGB
// whatever encoding the colour was sampled in; the encoding only picks the colour-space label.

#include <QString>

#include "core/color/ColorModel.h"

namespace tavrinox {

// "HSL(210, 50%, 40%)"; a grey (or a colour without a positive spread) is "HSL(0, 0%, L%)".
QString hslText(double red, double green, double blue);
// "QColor::fromRgbF(0.200, 0.400, 0.800, 1.0)".
QString colorLiteralText(const RGBColor& color);
// "Native", "RGB", "sRGB", "Adobe RGB", "P3"; the same in every language.
QString colorSpaceLabel(ColorEncoding encoding);

// Relative luminance of sRGB components (alpha plays no part).
double relativeLuminance(double red, double green, double blue);

// White.
inline constexpr double kLightBackgroundLuminance = 1.0;
// The sRGB grey 0.05 kept as a fixed number so both cards always measure against the same value.
inline constexpr double kDarkBackgroundLuminance = 0.003935939504088967;
inline constexpr double kMinimumPassingContrast = 4.5;

// (lighter + 0.05) / (darker + 0.05).
double contrastRatio(double luminance, double backgroundLuminance);
// At least 4.5; not-a-number fails.
bool contrastPasses(double ratio);

// Printf-style fixed notation with a '.' separator whatever the process locale.
QString formatFixed(double value, int decimals);

// The preview grid: 5 x 5 cells, row by row from the top left.
inline constexpr int kLoupePreviewGridSide = 5;
inline constexpr double kLoupePreviewShadeStep = 0.045;
// Cell `index` shaded by ((column - 2) + (row - 2)) * 0.045 per channel, clamped, full opacity.
RGBColor loupePreviewCellColor(const RGBColor& color, int index);

} // namespace tavrinox
