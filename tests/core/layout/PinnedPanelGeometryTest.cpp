/*
 * Checks the geometry of a pinned image panel, from its first size to dragging and resizing. An
 * image is fitted between a minimum and a maximum panel size, and a nine-point band on each side
 * separates it from the panel's edge. Initial, captured and refitted frames combine that size with
 * a centre; captured, refitted and dragged ones are also kept reachable on screen. Hit testing and
 * the resize ratio work on the image inside the band, so panel sizes and image sizes differ by 18
 * per axis. Here y grows downward.
 */
#include "core/layout/PinnedPanelGeometry.h"
#include "tests/support/GeometryPrinters.h"

#include <gtest/gtest.h>

using namespace tavrinox;

namespace {

// Compares each part within 0.01, because many expected values are rounded thirds such as 263.67.
// The trace prints the whole actual rectangle when one part is off.
void expectRect(const Rect& actual, const Rect& expected)
{
    SCOPED_TRACE(testing::PrintToString(actual));
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 0.01);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 0.01);
    EXPECT_NEAR(actual.size.width, expected.size.width, 0.01);
    EXPECT_NEAR(actual.size.height, expected.size.height, 0.01);
}

constexpr Size kMax = PinnedPanelMetrics::maximumContentSize;
constexpr Size kMin = PinnedPanelMetrics::minimumContentSize;

} // namespace

TEST(PinnedPanelGeometry, FittedSizeNeverEnlargesAndRaisesEachSideToTheMinimum)
{
    struct Case {
        Size image;
        Size expected;
    };
    const Case cases[] = {
        {{2880, 1800}, {760, 475}},
        {{100, 50}, {120, 80}},      // each side raised on its own: the ratio is not kept at the floor
        {{1520, 540}, {760, 270}},
        {{500, 300}, {500, 300}},    // smaller than the maximum: pixel size as point size
        {{0, 300}, {120, 80}},
        {{300, 0}, {120, 80}},
        {{10000, 8000}, {675, 540}},
        {{4096, 3277}, {675, 540}},  // the decoded 10000 x 8000 image shows 540 high
        {{1, 100000}, {120, 540}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.image));
        const Size size = fittedPinnedPanelSize(c.image, kMax, kMin);
        // Width is looser than height because of the 4096 x 3277 image: 4096 x 540 / 3277 is about
        // 674.95, while the table says 675.
        EXPECT_NEAR(size.width, c.expected.width, 0.2);
        EXPECT_NEAR(size.height, c.expected.height, 0.01);
    }
}

TEST(PinnedPanelGeometry, NewPanelIsCentredOnTheMainScreenOrTheFallbackArea)
{
    // Within the fitted size, narrowed so that the image fills the panel inside its band.
    expectRect(PinnedPanelGeometry::initialFrame({1520, 1080}, std::nullopt), {263.67, 130, 752.67, 540});
    expectRect(PinnedPanelGeometry::initialFrame({2880, 1800}, Rect{0, 0, 1920, 1080}), {585.4, 302.5, 749.2, 475});
    // An empty image still gets the minimum 120 x 80, centred in an area whose origin isn't zero:
    // 100 + 500 - 60 = 540.
    expectRect(PinnedPanelGeometry::initialFrame({0, 0}, Rect{100, 50, 1000, 600}), {540, 310, 120, 80});
}

TEST(PinnedPanelGeometry, APanelAtItsCaptureShowsTheImageWhereAndAsLargeAsItWasTaken)
{
    const Rect screen{0, 0, 1920, 1080};
    // Small: exactly the capture, the nine-point band around it, below the usual minimum.
    expectRect(PinnedPanelGeometry::frameAtCapture({300, 200, 60, 40}, screen), {291, 191, 78, 58});
    // Larger than the maximum: scaled down about the capture's centre.
    expectRect(PinnedPanelGeometry::frameAtCapture({100, 100, 1520, 540}, screen), {471, 226, 778, 288});
    // Mostly off the screen: pulled back until eighty points show.
    const Rect kept = PinnedPanelGeometry::frameAtCapture({1900, 500, 200, 100}, screen);
    EXPECT_LE(kept.minX(), 1920 - 80);
    EXPECT_EQ(kept.size.width, 218);
}

