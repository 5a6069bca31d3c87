#include "platform/linux/DesktopSession.h"

#include <QtGlobal>

namespace tavrinox {

DesktopSession DesktopSession::current()
{
    return DesktopSession{qEnvironmentVariable("XDG_SESSION_TYPE"), qEnvironmentVariable("WAYLAND_DISPLAY")};
}

bool DesktopSession::isWayland() const
{
    // Either one is enough: a compositor started by hand sets only WAYLAND_DISPLAY.
    return sessionType.trimmed().compare(QLatin1String("wayland"), Qt::CaseInsensitive) == 0
        || !waylandDisplay.trimmed().isEmpty();
}

} // namespace tavrinox
