/*
 * Checks the geometry that puts a guidance panel under a settings window and animates it there
 * from a source rectangle. The target frame takes its width from the window, asks a callback for
 * the height at that width, and is then kept inside a visible area. Separate checks cover picking
 * that area from the screens, converting window frames between two coordinate spaces, and the
 * launch's start frame, progress curve and arc. The functions are free and are tested with plain
 * values, with y growing downward.
 */
#include "core/layout/GuidancePanelGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tavrinox {
namespace {

// Ignores the width it is given, so the cases using it depend on placement alone.
const auto kHeight100 = [](double) { return 100.0; };

TEST(GuidancePanelGeometry, PanelSitsBelowTheSettingsWindowPastItsSidebar)
{
    struct Case {
        const char* name;
        Rect settings;
        Rect visible;
        std::function<double(double)> height;
        Rect expected;
    };
    const Rect screen{0, 0, 1920, 1080};
    // The plain case starts 230 right of the window's left edge and takes the remaining width: 100
    // + 230 = 330 and 900 - 230 = 670, with the top at the window's bottom, 700. Width has a floor
    // of 240 and height one of 96. A 12-point inset bounds the result: the bottom case gives 1080
    // - 12 - 100 = 968, the right-edge case 1920 - 12 - 670 = 1238. In a 200-wide area the width
    // shrinks to 200 - 24 = 176, below the usual floor.
    const Case cases[] = {
        {"plain", {100, 100, 900, 600}, screen, kHeight100, {330, 700, 670, 100}},
        {"narrow window gets the least width", {100, 100, 400, 300}, screen, kHeight100, {330, 400, 240, 100}},
        {"visible area narrower than the panel wants", {0, 100, 1000, 300}, {0, 0, 900, 1080}, kHeight100,
         {118, 400, 770, 100}},
        {"near the bottom: lifted to the inset", {100, 400, 900, 650}, screen, kHeight100, {330, 968, 670, 100}},
        {"right edge: kept inside", {1500, 100, 900, 300}, screen, kHeight100, {1238, 400, 670, 100}},
        {"short content still 96 high", {100, 100, 900, 600}, screen, [](double) { return 40.0; },
         {330, 700, 670, 96}},
        {"area narrower than the panel: left inset wins", {0, 0, 900, 300}, {0, 0, 200, 1080}, kHeight100,
         {12, 300, 176, 100}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(guidancePanelTargetFrame(c.settings, c.visible, c.height), c.expected) << c.name;
    }
}

TEST(GuidancePanelGeometry, PanelHeightIsMeasuredAtItsOwnWidth)
{
    double measuredAt = 0;
    // The callback must receive the final panel width, 1000 - 230 = 770, because wrapped content
    // has a different height at another width.
    guidancePanelTargetFrame({0, 0, 1000, 500}, {0, 0, 1920, 1080}, [&](double w) {
        measuredAt = w;
        return 120.0;
    });
    EXPECT_EQ(measuredAt, 770);
}

TEST(GuidancePanelGeometry, VisibleAreaIsTheFirstScreenTouchedOrTheWindowItself)
{
    const std::vector<GuidanceScreen> screens{{{0, 0, 1920, 1080}, {0, 32, 1920, 1048}},
                                              {{1920, 0, 1920, 1080}, {1920, 0, 1920, 1040}}};
    // Each screen pairs its full frame with its usable area, and the usable area is what comes
    // back. The second window has 120 points on the first screen and 380 on the second, yet the
    // first wins: list order decides, not overlap.
    EXPECT_EQ(guidanceVisibleArea({2000, 100, 500, 500}, screens), (Rect{1920, 0, 1920, 1040}));
    EXPECT_EQ(guidanceVisibleArea({1800, 100, 500, 500}, screens), (Rect{0, 32, 1920, 1048}));
    EXPECT_EQ(guidanceVisibleArea({5000, 100, 500, 500}, screens), (Rect{5000, 100, 500, 500}));
}

TEST(GuidancePanelGeometry, WindowFramesMoveByTheScreenHoldingMostOfThemAndDropThreePoints)
{
    struct Case {
        const char* name;
        std::vector<ScreenSpacePair> screens;
        Rect frame;
        Rect expected;
    };
    // In each pair the first rectangle is the screen in application space and the second is the
    // same screen in the space the frame comes from.
    const std::vector<ScreenSpacePair> oneScreen{{{0, 0, 1920, 1080}, {0, 0, 1920, 1080}}};
    // The window list counts x from the primary display, which sits right of another one here.
    const std::vector<ScreenSpacePair> primaryOnTheRight{{{0, 0, 1920, 1080}, {-1920, 0, 1920, 1080}},
                                                         {{1920, 0, 1920, 1080}, {0, 0, 1920, 1080}}};
    // The shift is the difference between the two origins of the chosen screen, plus 3 downward.
    // The spanning frame covers x from -500 to 100, 500 points of it on the left screen, so it
    // moves by 0 - (-1920) and lands at 1420. A frame on no screen doesn't even get the 3-point
    // drop.
    const Case cases[] = {
        {"same spaces: only the drop", oneScreen, {200, 300, 800, 600}, {200, 303, 800, 600}},
        {"moved by the screen it lies on", primaryOnTheRight, {100, 50, 400, 300}, {2020, 53, 400, 300}},
        {"spanning both: the left screen holds the larger part", primaryOnTheRight, {-500, 50, 600, 300},
         {1420, 53, 600, 300}},
        {"on no screen: unchanged", primaryOnTheRight, {9000, 50, 600, 300}, {9000, 50, 600, 300}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(windowFrameInApplicationSpace(c.frame, c.screens), c.expected) << c.name;
    }
}

TEST(GuidancePanelGeometry, LaunchSpringStartsAtZeroAndSettles)
{
    EXPECT_EQ(guidanceLaunchProgress(0), 0);
    EXPECT_EQ(guidanceLaunchProgress(-1), 0);
    EXPECT_EQ(guidanceLaunchProgress(NAN), 0);
    // The expected value is a critically damped spring, 1 - (1 + wt)e^(-wt), with wt = 2 pi at
    // 0.72. That is about 0.986, so the curve is close to 1 there but has not reached it.
    EXPECT_NEAR(guidanceLaunchProgress(0.72), 1 - (1 + 2 * M_PI) * std::exp(-2 * M_PI), 1e-12);
    EXPECT_LT(guidanceLaunchProgress(0.1), guidanceLaunchProgress(0.2));
}

TEST(GuidancePanelGeometry, LaunchArcRunsFromStartToEndAboveBoth)
{
    const Rect from{100, 800, 32, 32};
    const Rect to{600, 700, 400, 100};
    EXPECT_EQ(guidanceLaunchArcFrame(from, to, 0), from);
    EXPECT_EQ(guidanceLaunchArcFrame(from, to, 1), to);
    // Halfway, the width is the plain average (32 + 400) / 2 = 216, while the centre must be above
    // y = 750, the higher of the two end centres.
    const Rect middle = guidanceLaunchArcFrame(from, to, 0.5);
    EXPECT_LT(middle.midY(), std::min(from.midY(), to.midY()));  // y down: above both
    EXPECT_DOUBLE_EQ(middle.width(), 216);
}

TEST(GuidancePanelGeometry, LaunchStartsAtLeastAtTheMinimumScaleAroundTheSource)
{
    struct Case {
        const char* name;
        Rect source;
        Size panel;
        Size expectedSize;
    };
    // Each axis takes the larger of the source and 0.58 of the panel. In the last case 300 beats
    // 243.6, but 20 is raised to 58. Growth is about the source's centre, which the midpoint
    // checks below hold fixed.
    const Case cases[] = {
        {"0.58 of the panel", {100, 100, 32, 32}, {420, 100}, {243.6, 58}},
        {"a click on a 771 x 140 panel", {300, 300, 32, 32}, {771, 140}, {447.18, 81.2}},
        {"a source larger than 0.58 of the panel", {0, 0, 500, 200}, {420, 100}, {500, 200}},
        {"per axis", {0, 0, 300, 20}, {420, 100}, {300, 58}},
    };
    for (const Case& c : cases) {
        const Rect start = guidanceLaunchStartFrame(c.source, c.panel);
        EXPECT_NEAR(start.width(), c.expectedSize.width, 1e-9) << c.name;
        EXPECT_NEAR(start.height(), c.expectedSize.height, 1e-9) << c.name;
        EXPECT_NEAR(start.midX(), c.source.midX(), 1e-9) << c.name;
        EXPECT_NEAR(start.midY(), c.source.midY(), 1e-9) << c.name;
    }
}

} // namespace
} // namespace tavrinox
