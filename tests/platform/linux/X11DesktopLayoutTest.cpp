/*
 * Converts rectangles between X root pixels, capture coordinates and window-system coordinates,
 * and back to root. Capture x counts from the primary monitor's left edge with y running down,
 * while window-system y runs up from the primary's bottom edge. The first layouts have no scaling;
 * the later ones add a scale for each monitor, where sizes in points and pixels differ. The first
 * test also flips the results with the frozen screen's own function, as both have to agree on
 * where a rectangle lies.
 */
#include "app/capture/FrozenScreenCapture.h"
#include "platform/linux/X11DesktopLayout.h"

#include <gtest/gtest.h>

#include "tests/support/GeometryPrinters.h"

namespace tavrinox {
namespace {

// The primary at +1920+1080 with one monitor above it and one to its left; none marked primary.
X11DesktopLayout threeMonitors()
{
    return X11DesktopLayout({
        X11Monitor{10, "MON0", QRect(1920, 1080, 1920, 1080), false},
        X11Monitor{11, "MON1", QRect(1920, 0, 1920, 1080), false},
        X11Monitor{12, "MON2", QRect(0, 1080, 1920, 1080), false},
    });
}

TEST(X11DesktopLayout, ConvertsBetweenRootCaptureAndWindowSystemCoordinates)
{
    const X11DesktopLayout layout = threeMonitors();
    ASSERT_NE(layout.primary(), nullptr);
    // With none marked, the first monitor in the list is taken as primary.
    EXPECT_EQ(layout.primary()->id, 10u);
    EXPECT_EQ(layout.primaryFirst().first().id, 10u);

    // In the last case capture x is 2000 - 1920 = 80 and y stays 1000. The primary's bottom edge
    // is at root 2160 and the rectangle ends at 1200, so its window-system y is 960.
    struct Case {
        QRect root;
        Rect capture;
        Rect windowSystem;
    } cases[] = {
        {QRect(1920, 1080, 1920, 1080), Rect(0, 1080, 1920, 1080), Rect(0, 0, 1920, 1080)},
        {QRect(1920, 0, 1920, 1080), Rect(0, 0, 1920, 1080), Rect(0, 1080, 1920, 1080)},
        {QRect(0, 1080, 1920, 1080), Rect(-1920, 1080, 1920, 1080), Rect(-1920, 0, 1920, 1080)},
        {QRect(2000, 1000, 100, 200), Rect(80, 1000, 100, 200), Rect(80, 960, 100, 200)},
    };
    QList<WindowSystemScreen> screens;
    for (const X11Monitor& m : layout.monitors()) {
        screens.append(WindowSystemScreen{m.id, layout.toWindowSystem(m.geometry), 1});
    }
    // The three frames join to x from -1920 to 1920 and y from 0 to 2160. The flip uses the full
    // height: the primary, with its top at 1080, lands at 2160 - 1080 = 1080.
    const Rect desktop = desktopUnionFrame(screens);
    for (const auto& c : cases) {
        EXPECT_TRUE(layout.toCapture(c.root).equalTo(c.capture));
        EXPECT_TRUE(layout.toRoot(c.capture).equalTo(Rect(c.root.x(), c.root.y(), c.root.width(), c.root.height())));
        EXPECT_TRUE(layout.toWindowSystem(c.root).equalTo(c.windowSystem));
        // The frozen screen's flip of a window-system frame lands on the same capture rectangle.
        EXPECT_TRUE(flippedInDesktop(c.windowSystem, desktop).equalTo(c.capture));
    }
}

TEST(X11DesktopLayout, MarkedPrimaryWinsAndLookups)
{
    const X11DesktopLayout layout({
        X11Monitor{1, "A", QRect(0, 0, 100, 100), false},
        X11Monitor{2, "B", QRect(100, 0, 100, 100), true},
    });
    EXPECT_EQ(layout.primary()->id, 2u);
    EXPECT_EQ(layout.primaryFirst().first().id, 2u);
    // The primary begins at x 100, so the monitor to its left lands at -100.
    EXPECT_TRUE(layout.toCapture(QRect(0, 0, 100, 100)).equalTo(Rect(-100, 0, 100, 100)));
    EXPECT_EQ(layout.monitor(1)->name, "A");
    // An unknown id gives null, and so does the primary of an empty layout; callers have to check
    // before using either.
    EXPECT_EQ(layout.monitor(3), nullptr);
    const X11DesktopLayout empty;
    EXPECT_EQ(empty.primary(), nullptr);
}

// Scaled monitors: the layer speaks the toolkit's points and turns them into the monitor's own
// pixels, each monitor at its own scale; a frame rounded to whole points at a fractional scale
// still covers exactly its monitor's pixels.
TEST(X11DesktopLayout, ConvertsPointsToEachMonitorsPixelsAtItsScale)
{
    // Each monitor carries its rectangle in root pixels, the primary mark, its rectangle in points
    // and its scale. Beside an unscaled monitor, root x 2320 lies 400 pixels into the scaled one,
    // which is 200 points, so capture x is 1920 + 200 = 2120. Its y is 200 / 2 = 100, and with a
    // height of 100 the flip gives 1080 - 200 = 880.
    struct Case {
        const char* name;
        QList<X11Monitor> monitors;
        QRect root;
        Rect capture;
        Rect windowSystem;
        Rect rootBack;  // what the capture rectangle turns back into
    } cases[] = {
        {"scale 2",
         {X11Monitor{1, "M", QRect(0, 0, 3840, 2160), true, QRect(0, 0, 1920, 1080), 2}},
         QRect(400, 400, 400, 200), Rect(200, 200, 200, 100), Rect(200, 780, 200, 100), Rect(400, 400, 400, 200)},
        {"scale 1.5",
         {X11Monitor{1, "M", QRect(0, 0, 2880, 1620), true, QRect(0, 0, 1920, 1080), 1.5}},
         QRect(300, 150, 600, 300), Rect(200, 100, 400, 200), Rect(200, 780, 400, 200), Rect(300, 150, 600, 300)},
        {"scale 1 beside scale 2, on the scaled one",
         {X11Monitor{1, "A", QRect(0, 0, 1920, 1080), true, QRect(0, 0, 1920, 1080), 1},
          X11Monitor{2, "B", QRect(1920, 0, 3840, 2160), false, QRect(1920, 0, 1920, 1080), 2}},
         QRect(2320, 200, 400, 200), Rect(2120, 100, 200, 100), Rect(2120, 880, 200, 100),
         Rect(2320, 200, 400, 200)},
        {"scale 1 beside scale 2, on the unscaled one",
         {X11Monitor{1, "A", QRect(0, 0, 1920, 1080), true, QRect(0, 0, 1920, 1080), 1},
          X11Monitor{2, "B", QRect(1920, 0, 3840, 2160), false, QRect(1920, 0, 1920, 1080), 2}},
         QRect(100, 100, 300, 200), Rect(100, 100, 300, 200), Rect(100, 780, 300, 200), Rect(100, 100, 300, 200)},
        {"a whole monitor whose frame the toolkit rounded up (1366 / 1.5 = 910.67)",
         {X11Monitor{1, "M", QRect(0, 0, 1366, 768), true, QRect(0, 0, 911, 512), 1.5}},
         QRect(0, 0, 1366, 768), Rect(0, 0, 1366 / 1.5, 512), Rect(0, 0, 1366 / 1.5, 512), Rect(0, 0, 1366, 768)},
    };
    for (const Case& c : cases) {
        // Adds the case's name to any failure reported inside the loop.
        SCOPED_TRACE(c.name);
        const X11DesktopLayout layout(c.monitors);
        EXPECT_TRUE(layout.toCapture(c.root).equalTo(c.capture)) << ::testing::PrintToString(layout.toCapture(c.root));
        EXPECT_TRUE(layout.toWindowSystem(c.root).equalTo(c.windowSystem))
            << ::testing::PrintToString(layout.toWindowSystem(c.root));
        EXPECT_TRUE(layout.toRoot(c.capture).equalTo(c.rootBack)) << ::testing::PrintToString(layout.toRoot(c.capture));
    }
    // The rounded frame in points asks for half a pixel past the monitor: it gets the monitor.
    const X11DesktopLayout rounded({X11Monitor{1, "M", QRect(0, 0, 1366, 768), true, QRect(0, 0, 911, 512), 1.5}});
    // 911 points at scale 1.5 are 1366.5 pixels, and the result is held to the monitor's 1366; the
    // height of 512 gives exactly 768.
    EXPECT_TRUE(rounded.toRoot(Rect(0, 0, 911, 512)).equalTo(Rect(0, 0, 1366, 768)));
}

} // namespace
} // namespace tavrinox
