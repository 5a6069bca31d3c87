#pragma once

// The kind of desktop session the program runs in, as its environment names it. A Wayland
// session's X server (XWayland, where there is one) shows only the windows of X11 programs:
// the screen cannot be read through it, so captures need an X11 session.

#include <QString>

namespace tavrinox {

struct DesktopSession {
    QString sessionType;     // XDG_SESSION_TYPE
    QString waylandDisplay;  // WAYLAND_DISPLAY

    // The session this process runs in.
    static DesktopSession current();

    // XDG_SESSION_TYPE is "wayland" (in any case), or WAYLAND_DISPLAY is set.
    bool isWayland() const;
};

} // namespace tavrinox
