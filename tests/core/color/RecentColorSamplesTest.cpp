/*
 * Checks that a list of recent colours stays newest first, free of repeated hex texts and within
 * its limit.
 */
#include "core/color/RecentColorSamples.h"

#include <gtest/gtest.h>

#include "tests/support/ColorSamples.h"
#include "tests/support/QtPrinters.h"

namespace tavrinox {
namespace {

using test::hexes;
using test::sampleOf;

TEST(RecentColorSamples, NewestFirstUniqueByHexAtMostTheLimit)
{
    const ColorSample a = sampleOf(1, 2, 3), b = sampleOf(4, 5, 6), c = sampleOf(7, 8, 9);
    // Re-picking moves to the front with the new encoding; duplicates all go.
    const ColorSample aP3 = sampleOf(1, 2, 3, ColorEncoding::displayP3, "Black");
    // Entry a occurs twice and shares its hex text with aP3, so both copies go although their
    // encoding differs.
    const QList<ColorSample> moved = insertingRecentColorSample(aP3, {b, a, c, a}, 8);
    EXPECT_EQ(hexes(moved), (QStringList{"#010203", "#040506", "#070809"}));
    EXPECT_EQ(moved.first(), aP3);

    // Nine distinct colours against a limit of eight: the first one inserted, #000000, drops off
    // the end.
    QList<ColorSample> list;
    for (int i = 0; i < 9; ++i) {
        list = insertingRecentColorSample(sampleOf(i, 0, 0), list, 8);
    }
    EXPECT_EQ(list.size(), 8);
    EXPECT_EQ(list.first().color.hexString(), "#080000");
    EXPECT_EQ(list.last().color.hexString(), "#010000");
    EXPECT_TRUE(insertingRecentColorSample(a, {}, 0).isEmpty());
}

} // namespace
} // namespace tavrinox
