/*
 * Checks one monitor layout in three coordinate systems and the lookup of its monitors. Each
 * rectangle is converted from root to capture and window-system coordinates, and from capture back
 * to root. The frozen screen's own flip must then agree with the layout, since both describe the
 * same pixels.
 */
#include "app/capture/FrozenScreenCapture.h"
#include "platform/linux/X11DesktopLayout.h"

#include <gtest/gtest.h>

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
    // With no monitor marked, the first one listed serves as primary.
    EXPECT_EQ(layout.primary()->id, 10u);
    EXPECT_EQ(layout.primaryFirst().first().id, 10u);

    // In the last case x counts from the primary's left edge: 2000 - 1920 = 80. Capture y counts
    // down from the top of the desktop and stays 1000. Window-system y counts up from the
    // primary's bottom edge at 2160: 2160 - (1000 + 200) = 960.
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
    // The union reaches from 0 to 2160 in height, so the flip gives 2160 - (960 + 200) = 1000 for
    // the last case.
    const Rect desktop = desktopUnionFrame(screens);
    for (const auto& c : cases) {
        EXPECT_TRUE(layout.toCapture(c.root).equalTo(c.capture));
        EXPECT_TRUE(layout.toRoot(c.capture).equalTo(Rect(c.root.x(), c.root.y(), c.root.width(), c.root.height())));
        EXPECT_TRUE(layout.toWindowSystem(c.root).equalTo(c.windowSystem));
        // The frozen screen's flip of a window-system frame lands on the same capture rectangle.
        EXPECT_TRUE(captureFrameForScreen(c.windowSystem, desktop).equalTo(c.capture));
    }
}

TEST(X11DesktopLayout, MarkedPrimaryWinsAndLookups)
{
    // The marked monitor comes second in the list, so taking the first would fail here.
    const X11DesktopLayout layout({
        X11Monitor{1, "A", QRect(0, 0, 100, 100), false},
        X11Monitor{2, "B", QRect(100, 0, 100, 100), true},
    });
    EXPECT_EQ(layout.primary()->id, 2u);
    EXPECT_EQ(layout.primaryFirst().first().id, 2u);
    EXPECT_TRUE(layout.toCapture(QRect(0, 0, 100, 100)).equalTo(Rect(-100, 0, 100, 100)));
    EXPECT_EQ(layout.monitor(1)->name, "A");
    // An unknown id gives null, as does the primary of an empty layout.
    EXPECT_EQ(layout.monitor(3), nullptr);
    const X11DesktopLayout empty;
    EXPECT_EQ(empty.primary(), nullptr);
}

} // namespace
} // namespace tavrinox
