// The overlay Escape monitor against the session's X server, driven by xdotool.
#include <QProcess>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include "app/capture/overlay/OverlayEscapeKeyMonitor.h"
#include "app/foundation/hotkeys/HotkeyService.h"
#include "core/shortcuts/Shortcut.h"
#include "platform/linux/X11GlobalHotkeyRegistrar.h"
#include "platform/linux/XcbReply.h"
#include "tests/support/Eventually.h"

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

    // Hot keys on the same connection: X events arrive in order, so once a sentinel's press has
    // been handled every key sent before it has been seen. Two of them, each pressed once: the
    // hot keys take one press of an action per 0.25 s.
    HotkeyService sentinels(registrar);
    int sentinelsSeen = 0;
    sentinels.registerHotkey(QStringLiteral("first"), Shortcut::defaultWindowCapture, [&] { ++sentinelsSeen; });
    sentinels.registerHotkey(QStringLiteral("second"), Shortcut::defaultFullDisplayCapture, [&] { ++sentinelsSeen; });
    const auto pressSentinel = [&](const QString& keys) {
        const int before = sentinelsSeen;
        sendKeys(keys);
        return test::waitUntil([&] { return sentinelsSeen > before; });
    };

    int escapes = 0;
    monitor.start([&] { ++escapes; });
    ASSERT_TRUE(monitor.hasHotkey());

    sendKeys(QStringLiteral("Escape"));
    ASSERT_TRUE(test::waitUntil([&] { return escapes >= 1; }));
    sendKeys(QStringLiteral("shift+Escape"));  // the grab is for Escape alone
    ASSERT_TRUE(pressSentinel(QStringLiteral("ctrl+super+x")));
    EXPECT_EQ(escapes, 1);

    monitor.stop();
    sendKeys(QStringLiteral("Escape"));
    ASSERT_TRUE(pressSentinel(QStringLiteral("ctrl+super+c")));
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
