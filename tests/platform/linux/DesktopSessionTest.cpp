/*
 * Judges whether a session is Wayland, first from given strings and then from the process
 * environment. A session type of wayland, whatever its case or surrounding white space, is enough,
 * and so is a display name that is not blank.
 */
#include "platform/linux/DesktopSession.h"
#include "platform/linux/X11ScreenCaptureAccess.h"

#include <gtest/gtest.h>

using namespace tavrinox;

TEST(DesktopSession, WaylandByItsTypeOrItsDisplay)
{
    struct Case {
        const char* sessionType;
        const char* waylandDisplay;
        bool wayland;
    };
    const Case cases[] = {
        {"x11", "", false},
        {"", "", false},
        {"tty", "", false},
        {"wayland", "", true},
        {"Wayland", "", true},
        {" wayland\n", "", true},
        {"", "wayland-0", true},
        {"x11", "wayland-1", true},
        {"x11", " ", false},
    };
    for (const Case& c : cases) {
        const DesktopSession session{QString::fromLatin1(c.sessionType), QString::fromLatin1(c.waylandDisplay)};
        EXPECT_EQ(session.isWayland(), c.wayland) << '"' << c.sessionType << "\" / \"" << c.waylandDisplay << '"';
    }
}

TEST(DesktopSession, ReadsTheProcessEnvironment)
{
    const QByteArray type = qgetenv("XDG_SESSION_TYPE");
    const QByteArray display = qgetenv("WAYLAND_DISPLAY");
    qputenv("XDG_SESSION_TYPE", "wayland");
    // Cleared so that a display inherited from the desktop running the test cannot turn the x11
    // check below into Wayland.
    qunsetenv("WAYLAND_DISPLAY");
    EXPECT_TRUE(DesktopSession::current().isWayland());
    qputenv("XDG_SESSION_TYPE", "x11");
    EXPECT_FALSE(DesktopSession::current().isWayland());
    qputenv("WAYLAND_DISPLAY", "wayland-0");
    EXPECT_TRUE(DesktopSession::current().isWayland());
    // Writing back a null array leaves the variable set but empty, so one that was unset at the
    // start is removed again afterwards.
    qputenv("XDG_SESSION_TYPE", type);
    qputenv("WAYLAND_DISPLAY", display);
    if (type.isNull()) {
        qunsetenv("XDG_SESSION_TYPE");
    }
    if (display.isNull()) {
        qunsetenv("WAYLAND_DISPLAY");
    }
}
