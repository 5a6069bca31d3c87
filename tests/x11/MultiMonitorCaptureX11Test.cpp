// Real captures on three monitors carved out of one 3840x2160 screen: the primary at
// +1920+1080, one above it at +1920+0 and one to its left at +0+1080.
#include "app/capture/FrozenScreenCaptureService.h"
#include "app/capture/ScreenCaptureKitService.h"
#include "platform/linux/X11ScreenCaptureProvider.h"
#include "tests/support/AwaitTask.h"
#include "tests/support/QtPrinters.h"
#include "tests/x11/X11CaptureSupport.h"

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <gtest/gtest.h>

namespace tavrinox {
namespace {

// Checks screen capture on a three-monitor desktop by holding captured images against the root
// window's own pixels. Three coordinate systems meet here: root pixels from the top-left of the X
// screen, capture coordinates with x shifted by the primary's left edge, and window-system
// coordinates whose y grows upwards from the primary's bottom edge. The fixture puts coloured
// windows on the monitors, then the tests go from layout to regions, frozen images and a vanished
// monitor. The last one changes the X server's monitor list and must restore it, as the fixture
// refuses to run with fewer than three screens.
const QRect kPrimary(1920, 1080, 1920, 1080), kAbove(1920, 0, 1920, 1080), kLeft(0, 1080, 1920, 1080);

class MultiMonitorCaptureX11 : public ::testing::Test {
protected:
    // The assertions are fatal, so googletest skips the test body when the platform, the monitors
    // or a window are not as needed.
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
        ASSERT_EQ(QGuiApplication::screens().size(), 3) << "needs the three-monitor session";
        ASSERT_TRUE(test::showAt(onPrimary, QRect(2100, 1300, 300, 200)));
        // Rows 900 to 1199 cross the border at 1080: 180 rows lie above and 120 on the primary,
        // which gives the cross-monitor captures below something to show.
        ASSERT_TRUE(test::showAt(onAbove, QRect(2000, 900, 300, 300)));  // crosses into the primary
        ASSERT_TRUE(test::showAt(onLeft, QRect(100, 1200, 300, 200)));
    }

