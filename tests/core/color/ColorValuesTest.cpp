/*
 * Checks the values shown for a chosen colour: its HSL text, its code literal, its contrast
 * against a light and a dark background, the label of its encoding and the shaded cells of a loupe
 * preview. For contrast the colour is first reduced to a luminance, which is compared with each
 * background constant, and the resulting ratio is then judged. The preview cells are computed one
 * by one from a base colour and an index.
 */
#include "core/color/ColorValues.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tavrinox;

namespace {

// Ratios are compared as two-decimal text, so the tables can hold readable figures instead of long
// fractions.
QString ratioText(double ratio)
{
    return formatFixed(ratio, 2);
}

} // namespace

TEST(ColorValues, TextsAndContrastOfChosenColours)
{
    // One colour with its expected texts; light and dark hold the contrast ratio against each
    // background, and the flags hold the verdict on the unrounded ratio.
    struct Case {
        RGBColor color;
        const char* hsl;
        const char* literal;
        const char* light;
        bool lightPasses;
        const char* dark;
        bool darkPasses;
    };
    // Neighbouring byte values 118 and 119 lie on either side of the 4.5 limit against the light
    // background, with 4.54 and 4.48. The second passes on neither background.
    const double grey76 = 0x76 / 255.0;
    const double grey77 = 0x77 / 255.0;
    // For (0.2, 0.4, 0.8) the extremes are 0.8 and 0.2, so lightness is 0.5, saturation is 0.6 and
    // the blue formula gives 60 * (4 - 0.2 / 0.6) = 220. Contrast is the lighter luminance plus
    // 0.05 over the darker plus 0.05: black on the light background gives 1.05 / 0.05 = 21.
    const Case cases[] = {
        {{0, 0, 0, 1}, "HSL(0, 0%, 0%)", "QColor::fromRgbF(0.000, 0.000, 0.000, 1.0)", "21.00", true, "1.08", false},
        {{1, 1, 1, 1}, "HSL(0, 0%, 100%)", "QColor::fromRgbF(1.000, 1.000, 1.000, 1.0)", "1.00", false, "19.47", true},
        {{1, 0, 0, 1}, "HSL(0, 100%, 50%)", "QColor::fromRgbF(1.000, 0.000, 0.000, 1.0)", "4.00", false, "4.87", true},
        {{0, 0, 1, 1}, "HSL(240, 100%, 50%)", "QColor::fromRgbF(0.000, 0.000, 1.000, 1.0)", "8.59", true, "2.27", false},
        // The red formula gives -60 for magenta, wrapped to 300.
        {{1, 0, 1, 1}, "HSL(300, 100%, 50%)", "QColor::fromRgbF(1.000, 0.000, 1.000, 1.0)", "3.14", false, "6.21", true},
        // A tie between red and green takes the red formula.
        {{1, 1, 0, 1}, "HSL(60, 100%, 50%)", "QColor::fromRgbF(1.000, 1.000, 0.000, 1.0)", "1.07", false, "18.13", true},
        {{0.2, 0.4, 0.8, 1}, "HSL(220, 60%, 50%)", "QColor::fromRgbF(0.200, 0.400, 0.800, 1.0)", "5.37", true, "3.63", false},
        {{0.2, 0.4, 0.6, 1}, "HSL(210, 50%, 40%)", "QColor::fromRgbF(0.200, 0.400, 0.600, 1.0)", "6.00", true, "3.25", false},
        // Alpha shows only in the literal's last number.
        {{0.2, 0.4, 0.8, 0.5}, "HSL(220, 60%, 50%)", "QColor::fromRgbF(0.200, 0.400, 0.800, 0.5)", "5.37", true, "3.63", false},
        {{grey76, grey76, grey76, 1}, "HSL(0, 0%, 46%)", "QColor::fromRgbF(0.463, 0.463, 0.463, 1.0)", "4.54", true, "4.29", false},
        {{grey77, grey77, grey77, 1}, "HSL(0, 0%, 47%)", "QColor::fromRgbF(0.467, 0.467, 0.467, 1.0)", "4.48", false, "4.35", false},
        // printf rounding: exact halves go to the even neighbour.
        {{0.125, 0.125, 0.125, 1}, "HSL(0, 0%, 12%)", "QColor::fromRgbF(0.125, 0.125, 0.125, 1.0)", "16.32", true, "1.19", false},
        {{0.375, 0.375, 0.375, 1}, "HSL(0, 0%, 38%)", "QColor::fromRgbF(0.375, 0.375, 0.375, 1.0)", "6.32", true, "3.08", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hsl);
        EXPECT_EQ(hslText(c.color.red, c.color.green, c.color.blue), QString::fromUtf8(c.hsl));
        EXPECT_EQ(colorLiteralText(c.color), QString::fromUtf8(c.literal));
        // Only three channels go in, so a half-transparent colour has the same contrast as the
        // opaque one.
        const double luminance = relativeLuminance(c.color.red, c.color.green, c.color.blue);
        const double light = contrastRatio(luminance, kLightBackgroundLuminance);
        const double dark = contrastRatio(luminance, kDarkBackgroundLuminance);
        EXPECT_EQ(ratioText(light), QString::fromLatin1(c.light));
        EXPECT_EQ(contrastPasses(light), c.lightPasses);
        EXPECT_EQ(ratioText(dark), QString::fromLatin1(c.dark));
        EXPECT_EQ(contrastPasses(dark), c.darkPasses);
    }
}

