// The overlay Escape monitor against the session's X server, driven by xdotool.
#include <QProcess>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include "app/capture/overlay/OverlayEscapeKeyMonitor.h"
#include "platform/linux/X11GlobalHotkeyRegistrar.h"
#include "platform/linux/XcbReply.h"

namespace tavrinox {
namespace {

void sendKeys(const QString& keys)
{
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), keys}), 0) << keys.toStdString();
}

TEST(OverlayEscapeX11, EscapeReachesAnUnfocusedOverlayOnceAndStopsAfterStop)
{
    X11GlobalHotkeyRegistrar registrar;
    ASSERT_TRUE(registrar.isAvailable());
    OverlayEscapeKeyMonitor monitor(registrar);

    // Overlays bypass the window manager and never get keyboard focus.
    QWidget overlay(nullptr, Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint);
    overlay.setGeometry(0, 0, 400, 300);
    overlay.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&overlay));

    int escapes = 0;
    monitor.start([&] { ++escapes; });
    ASSERT_TRUE(monitor.hasHotkey());

    sendKeys(QStringLiteral("Escape"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return escapes >= 1; }, 3000));
    sendKeys(QStringLiteral("shift+Escape"));  // the grab is for Escape alone
    QTest::qWait(300);
    EXPECT_EQ(escapes, 1);

    monitor.stop();
    sendKeys(QStringLiteral("Escape"));
    QTest::qWait(300);
    EXPECT_EQ(escapes, 1);
}

TEST(OverlayEscapeX11, EscapeHeldByAnotherClientLeavesTheLocalPath)
{
    const XcbConnection other(xcb_connect(nullptr, nullptr));
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(other.get())).data->root;
    const XcbError error(xcb_request_check(
        other.get(), xcb_grab_key_checked(other.get(), 0, root, 0, 9, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)));
    ASSERT_FALSE(error);

    X11GlobalHotkeyRegistrar registrar;
    OverlayEscapeKeyMonitor monitor(registrar);
    monitor.start([] {});
    EXPECT_FALSE(monitor.hasHotkey());
    EXPECT_FALSE(monitor.hasEventHandler());
    EXPECT_TRUE(monitor.isStarted());
    EXPECT_EQ(registrar.registrationCount(), 0);
    monitor.stop();
}

} // namespace
} // namespace tavrinox