TEST(PinnedPanelGeometry, KeepVisibleAreaFallsBackInOrder)
{
    const Rect own{0, 0, 800, 600};
    const Rect frame{10, 10, 200, 100};
    expectRect(PinnedPanelGeometry::keepVisibleArea({{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}}, own, frame),
               {0, 0, 3200, 1080});
    // A list holding only empty screens counts as no screens, so the panel's own screen is used.
    // With neither, the frame itself is the area, and clamping to it changes nothing.
    expectRect(PinnedPanelGeometry::keepVisibleArea({{0, 0, 0, 0}}, own, frame), own);
    expectRect(PinnedPanelGeometry::keepVisibleArea({}, std::nullopt, frame), frame);
}

TEST(PinnedPanelGeometry, RefittedFrameKeepsTheCentreAndStaysReachable)
{
    const Rect screen{0, 0, 1920, 1080};
    struct Case {
        const char* name;
        Rect current;
        Size image;
        Rect expected;
    };
    // The new size is computed first, then centred on the old centre, then clamped. In the last
    // case the centre (-220, 770) would put the small panel at x from -280 to -160, wholly off
    // screen, so it moves to 80 - 120 = -40.
    const Case cases[] = {
        {"wider image, same centre", {580, 270, 760, 540}, {1520, 540}, {596.33, 405, 727.33, 270}},
        {"small image", {580, 270, 760, 540}, {100, 50}, {900, 500, 120, 80}},
        {"shrinking far to the left moves in", {-600, 500, 760, 540}, {100, 50}, {-40, 730, 120, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectRect(PinnedPanelGeometry::refittedFrame(c.current, c.image, screen), c.expected);
    }
}

TEST(PinnedPanelGeometry, DragMovesFromThePressAndKeepsEightyPointsOnScreen)
{
    struct Case {
        const char* name;
        Rect start;
        Point pointerAtPress;
        Point pointerNow;
        Rect area;
        Rect expected;
    };
    const Rect twoScreens{0, 0, 3840, 1080};  // two 1920 x 1080 screens side by side
    // The frame is the start frame plus the pointer's travel since the press, not a sum of small
    // steps, so clamping on the way leaves no lasting offset. The seam case moves 300 to x = 2000;
    // a single 1920-wide area would have stopped it at 1840. The 50-wide panel must stay whole
    // because it is narrower than 80.
    const Case cases[] = {
        {"plain move", {100, 100, 400, 300}, {150, 150}, {250, 120}, {0, 0, 1920, 1080}, {200, 70, 400, 300}},
        {"far to the left stops with 80 inside", {100, 100, 400, 300}, {150, 150}, {-5000, 150}, {0, 0, 1920, 1080},
         {-320, 100, 400, 300}},
        {"far down", {100, 100, 400, 300}, {150, 150}, {150, 9000}, {0, 0, 1920, 1080}, {100, 1000, 400, 300}},
        {"across the seam of two screens", {1700, 100, 400, 300}, {1800, 200}, {2100, 200}, twoScreens,
         {2000, 100, 400, 300}},
        {"narrow panel stays whole", {100, 100, 50, 300}, {110, 110}, {-900, 110}, {0, 0, 1920, 1080},
         {0, 100, 50, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectRect(PinnedPanelGeometry::draggedFrame(c.start, c.pointerAtPress, c.pointerNow, c.area), c.expected);
    }
}

TEST(PinnedPanelGeometry, ImageFrameFitsInsideTheNinePointBand)
{
    struct Case {
        Size view;
        Size image;
        Rect expected;
    };
    // The image is scaled to the view less 9 on each side and centred. It may grow here: 100 x 50
    // becomes 102 x 51, at y = (80 - 51) / 2 = 14.5. An empty image, or a view with nothing left
    // inside the band, yields the whole view.
    const Case cases[] = {
        {{760, 540}, {1520, 1080}, {12.67, 9, 734.67, 522}},
        {{120, 80}, {100, 50}, {9, 14.5, 102, 51}},
        {{120, 80}, {0, 0}, {0, 0, 120, 80}},
        {{18, 18}, {100, 50}, {0, 0, 18, 18}},  // no room inside the band
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.image));
        expectRect(PinnedPanelGeometry::imageFrame(c.view, c.image), c.expected);
    }
}

TEST(PinnedPanelGeometry, ControlsShowWithinNinePointsOfTheImage)
{
    const Rect image{9, 14.5, 102, 51};
    struct Case {
        Point pointer;
        bool over;
    };
    // The image spans 9 to 111 across and 14.5 to 65.5 down, so the active area is 0 to 120 by 5.5
    // to 74.5. Its outer edges count as inside: x = 120 and y = 5.5 are hits, x = 121 and y = 5
    // are not.
    const Case cases[] = {
        {{50, 40}, true}, {{0.5, 40}, true}, {{111 + 9, 40}, true}, {{50, 14.5 - 9}, true},
        {{50, 14.5 - 9.5}, false}, {{121, 40}, false}, {{-1, -1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.pointer));
        EXPECT_EQ(PinnedPanelGeometry::isOverImage(c.pointer, image), c.over);
    }
    expectRect(PinnedPanelGeometry::controlStrip({760, 540}), {0, 0, 320, 58});
}

TEST(PinnedPanelGeometry, AspectRatioIsTheImagesWithinWhatAPanelCanHold)
{
    struct Case {
        Size image;
        Size expected;
    };
    // Extreme images can't keep their own ratio because the panel's limits cut in: 1 x 100000 fits
    // a 120 x 540 panel, which leaves 102 x 522 for the image. An empty image gives 0 x 0, the
    // value the resize test below uses for no ratio.
    const Case cases[] = {
        {{1920, 1080}, {1920, 1080}},
        {{100, 50}, {100, 50}},
        // The image area of a 120 x 540 and a 760 x 80 panel, within their 9-point bands.
        {{1, 100000}, {102, 522}},
        {{100000, 1}, {742, 62}},
        {{0, 10}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.image));
        const Size a = PinnedPanelGeometry::aspectRatio(c.image);
        EXPECT_DOUBLE_EQ(a.width, c.expected.width);
        EXPECT_DOUBLE_EQ(a.height, c.expected.height);
    }
}

TEST(PinnedPanelGeometry, OwnAspectClampFollowsTheSideThatMoved)
{
    struct Case {
        const char* name;
        Size proposed;
        Size previous;
        Size aspect;
        Size base;
        Size expected;
    };
    // The side that differs from the previous size leads and the other is derived: 900 wide gives
    // 900 x 9 / 16 = 506.25 high, and 300 high gives 533.33 wide. The minimum is met without
    // losing the ratio, so 80 high needs 142.22 wide. The base is taken off before the ratio is
    // applied and added back after: 818 - 18 = 800, 800 / 4 = 200, and 200 + 18 = 218.
    const Case cases[] = {
        {"wider: height follows", {800, 450}, {760, 427.5}, {16, 9}, {0, 0}, {800, 450}},
        {"width dragged", {900, 427.5}, {760, 427.5}, {16, 9}, {0, 0}, {900, 506.25}},
        {"height dragged", {760, 300}, {760, 427.5}, {16, 9}, {0, 0}, {533.33, 300}},
        {"below the minimum is raised with the ratio", {100, 56.25}, {760, 427.5}, {16, 9}, {0, 0}, {142.22, 80}},
        {"no ratio", {333, 222}, {760, 427.5}, {0, 0}, {0, 0}, {333, 222}},
        // A 600x150 capture in its 9-point band: the image keeps 4:1, not the whole panel.
        {"the band is not image", {618, 168}, {618, 168}, {600, 150}, {18, 18}, {618, 168}},
        {"band kept while widened", {818, 168}, {618, 168}, {600, 150}, {18, 18}, {818, 218}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Size s = PinnedPanelGeometry::aspectConstrainedSize(c.proposed, c.previous, c.aspect, kMin, c.base);
        EXPECT_NEAR(s.width, c.expected.width, 0.01);
        EXPECT_NEAR(s.height, c.expected.height, 0.01);
    }
}
