#include "platform/linux/X11ScreenCaptureAccess.h"

#include <xcb/xcb.h>

namespace tavrinox {

ScreenCaptureAccessState X11ScreenCaptureAccess::preflight() const
{
    const QByteArray display = displayName_.isEmpty() ? qgetenv("DISPLAY") : displayName_;
    if (display.isEmpty()) {
        if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
            return {false, QStringLiteral("This Wayland session offers no X server (XWayland) to read the screen from.")};
        }
        return {false, QStringLiteral("No X display is set.")};
    }
    xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
    const bool reachable = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    if (!reachable) {
        return {false, QStringLiteral("Cannot connect to the X server at %1.").arg(QString::fromLocal8Bit(display))};
    }
    return {true, {}};
}

} // namespace tavrinox
