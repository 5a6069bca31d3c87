/*
 * Checks the layout of the card shown beside the pointer while picking a colour. The card frame is
 * found first from the pointer, the screen bounds and the label width; the magnifier and text
 * areas are cut from it, and the swatch, label and badge are placed inside the text area.
 */
#include "core/color/LoupeCardGeometry.h"

#include "tests/support/GeometryPrinters.h"

#include <gtest/gtest.h>

using namespace tavrinox;

TEST(LoupeCardGeometry, WorkedExampleBesideThePointer)
{
    const Rect bounds(0, 0, 1512, 982);
    // The card starts 28 to the right of the pointer and is centred on it vertically: 500 - 120 /
    // 2 = 440. Its width is 12 + 96 + 14 + 192 + 12 = 326.
    const Rect card = LoupeCardGeometry::cardFrame(Point{400, 500}, bounds, 150);
    EXPECT_EQ(card, Rect(428, 440, 326, 120));
    EXPECT_EQ(LoupeCardGeometry::magnifierRect(card), Rect(440, 452, 96, 96));
    const Rect text = LoupeCardGeometry::textRect(card);
    EXPECT_EQ(text, Rect(550, 452, 192, 96));
    EXPECT_EQ(LoupeCardGeometry::swatchRect(text), Rect(550, 508, 32, 32));
    const double x = LoupeCardGeometry::labelX(text);
    EXPECT_EQ(Rect(x, text.maxY() - 24, text.maxX() - x, 20), Rect(594, 524, 148, 20));
}

TEST(LoupeCardGeometry, CardWidthFollowsTheLabels)
{
    const Rect bounds(0, 0, 3000, 2000);
    const struct {
        double label;
        double width;
    } cases[] = {{100, 326}, {192, 326}, {192.5, 327}, {230, 364}, {280, 414}, {281, 414}, {600, 414}};
    for (const auto& c : cases) {
        EXPECT_EQ(LoupeCardGeometry::cardFrame(Point{400, 500}, bounds, c.label).width(), c.width) << c.label;
    }
}

TEST(LoupeCardGeometry, CardStaysInsideTheScreen)
{
    const Rect bounds(0, 0, 1512, 982);
    // Near the right edge it flips to the left of the pointer.
    EXPECT_EQ(LoupeCardGeometry::cardFrame(Point{1400, 500}, bounds, 150), Rect(1400 - 28 - 326, 440, 326, 120));
    // Near the top and bottom it slides to stay 24 inside.
    EXPECT_EQ(LoupeCardGeometry::cardFrame(Point{400, 970}, bounds, 150).maxY(), 982 - 24);
    EXPECT_EQ(LoupeCardGeometry::cardFrame(Point{400, 5}, bounds, 150).minY(), 24);
    // A screen narrower than the card: the card and its magnifier shrink.
    const Rect narrow = LoupeCardGeometry::cardFrame(Point{100, 300}, Rect(0, 0, 300, 600), 150);
    // The width is 300 - 2 * 24 = 252; neither side of the pointer has room, so the left margin
    // decides.
    EXPECT_EQ(narrow, Rect(24, 240, 252, 120));
    EXPECT_EQ(LoupeCardGeometry::magnifierRect(Rect(0, 0, 100, 60)).width(), 36);
}

TEST(LoupeCardGeometry, LabelWidthAndBadge)
{
    // The wider text, 100.1, rounds up to 101 and gains 44 for the swatch and its gap.
    EXPECT_EQ(LoupeCardGeometry::labelWidth(80.2, 100.1, 40, 20), 145);
    EXPECT_EQ(LoupeCardGeometry::labelWidth(50, 60, 120, 40.5), 120 + 10 + 55);
    const Rect text(550, 452, 192, 96);
    // The badge is at least 36 wide and at most 45% of the text area.
    EXPECT_EQ(LoupeCardGeometry::badgeRect(text, 10), Rect(742 - 36, 456, 36, 20));
    EXPECT_EQ(LoupeCardGeometry::badgeRect(text, 200), Rect(742 - 0.45 * 192, 456, 0.45 * 192, 20));
}