TEST(ColorValues, DarkBackgroundIsTheGreyAtFivePercent)
{
    // The constant is about 0.0039, which is what makes white come out at 1.05 / 0.0539 = 19.47 in
    // the table above.
    EXPECT_DOUBLE_EQ(relativeLuminance(0.05, 0.05, 0.05), kDarkBackgroundLuminance);
    // Order of the arguments does not matter.
    EXPECT_DOUBLE_EQ(contrastRatio(0.2, 1), contrastRatio(1, 0.2));
}

TEST(ColorValues, VerdictThreshold)
{
    struct Case { double ratio; bool passes; };
    // The limit itself passes. A ratio of 4.499999 fails although it would print as 4.50, and NaN
    // fails because comparisons with it are false.
    const Case cases[] = {{4.5, true}, {4.499999, false}, {21, true}, {1, false}, {std::nan(""), false}};
    for (const Case& c : cases)
        EXPECT_EQ(contrastPasses(c.ratio), c.passes) << c.ratio;
}

TEST(ColorValues, ColorSpaceLabels)
{
    // These labels are for display and differ from the stored raw values: "P3" is not accepted
    // when an encoding is parsed.
    const std::pair<ColorEncoding, const char*> cases[] = {
        {ColorEncoding::native, "Native"}, {ColorEncoding::genericRGB, "RGB"}, {ColorEncoding::sRGB, "sRGB"},
        {ColorEncoding::adobeRGB1998, "Adobe RGB"}, {ColorEncoding::displayP3, "P3"}};
    for (const auto& [encoding, label] : cases)
        EXPECT_EQ(colorSpaceLabel(encoding), QString::fromLatin1(label));
}

TEST(ColorValues, PreviewCellsShadeAlongTheDiagonalAndClamp)
{
    const RGBColor white{1, 1, 1, 0.3};
    for (int index = 0; index < 25; ++index) {
        // The index runs row by row through a 5 x 5 grid.
        const int row = index / 5;
        const int column = index % 5;
        const RGBColor cell = loupePreviewCellColor(white, index);
        EXPECT_EQ(cell.alpha, 1.0);
        // The shift is (row + column - 4) * 0.045, so white is unchanged from the middle diagonal
        // on, where the shift is zero or would exceed 1 and is clamped.
        if (row + column >= 4)
            EXPECT_EQ(cell, (RGBColor{1, 1, 1, 1})) << index;
        else
            EXPECT_LT(cell.red, 1.0) << index;
    }
    // The two far corners get the largest shifts, -4 * 0.045 = -0.18 and +0.18.
    EXPECT_NEAR(loupePreviewCellColor(white, 0).red, 0.82, 1e-12);
    EXPECT_NEAR(loupePreviewCellColor(RGBColor{0, 0, 0, 1}, 24).green, 0.18, 1e-12);
    EXPECT_EQ(loupePreviewCellColor(RGBColor{0, 0, 0, 1}, 0).blue, 0.0);
    const RGBColor mid{0.5, 0.2, 0.9, 1};
    // Cell 12 is row 2, column 2, where the shift is zero and the base colour must come back
    // exactly.
    EXPECT_EQ(loupePreviewCellColor(mid, 12), mid);
    EXPECT_NEAR(loupePreviewCellColor(mid, 7).red, 0.5 - 0.045, 1e-12); // row 1, column 2
    EXPECT_NEAR(loupePreviewCellColor(mid, 19).blue, 1.0, 1e-12);       // 0.9 + 0.135 clamped
}
