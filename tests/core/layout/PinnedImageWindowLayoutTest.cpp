/*
 * Checks sizing and positioning of a pinned image window. An image size is first fitted between a
 * maximum and a minimum; a frame can then be moved, with clamping that keeps part of it on a
 * visible area. That area can be the union of several screens. Here y grows upward, so a frame
 * below the screen has a negative y.
 */
#include "core/layout/PinnedImageWindowLayout.h"
#include "tests/support/GeometryPrinters.h"

#include <gtest/gtest.h>

using namespace tavrinox;

namespace {
using Layout = PinnedImageWindowLayout;
}

TEST(PinnedImageWindowLayout, FittedPanelSize)
{
    struct Case {
        Size image;
        Size expected;
    };
    // The scale is the smallest of 1, 760 / width and 540 / height, and the minimum of 120 x 80 is
    // applied to each side afterwards. For 100 x 2000 it is 0.27. An image with a zero or negative
    // side gets the minimum size.
    const Case cases[] = {
        {{3000, 1000}, {760, 253.333333}},
        {{200, 50}, {200, 80}},      // smaller than the maximum: never enlarged, raised to the minimum
        {{0, 0}, {120, 80}},
        {{-5, 100}, {120, 80}},
        {{760, 540}, {760, 540}},
        {{1520, 1080}, {760, 540}},
        {{100, 2000}, {120, 540}},   // scaled to 27 wide, then raised to the minimum width
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.image));
        const Size size = Layout::fittedPanelSize(c.image, Layout::defaultMaxSize, Layout::defaultMinSize);
        EXPECT_NEAR(size.width, c.expected.width, 1e-6);
        EXPECT_NEAR(size.height, c.expected.height, 1e-6);
    }
}

TEST(PinnedImageWindowLayout, ClampedFrameKeepsPartOfTheWindowVisible)
{
    struct Case {
        const char* name;
        Rect frame;
        Rect visible;
        Rect expected;
    };
    const Rect screen(0, 0, 1440, 900);
    // At least 80 points stay visible per axis, or the whole side if it is shorter. Off the left,
    // x becomes 80 - 400 = -320; off the right, 1440 - 80 = 1360. The 50-wide window stops at 0
    // and at 1440 - 50 = 1390. An empty frame or visible area disables clamping.
    const Case cases[] = {
        {"inside", Rect(100, 100, 400, 300), screen, Rect(100, 100, 400, 300)},
        {"off the left", Rect(-390, 100, 400, 300), screen, Rect(-320, 100, 400, 300)},
        {"off the right", Rect(1400, 100, 400, 300), screen, Rect(1360, 100, 400, 300)},
        {"off the bottom", Rect(100, -290, 400, 300), screen, Rect(100, -220, 400, 300)},
        {"off the top", Rect(100, 880, 400, 300), screen, Rect(100, 820, 400, 300)},
        {"off a corner", Rect(5000, -5000, 400, 300), screen, Rect(1360, -220, 400, 300)},
        {"narrow window stays whole on the left", Rect(-30, 100, 50, 300), screen, Rect(0, 100, 50, 300)},
        {"narrow window stays whole on the right", Rect(1420, 100, 50, 300), screen, Rect(1390, 100, 50, 300)},
        {"screen left of the main one", Rect(-2300, 100, 400, 300), Rect(-1920, 0, 1920, 1050),
         Rect(-2240, 100, 400, 300)},
        {"screen above the main one", Rect(100, 2200, 400, 300), Rect(0, 1080, 1920, 1050),
         Rect(100, 2050, 400, 300)},
        {"empty frame unchanged", Rect(-5000, 0, 0, 300), screen, Rect(-5000, 0, 0, 300)},
        {"empty visible frame", Rect(-5000, 0, 400, 300), Rect(0, 0, 1440, 0), Rect(-5000, 0, 400, 300)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Layout::clampedFrame(c.frame, c.visible, Layout::defaultMinimumVisibleLength), c.expected);
    }
}

TEST(PinnedImageWindowLayout, MovedFrame)
{
    const Rect screen(0, 0, 1440, 900);
    EXPECT_EQ(Layout::movedFrame(Rect(100, 100, 400, 300), Size{30, -20}, screen, 80), Rect(130, 80, 400, 300));
    // The move is applied before the clamp: 100 - 500 = -400 is pulled back to -320. The empty
    // area on the next line leaves the moved frame as it is.
    EXPECT_EQ(Layout::movedFrame(Rect(100, 100, 400, 300), Size{-500, 0}, screen, 80), Rect(-320, 100, 400, 300));
    EXPECT_EQ(Layout::movedFrame(Rect(100, 100, 400, 300), Size{5, 5}, Rect(), 80), Rect(105, 105, 400, 300));
}

TEST(PinnedImageWindowLayout, UnionOfScreens)
{
    EXPECT_FALSE(Layout::unionOf({}).has_value());
    EXPECT_FALSE(Layout::unionOf({Rect(0, 0, 0, 10), Rect::null(), Rect(5, 5, 10, 0)}).has_value());
    // The zero-width rectangle is 5000 high, so counting it would stretch the union well past
    // 2160.
    const std::optional<Rect> all = Layout::unionOf({Rect(0, 0, 1920, 1080), Rect(0, 0, 0, 5000),
                                                     Rect(-1920, 0, 1920, 1080), Rect(0, 1080, 1920, 1080)});
    ASSERT_TRUE(all.has_value());
    EXPECT_EQ(*all, Rect(-1920, 0, 3840, 2160));
    // A negative size is normalised before the union, not treated as empty: the corners (10, 10)
    // and (0, 0) give a 10 x 10 rectangle at the origin.
    EXPECT_EQ(Layout::unionOf({Rect(10, 10, -10, -10)}), Rect(0, 0, 10, 10));
}