    // Shared with the service, so the tests can ask the very provider that the captures go
    // through. It must stay declared before service, which is initialised from it.
    std::shared_ptr<X11ScreenCaptureProvider> provider = std::make_shared<X11ScreenCaptureProvider>();
    ScreenCaptureKitService service{provider};
    // Each monitor's window has its own base colour, so a crop taken from the wrong monitor shows
    // up as differing pixels.
    test::PatternWindow onPrimary{QColor(220, 30, 30)};
    test::PatternWindow onAbove{QColor(30, 200, 30)};
    test::PatternWindow onLeft{QColor(30, 30, 220)};
};

TEST_F(MultiMonitorCaptureX11, LayoutAgreesWithTheToolkit)
{
    const X11DesktopLayout layout = provider->desktopLayout();
    ASSERT_NE(layout.primary(), nullptr);
    EXPECT_EQ(layout.primary()->geometry, kPrimary);
    EXPECT_EQ(layout.primary()->name, QGuiApplication::primaryScreen()->name());
    // Goes from Qt's screen to the provider's display ID and from there to a monitor, so a
    // mixed-up ID fails on the geometry even when the set of monitors is right.
    for (QScreen* screen : QGuiApplication::screens()) {
        const auto id = provider->displayID(*screen);
        ASSERT_TRUE(id) << screen->name().toStdString();
        ASSERT_NE(layout.monitor(*id), nullptr);
        EXPECT_EQ(layout.monitor(*id)->geometry, screen->geometry());
    }

    const ShareableContent content = provider->shareableContent();
    ASSERT_EQ(content.displays.size(), 3);
    EXPECT_TRUE(content.displays[0].frame.equalTo(Rect(0, 1080, 1920, 1080)));  // the primary first
    // Only the primary's place in the list is fixed. The other two frames are collected and looked
    // up, so their order is free.
    QList<Rect> frames;
    for (const CaptureDisplay& d : content.displays) {
        frames.append(d.frame);
    }
    EXPECT_TRUE(frames.contains(Rect(0, 0, 1920, 1080)));
    EXPECT_TRUE(frames.contains(Rect(-1920, 1080, 1920, 1080)));

    const QList<WindowSystemScreen> screens = provider->screens();
    ASSERT_EQ(screens.size(), 3);
    // In window-system coordinates the primary sits at the origin. The left monitor starts at x
    // -1920 and the one above ends at y 2160, hence the union below.
    EXPECT_TRUE(screens[0].frame.equalTo(Rect(0, 0, 1920, 1080)));
    EXPECT_TRUE(desktopUnionFrame(screens).equalTo(Rect(-1920, 0, 3840, 2160)));
}

TEST_F(MultiMonitorCaptureX11, RegionsOnEveryMonitorMatchTheScreen)
{
    // Read once before the captures and used as the reference for them all, so nothing on the
    // screen may change during this test.
    const QImage root = test::readRootPixels();
    ASSERT_EQ(root.size(), QSize(3840, 2160));
    struct Case {
        const char* name;
        QRect rootRect;
    } cases[] = {
        {"primary", QRect(2090, 1290, 320, 220)},
        {"above", QRect(1990, 90, 320, 220)},
        {"left", QRect(90, 1190, 320, 220)},
    };
    for (const auto& c : cases) {
        // Capture coordinates: x from the primary's left edge, y from the top of the desktop.
        const Rect rect(c.rootRect.x() - 1920, c.rootRect.y(), c.rootRect.width(), c.rootRect.height());
        // Both capture paths must give the same pixels. For the left case, root (90, 1190) becomes
        // capture (-1830, 1190), a negative x that both have to accept.
        const QImage viaDisplay = service.captureRegionSync(rect, {}, false, std::nullopt);
        const QImage viaScreenshot = service.captureConfiguredScreenshotSync(rect, false, std::nullopt, std::nullopt);
        EXPECT_EQ(test::differingPixels(viaDisplay, root.copy(c.rootRect)), 0) << c.name;
        EXPECT_EQ(test::differingPixels(viaScreenshot, root.copy(c.rootRect)), 0) << c.name;
    }
    // Across the above monitor and the primary: the display capture keeps the larger part.
    const QImage across = service.captureRegionSync(Rect(80, 1000, 100, 200), {}, false, std::nullopt);
    // Capture x 80 is root x 2000. Rows 1000 to 1079 are above and 1080 to 1199 on the primary, so
    // 120 of the 200 rows are kept.
    EXPECT_EQ(test::differingPixels(across, root.copy(QRect(2000, 1080, 100, 120))), 0);
    // The same rectangle through this call keeps all 200 rows, across the border between the
    // monitors.
    const QImage whole = service.captureImageInRectSync(Rect(80, 1000, 100, 200));
    EXPECT_EQ(test::differingPixels(whole, root.copy(QRect(2000, 1000, 100, 200))), 0);
}

TEST_F(MultiMonitorCaptureX11, FreezesEveryMonitorAndCropsBySelection)
{
    FrozenScreenCaptureService frozen(service, [] { return false; });
    const FrozenScreenCapture capture = test::awaitTask(frozen.freezeDesktop());
    const QImage root = test::readRootPixels();
    ASSERT_EQ(capture.snapshots.size(), 3);
    // Kept in a local: monitor() points into the layout, which must outlive the pointer.
    const X11DesktopLayout layout = provider->desktopLayout();
    for (const FrozenScreenSnapshot& s : capture.snapshots) {
        const X11Monitor* m = layout.monitor(s.displayID);
        ASSERT_NE(m, nullptr);
        // One image pixel per root pixel: a scaled snapshot would fail here before the comparison.
        EXPECT_EQ(s.image.size(), m->geometry.size());
        EXPECT_EQ(test::differingPixels(s.image, root.copy(m->geometry)), 0) << m->name.toStdString();
    }
    const Rect desktop = desktopUnionFrame(provider->screens());
    // Root y 1000..1200 at x 2000..2100, in window-system coordinates: 80 rows above, 120 on the primary.
    const QImage crop = capture.croppedImage(Rect(80, 960, 100, 200), desktop);
    // The crop's y counts from the bottom: 2160 - 960 - 200 gives root y 1000 as its top row, and
    // the primary's part starts at 1080.
    EXPECT_EQ(test::differingPixels(crop, root.copy(QRect(2000, 1080, 100, 120))), 0);
    // 150 rows above, 50 on the primary: the monitor above wins.
    const QImage upper = capture.croppedImage(Rect(80, 1030, 100, 200), desktop);
    EXPECT_EQ(test::differingPixels(upper, root.copy(QRect(2000, 930, 100, 150))), 0);
    // On the left monitor only.
    const QImage left = capture.croppedImage(Rect(-1800, 760, 200, 100), desktop);
    // x -1800 is root x 120, and 2160 - 760 - 100 gives root y 1300.
    EXPECT_EQ(test::differingPixels(left, root.copy(QRect(120, 1300, 200, 100))), 0);
}

TEST_F(MultiMonitorCaptureX11, DisplayUnpluggedBetweenListingAndCapture)
{
    // Listed while the monitor still exists. The pointer taken from it below stays valid because
    // content lives to the end of the test.
    const ShareableContent content = provider->shareableContent();
    const CaptureDisplay* left = nullptr;
    for (const CaptureDisplay& d : content.displays) {
        if (d.frame.equalTo(Rect(-1920, 1080, 1920, 1080))) left = &d;
    }
    ASSERT_NE(left, nullptr);
    const X11DesktopLayout layout = provider->desktopLayout();
    // Read before the removal, since the name is needed both to delete the monitor and to put it
    // back.
    const QString name = layout.monitor(left->displayID)->name;
    ASSERT_EQ(QProcess::execute("xrandr", {"--delmonitor", name}), 0);
    // A fresh layout is fetched on each poll, because the removal may reach the provider only
    // after xrandr has exited.
    ASSERT_TRUE(test::waitUntil([&] {
        const X11DesktopLayout now = provider->desktopLayout();
        return now.monitor(left->displayID) == nullptr;
    }));
    try {
        provider->captureDisplay(*left, Rect(0, 0, 100, 100), QSize(100, 100), {}, false);
        // Records the failure without leaving the test, so the monitor is still put back below. A
        // fatal assertion would return first.
        ADD_FAILURE() << "captured a display that is gone";
    } catch (const ScreenCapturePlatformError& e) {
        EXPECT_EQ(e.localizedDescription(), "The display is no longer connected.");
    }
    try {
        // No stale display is passed this time: the service has to find one for the rectangle
        // itself, and the area at root (20, 1100) no longer belongs to a monitor.
        service.captureRegionSync(Rect(-1900, 1100, 100, 100), {}, false, std::nullopt);
        ADD_FAILURE() << "captured a display that is gone";
    } catch (const ScreenCaptureKitCaptureError& e) {
        EXPECT_EQ(e.code(), ScreenCaptureKitCaptureError::Code::displayNotFound);
    }
    // Same pixel size and offset as before, under the old name. This is not a fatal check, so the
    // wait below runs either way.
    EXPECT_EQ(QProcess::execute("xrandr", {"--setmonitor", name, "1920/508x1080/285+0+1080", "none"}), 0);
    // The next tests need the three monitors, as the toolkit sees them too.
    EXPECT_TRUE(test::waitUntil([&] {
        // The provider and Qt learn of the change separately, so both have to report three.
        return provider->desktopLayout().monitors().size() == 3 && QGuiApplication::screens().size() == 3;
    }));
}

} // namespace
} // namespace tavrinox
