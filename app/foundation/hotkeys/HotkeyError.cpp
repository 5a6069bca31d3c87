/*
 * Puts the status number into the message at construction and keeps it for status().
 */
#include "app/foundation/hotkeys/HotkeyError.h"

namespace tavrinox {

HotkeyError::HotkeyError(Code code, qint32 status)
    : TypedError(code, QStringLiteral("Could not register shortcut (error %1). Try a different key combination.").arg(status)),
      status_(status)
{
}

} // namespace tavrinox
