#include "app/foundation/hotkeys/HotkeyError.h"

namespace tavrinox {

HotkeyError::HotkeyError(Code code, qint32 status) : code_(code), status_(status), what_(description().toStdString())
{
}

QString HotkeyError::description() const
{
    return QStringLiteral("Could not register shortcut (error %1). Try a different key combination.").arg(status_);
}

} // namespace tavrinox
