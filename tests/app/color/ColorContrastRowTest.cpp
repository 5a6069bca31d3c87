#include "app/color/ColorContrastRow.h"

#include "app/foundation/design/TavrinoxColor.h"

#include <gtest/gtest.h>

namespace tavrinox {
namespace {

// Pixels of one half of the row close to a colour.
int pixelsNear(const QImage& image, bool leftHalf, const QColor& color)
{
    int count = 0;
    const int from = leftHalf ? 0 : image.width() / 2 + 2;
    const int to = leftHalf ? image.width() / 2 - 2 : image.width();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = from; x < to; ++x) {
            const QColor p(image.pixel(x, y));
            if (std::abs(p.red() - color.red()) + std::abs(p.green() - color.green()) + std::abs(p.blue() - color.blue())
                < 40) {
                ++count;
            }
        }
    }
    return count;
}

TEST(ColorContrastRow, RedFailsOnLightAndPassesOnDark)
{
    // Pure red: 4.00 : 1 against white (fail), 4.87 : 1 against the dark grey (pass).
    ColorContrastRow row(ColorSample{RGBColor::make(1, 0, 0), ColorEncoding::sRGB, "Red"}, AppLanguage::english);
    row.resize(400, ColorContrastRow::kMinimumCardHeight);
    const QImage image = row.grab().toImage();
    const QColor danger = TavrinoxColor::danger().resolve(&row);
    EXPECT_GT(pixelsNear(image, true, danger), 5);
    EXPECT_EQ(pixelsNear(image, false, danger), 0);
    // "Aa" in the colour on both cards.
    EXPECT_GT(pixelsNear(image, true, QColor(255, 0, 0)), 20);
    EXPECT_GT(pixelsNear(image, false, QColor(255, 0, 0)), 20);
    EXPECT_GE(row.minimumSizeHint().height(), 150);
}

} // namespace
} // namespace tavrinox
