#include "app/foundation/hotkeys/ApplicationHotkeyRegistrar.h"

#include <QCoreApplication>
#include <QPointer>

#include "platform/linux/X11GlobalHotkeyRegistrar.h"

namespace tavrinox {

GlobalHotkeyRegistrar& applicationHotkeyRegistrar()
{
    static QPointer<X11GlobalHotkeyRegistrar> registrar;
    if (!registrar) {
        registrar = new X11GlobalHotkeyRegistrar({}, QCoreApplication::instance());
    }
    return *registrar;
}

} // namespace tavrinox
