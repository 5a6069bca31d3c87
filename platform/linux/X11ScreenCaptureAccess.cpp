/*
 * Answers whether the screen can be read by trying it: a Wayland session is refused before a
 * connection is attempted, otherwise the display is opened once and its error state decides.
 */
#include "platform/linux/X11ScreenCaptureAccess.h"

#include "platform/linux/XcbReply.h"

namespace tavrinox {

ScreenCaptureAccessState X11ScreenCaptureAccess::preflight() const
{
    if (session_.isWayland()) {
        return {false, QStringLiteral("This is a Wayland session: its X server (XWayland) shows only X11 windows, so the "
                                      "screen cannot be read.")};
    }
    const QByteArray display = displayName_.isEmpty() ? qgetenv("DISPLAY") : displayName_;
    if (display.isEmpty()) {
        return {false, QStringLiteral("No X display is set.")};
    }
    // xcb_connect never returns null; a failure shows only in the connection's error state.
    const XcbConnection connection(xcb_connect(display.constData(), nullptr));
    const bool reachable = xcb_connection_has_error(connection.get()) == 0;
    if (!reachable) {
        return {false, QStringLiteral("Cannot connect to the X server at %1.").arg(QString::fromLocal8Bit(display))};
    }
    return {true, {}};
}

} // namespace tavrinox
