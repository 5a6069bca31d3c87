#pragma once

#include "platform/GlobalHotkeyRegistrar.h"

namespace tavrinox {

// The process's one registrar for system-wide hot keys (the X server of the session), created
// on first use on the GUI thread and kept until the application object is destroyed. All hot-key
// owners of the process share it, so none of them can take over another's combination.
GlobalHotkeyRegistrar& applicationHotkeyRegistrar();

} // namespace tavrinox
