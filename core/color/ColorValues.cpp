/*
 * Produces the texts and figures shown for one colour: HSL text, a colour literal, a space label,
 * contrast values and the shades of a preview grid. The numbers in the texts go through one
 * locale-independent formatter. The contrast figures build on each other: luminances go into the
 * ratio, and the ratio into the pass check.
 */
#include "core/color/ColorValues.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace tavrinox {

QString formatFixed(double value, int decimals)
{
    // std::to_chars ignores the C locale, which Qt sets from the environment at start-up.
    std::array<char, 400> buffer{};
    // The largest double has 309 digits before the point, so the 400 bytes leave room for a sign
    // and some 80 decimals. A longer text makes the call fail and gives "nan" below.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, decimals);
    if (result.ec != std::errc{})
        return QStringLiteral("nan");
    return QString::fromLatin1(buffer.data(), int(result.ptr - buffer.data()));
}

QString hslText(double red, double green, double blue)
{
    const double maxValue = std::max({red, green, blue});
    const double minValue = std::min({red, green, blue});
    const double delta = maxValue - minValue;
    const double lightness = (maxValue + minValue) / 2;

    // Greys end here because the hue divides by delta, and the saturation divisor is 0 for black
    // and white.
    if (!(delta > 0))
        return QStringLiteral("HSL(0, 0%, %1%)").arg(formatFixed(100 * lightness, 0));

    // For (0.2, 0.4, 0.6) delta and lightness are both 0.4, so the saturation is 0.4 / 0.8 = 50%.
    // Blue leads, giving -0.5 + 4 = 3.5 sixths and a hue of 210.
    const double saturation = delta / (1 - std::abs(2 * lightness - 1));
    double sixths = 0;
    // Hue starts from the leading channel: red at 0, green at 2, blue at 4 sixths. When two
    // channels tie for the lead, either branch gives the same angle after the wrap below.
    if (maxValue == red)
        sixths = std::fmod((green - blue) / delta, 6.0);
    else if (maxValue == green)
        sixths = (blue - red) / delta + 2;
    else
        sixths = (red - green) / delta + 4;
    double hue = 60 * sixths;
    // The red branch goes negative when blue exceeds green: (1, 0, 0.5) gives -30, which becomes
    // 330.
    if (hue < 0)
        hue += 360;
    return QStringLiteral("HSL(%1, %2%, %3%)")
        .arg(formatFixed(hue, 0), formatFixed(100 * saturation, 0), formatFixed(100 * lightness, 0));
}

QString colorLiteralText(const RGBColor& color)
{
    return QStringLiteral("QColor::fromRgbF(%1, %2, %3, %4)")
        .arg(formatFixed(color.red, 3), formatFixed(color.green, 3), formatFixed(color.blue, 3),
             formatFixed(color.alpha, 1));
}

QString colorSpaceLabel(ColorEncoding encoding)
{
    // There is no default case, so a compiler can warn about an encoding without a label; the last
    // return covers values outside the enumeration.
    switch (encoding) {
    case ColorEncoding::native:
        return QStringLiteral("Native");
    case ColorEncoding::genericRGB:
        return QStringLiteral("RGB");
    case ColorEncoding::sRGB:
        return QStringLiteral("sRGB");
    case ColorEncoding::adobeRGB1998:
        return QStringLiteral("Adobe RGB");
    case ColorEncoding::displayP3:
        return QStringLiteral("P3");
    }
    return QStringLiteral("sRGB");
}

namespace {

double linearized(double channel)
{
    // Undoes the sRGB curve, which is a straight line near black and a power above it.
    return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double clampedUnit(double value)
{
    return std::clamp(value, 0.0, 1.0);
}

} // namespace

double relativeLuminance(double red, double green, double blue)
{
    // The weights add up to 1, so white gives 1 and black 0.
    return 0.2126 * linearized(red) + 0.7152 * linearized(green) + 0.0722 * linearized(blue);
}

double contrastRatio(double luminance, double backgroundLuminance)
{
    // The order of the arguments does not matter, and 0.05 keeps the divisor above zero for black:
    // white on black is 1.05 / 0.05 = 21.
    return (std::max(luminance, backgroundLuminance) + 0.05) / (std::min(luminance, backgroundLuminance) + 0.05);
}

bool contrastPasses(double ratio)
{
    return ratio >= kMinimumPassingContrast; // false for not-a-number
}

RGBColor loupePreviewCellColor(const RGBColor& color, int index)
{
    // Index 12 is the centre cell with shade 0, index 0 gets -4 * 0.045 = -0.18 and index 24 gets
    // +0.18.
    const int row = index / kLoupePreviewGridSide;
    const int column = index % kLoupePreviewGridSide;
    const double shade = ((column - 2) + (row - 2)) * kLoupePreviewShadeStep;
    RGBColor cell;
    cell.red = clampedUnit(color.red + shade);
    cell.green = clampedUnit(color.green + shade);
    cell.blue = clampedUnit(color.blue + shade);
    cell.alpha = 1;
    return cell;
}

} // namespace tavrinox
