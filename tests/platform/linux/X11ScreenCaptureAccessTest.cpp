#include "platform/linux/X11ScreenCaptureAccess.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace tavrinox;

namespace {
const DesktopSession kX11Session{QStringLiteral("x11"), QString()};
const DesktopSession kWaylandSession{QStringLiteral("wayland"), QStringLiteral("wayland-0")};
} // namespace

TEST(X11ScreenCaptureAccess, AnUnreachableDisplayIsNotGrantedAndSaysWhy)
{
    X11ScreenCaptureAccess access(QByteArrayLiteral(":4242"), kX11Session);
    const ScreenCaptureAccessState state = access.preflight();
    EXPECT_FALSE(state.granted);
    EXPECT_EQ(state.reason, "Cannot connect to the X server at :4242.");
    EXPECT_FALSE(access.request());
}

// XWayland answers, but shows only the X11 programs' windows: a capture would be black or miss
// windows, so access is not granted whatever the display.
TEST(X11ScreenCaptureAccess, AWaylandSessionIsNeverGranted)
{
    for (const QByteArray& display : {QByteArray(), QByteArrayLiteral(":4242")}) {
        X11ScreenCaptureAccess access(display, kWaylandSession);
        const ScreenCaptureAccessState state = access.preflight();
        EXPECT_FALSE(state.granted);
        EXPECT_EQ(state.reason, "This is a Wayland session: its X server (XWayland) shows only X11 windows, so the "
                                "screen cannot be read.");
        EXPECT_FALSE(access.request());
    }
}
