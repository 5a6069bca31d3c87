/*
 * Checks the arithmetic between three frames: view points with y counting down, window-system
 * coordinates with y counting up, and capture coordinates counting down from the desktop's top.
 * The window list test then sends sizes, owners and names through the same kind of flip, so an
 * error in it shows up twice.
 */
#include "app/capture/selection/OverlayPanelGeometry.h"
#include "app/capture/selection/WindowCandidateList.h"

#include <gtest/gtest.h>

#include "tests/support/GeometryPrinters.h"

namespace tavrinox {
namespace {

TEST(OverlayPanelGeometry, MapsViewRectanglesOntoTheScreenFrame)
{
    struct Case {
        const char* name;
        OverlayPanelGeometry geometry;
        Rect view;
        Rect windowSystem;
    } cases[] = {
        {"primary", {Rect(0, 0, 1920, 1080), {1920, 1080}}, Rect(10, 20, 100, 50), Rect(10, 1010, 100, 50)},
        {"above", {Rect(0, 1080, 1920, 1080), {1920, 1080}}, Rect(10, 1000, 100, 200), Rect(10, 960, 100, 200)},
        {"left", {Rect(-1920, 0, 1920, 1080), {1920, 1080}}, Rect(0, 0, 30, 40), Rect(-1920, 1040, 30, 40)},
        {"scaled by two", {Rect(0, 0, 1920, 1080), {960, 540}}, Rect(10, 20, 100, 50), Rect(20, 940, 200, 100)},
    };
    // Going both ways catches an offset that one direction alone could hide. Scaled by two: the
    // view's lower edge 20 + 50 = 70 becomes 140, and 1080 - 140 = 940.
    for (const Case& c : cases) {
        EXPECT_TRUE(c.geometry.toWindowSystem(c.view).equalTo(c.windowSystem)) << c.name;
        EXPECT_TRUE(c.geometry.toView(c.windowSystem).equalTo(c.view)) << c.name;
    }
    // Capture coordinates count down from the top of the desktop (primary plus one above it).
    EXPECT_TRUE(flippedInDesktop(Rect(10, 960, 100, 200), Rect(0, 0, 1920, 2160))
                    .equalTo(Rect(10, 1000, 100, 200)));
    // Fractions round outward: y runs from 2160 - 1160.2 = 999.8 to 1199.8, so from 999 to 1200,
    // 201 high.
    EXPECT_TRUE(flippedInDesktop(Rect(10.5, 960.2, 99.2, 200), Rect(0, 0, 1920, 2160))
                    .equalTo(Rect(10, 999, 100, 201)));
}

TEST(WindowCandidateList, KeepsOrderAndLeavesOutOwnAndSmallWindows)
{
    const QList<CaptureWindow> windows = {
        CaptureWindow{1, Rect(0, 0, 40, 40), "exactly 40", "A", 10},
        CaptureWindow{2, Rect(0, 0, 39, 400), "narrow", "B", 11},
        CaptureWindow{3, Rect(0, 0, 400, 39), "low", "C", 12},
        CaptureWindow{4, Rect(-1900, 1100, 300, 200.5), "", "", 13},
        CaptureWindow{5, Rect(0, 0, 500, 500), "mine", "Tavrinox", 99},
    };
    const Rect desktop(-1920, 0, 3840, 2160);
    const QList<WindowCandidate> result = windowCandidates(windows, desktop, 99);
    ASSERT_EQ(result.size(), 2);
    EXPECT_EQ(result[0], WindowCandidate(1, Rect(0, 2120, 40, 40), "exactly 40", "A", 10));
    // 2160 - 1300.5 = 859.5 rounds down to 859 while the upper edge stays at 1060, hence 201. An
    // empty program name becomes "Unknown"; an empty title stays empty.
    EXPECT_EQ(result[1], WindowCandidate(4, Rect(-1900, 859, 300, 201), "", "Unknown", 13));
    // Without an own process id window 5 is offered too.
    EXPECT_EQ(windowCandidates(windows, desktop, std::nullopt).size(), 3);
    EXPECT_TRUE(windowCandidates(windows, Rect::null(), 99).isEmpty());
}

} // namespace
} // namespace tavrinox
