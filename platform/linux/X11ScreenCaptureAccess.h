#pragma once

// Screen access on Linux: an X server (also XWayland) lets any client read the screen, so
// access is granted exactly when the X display can be reached. There is no prompt to show.

#include "platform/ScreenCaptureAccess.h"

#include <QByteArray>

namespace tavrinox {

class X11ScreenCaptureAccess final : public ScreenCaptureAccess {
public:
    // No display name means $DISPLAY.
    explicit X11ScreenCaptureAccess(QByteArray displayName = {}) : displayName_(std::move(displayName)) {}

    ScreenCaptureAccessState preflight() const override;
    bool request() override { return preflight().granted; }

private:
    QByteArray displayName_;
};

} // namespace tavrinox
