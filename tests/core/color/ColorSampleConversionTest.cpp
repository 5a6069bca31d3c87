#include "core/color/ColorSampleConversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/support/QtPrinters.h"

namespace tavrinox {
namespace {

// Swatches, colours loaded from an annotation and the toolkit's colours all become a sample
// through this one conversion.
TEST(ColorSampleConversion, SRGBComponentsBecomeAClampedNamedSample)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    const double nan = std::nan("");
    struct Case {
        RGBAColor given;
        RGBAColor stored;
        const char* name;
    };
    const Case cases[] = {
        {{0.1, 0.3, 0.9, 1}, {0.1, 0.3, 0.9, 1}, "Blue"},
        {{1.4, -0.2, nan, 0.5}, {1, 0, 0, 0.5}, "Red"},
        {{inf, -inf, 0, 1}, {1, 0, 0, 1}, "Red"},
        {{0, 0, 0, 1}, {0, 0, 0, 1}, "Black"},
    };
    for (const Case& c : cases) {
        const ColorSample sample = colorSample(c.given);
        EXPECT_EQ(sample.color, c.stored) << c.name;
        EXPECT_EQ(sample.encoding, ColorEncoding::sRGB);
        EXPECT_EQ(sample.nearestName, QString::fromLatin1(c.name));
    }
    EXPECT_EQ(defaultAnnotationColorSample(), colorSample(RGBAColor{0, 0, 0, 1}));
    const QColor toolkit = QColor::fromRgbF(0.25f, 0.5f, 0.75f, 0.5f);
    EXPECT_EQ(colorSample(toolkit),
              colorSample(RGBAColor{toolkit.redF(), toolkit.greenF(), toolkit.blueF(), toolkit.alphaF()}));
    // A picked colour is the same value: its texts come with it.
    EXPECT_EQ(colorSample(RGBAColor{1, 0.5, 0, 1}).color.hexString(), QStringLiteral("#FF8000"));
}

} // namespace
} // namespace tavrinox
