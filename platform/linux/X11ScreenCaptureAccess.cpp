#include "platform/linux/X11ScreenCaptureAccess.h"

#include "platform/linux/XcbReply.h"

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
    const XcbConnection connection(xcb_connect(display.constData(), nullptr));
    const bool reachable = xcb_connection_has_error(connection.get()) == 0;
    if (!reachable) {
        return {false, QStringLiteral("Cannot connect to the X server at %1.").arg(QString::fromLocal8Bit(display))};
    }
    return {true, {}};
}

} // namespace tavrinox
