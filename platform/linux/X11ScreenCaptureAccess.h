#pragma once

// Screen access on Linux: an X server lets any client read the screen, so access is granted
// exactly when the X display can be reached, in an X11 session. A Wayland session is never
// granted: its X server (XWayland) shows only X11 windows, so a capture would be black or miss
// windows. There is no prompt to show.

#include "platform/ScreenCaptureAccess.h"
#include "platform/linux/DesktopSession.h"

#include <QByteArray>

namespace tavrinox {

class X11ScreenCaptureAccess final : public ScreenCaptureAccess {
public:
    // No display name means $DISPLAY.
    explicit X11ScreenCaptureAccess(QByteArray displayName = {}, DesktopSession session = DesktopSession::current())
        : displayName_(std::move(displayName)), session_(std::move(session))
    {
    }

    ScreenCaptureAccessState preflight() const override;
    bool request() override { return preflight().granted; }

private:
    QByteArray displayName_;
    DesktopSession session_;
};

} // namespace tavrinox
