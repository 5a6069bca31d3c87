/*
 * Keeps a plain pointer to the installed registrar and, while it is null, hands out a static
 * refusing one created on first need.
 */
#include "app/foundation/hotkeys/ApplicationHotkeyRegistrar.h"

#include "platform/NullServices.h"

namespace tavrinox {

namespace {
GlobalHotkeyRegistrar* installed = nullptr;
}

GlobalHotkeyRegistrar& applicationHotkeyRegistrar()
{
    if (installed) {
        return *installed;
    }
    static NullGlobalHotkeyRegistrar refusing;
    return refusing;
}

void setApplicationHotkeyRegistrar(GlobalHotkeyRegistrar* registrar)
{
    installed = registrar;
}

} // namespace tavrinox
