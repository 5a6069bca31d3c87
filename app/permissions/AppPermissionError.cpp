/*
 * Gives one fixed message for every code, and is static because the constructor calls it before
 * the object exists.
 */
#include "app/permissions/AppPermissionError.h"

namespace tavrinox {

QString AppPermissionError::description(Code code)
{
    switch (code) {
    case Code::screenCaptureDenied:
        break;
    }
    return QStringLiteral("Screen capture permission is required. Log in to an X11 session (not Wayland) and open "
                          "Tavrinox there.");
}

} // namespace tavrinox
