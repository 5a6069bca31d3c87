// The guidance follows the settings program's window through the window manager's lists: a
// plain X window of our own, with the settings program's WM_CLASS, stands in for it.
#include "app/permissions/PermissionFlow/FloatingDropPanel.h"
#include "app/permissions/PermissionFlow/PermissionFlowController.h"
#include "app/permissions/SystemSettingsKit/SettingsWindowTracker.h"
#include "platform/fake/FakeApplicationWorkspace.h"
#include "platform/fake/FakeProgramLauncher.h"
#include "platform/linux/X11ScreenCaptureProvider.h"
#include "platform/linux/XcbReply.h"
#include "tests/support/Eventually.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <cstring>

namespace tavrinox {
namespace {

using namespace std::chrono_literals;

// A top-level window on its own connection, so the toolkit knows nothing of it.
class FixtureSettingsWindow {
public:
    FixtureSettingsWindow(const QRect& geometry, const QByteArray& windowClass)
        : connection_(xcb_connect(nullptr, nullptr))
    {
        c_ = connection_.get();
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        window_ = xcb_generate_id(c_);
        const std::uint32_t values[] = {screen->white_pixel};
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, screen->root, std::int16_t(geometry.x()),
                          std::int16_t(geometry.y()), std::uint16_t(geometry.width()), std::uint16_t(geometry.height()),
                          0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL, values);
        // WM_CLASS is "instance\0class\0".
        QByteArray wmClass = windowClass.toLower() + '\0' + windowClass + '\0';
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                            std::uint32_t(wmClass.size()), wmClass.constData());
        const char title[] = "Settings stand-in";
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            std::uint32_t(std::strlen(title)), title);
        xcb_map_window(c_, window_);
        xcb_flush(c_);
    }

    void moveTo(int x, int y)
    {
        const std::uint32_t values[] = {std::uint32_t(x), std::uint32_t(y)};
        xcb_configure_window(c_, window_, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
        xcb_flush(c_);
    }

    void close()
    {
        xcb_destroy_window(c_, window_);
        xcb_flush(c_);
    }

private:
    XcbConnection connection_;
    xcb_connection_t* c_ = nullptr;
    xcb_window_t window_ = 0;
};

const QByteArray kSettingsClass = "Gnome-control-center";

TEST(SettingsWindowTrackerX11, FollowsTheSettingsWindowAsItMovesAndCloses)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    auto provider = std::make_shared<X11ScreenCaptureProvider>();
    SettingsWindowTracker tracker(provider, QString::fromLatin1(kSettingsClass));
    QList<Rect> frames;
    int ended = 0;
    tracker.onFrameChange = [&](const Rect& frame) { frames.append(frame); };
    tracker.onTrackingEnded = [&] { ++ended; };
    tracker.start();

    FixtureSettingsWindow small(QRect(50, 60, 300, 200), kSettingsClass);  // too small to count
    FixtureSettingsWindow window(QRect(200, 150, 800, 500), kSettingsClass);
    ASSERT_TRUE(test::waitUntil([&] { return tracker.currentFrame().has_value(); }, 5s, "the settings window"));
    const Rect first = *tracker.currentFrame();
    EXPECT_GE(first.width(), 800);
    EXPECT_GE(first.height(), 500);

    // The window manager may still place the window after it first maps: move it to a known
    // place; the frame includes the manager's decorations around the client, and lies 3 points
    // lower than the window list says.
    window.moveTo(420, 260);
    const auto atMovedPlace = [&] {
        const std::optional<Rect>& frame = tracker.currentFrame();
        return frame && frame->minX() >= 400 && frame->minX() <= 420 && frame->minY() >= 203 && frame->minY() <= 263;
    };
    ASSERT_TRUE(test::waitUntil(atMovedPlace, 5s, "the move"));
    EXPECT_EQ(tracker.currentFrame()->width(), first.width());
    EXPECT_EQ(frames.last(), *tracker.currentFrame());
    for (qsizetype i = 1; i < frames.size(); ++i) {
        EXPECT_FALSE(frames[i] == frames[i - 1]) << "a frame reported twice";
    }

    window.close();
    small.close();
    ASSERT_TRUE(test::waitUntil([&] { return ended > 0; }, 5s, "the end of tracking"));
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(tracker.isRunning());
    EXPECT_FALSE(tracker.currentFrame().has_value());
}

TEST(SettingsWindowTrackerX11, DropPanelFollowsTheSettingsWindow)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    auto provider = std::make_shared<X11ScreenCaptureProvider>();
    auto launcher = std::make_shared<FakeProgramLauncher>();
    FakeApplicationWorkspace workspace;
    PermissionFlowEnvironment environment;
    environment.settings = std::make_shared<SystemSettings>(
        SystemSettings::Environment{launcher, &workspace, provider, QStringLiteral("GNOME"), {}});
    environment.workspace = &workspace;
    environment.windows = provider;
    PermissionFlowController controller({}, environment);

    FixtureSettingsWindow window(QRect(100, 100, 900, 520), kSettingsClass);
    controller.open(PermissionFlowPane::accessibility, {}, Rect{60, 900, 32, 32});
    ASSERT_NE(controller.panel(), nullptr);
    const auto placed = [&] {
        const std::optional<Rect>& settings = controller.tracker().currentFrame();
        if (!settings || !controller.panel() || controller.panel()->isAnimatingLaunch()) {
            return false;
        }
        const Rect t = controller.panel()->targetFrame(*settings);
        return controller.panel()->geometry().topLeft() == QPoint(int(t.minX()), int(t.minY()));
    };
    ASSERT_TRUE(test::waitUntil(placed, 5s, "the panel below the settings window"));
    const Rect settings = *controller.tracker().currentFrame();
    EXPECT_EQ(controller.panel()->geometry().y(), int(settings.maxY()));
    EXPECT_TRUE(controller.panel()->isVisible());

    const Rect before = settings;
    window.moveTo(300, 160);
    ASSERT_TRUE(test::waitUntil([&] {
        return controller.tracker().currentFrame() && !(*controller.tracker().currentFrame() == before) && placed();
    }, 5s, "the panel after the move"));

    window.close();
    ASSERT_TRUE(test::waitUntil([&] { return controller.panel() == nullptr; }, 5s, "the end of the guidance"));
    EXPECT_EQ(PermissionFlowController::activeController(), nullptr);
}

} // namespace
} // namespace tavrinox
