#include "app/permissions/AppPermissionError.h"

namespace tavrinox {

QString AppPermissionError::description(Code code)
{
    switch (code) {
    case Code::screenCaptureDenied:
        break;
    }
    return QStringLiteral("Screen Recording permission is required. Start Tavrinox in an X11 session (or one with "
                          "XWayland), then quit and reopen the app.");
}

} // namespace tavrinox
