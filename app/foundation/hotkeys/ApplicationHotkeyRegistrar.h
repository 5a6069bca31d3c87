#pragma once

#include "platform/GlobalHotkeyRegistrar.h"

namespace tavrinox {

// The process's one registrar for system-wide hot keys, shared by all hot-key owners so none of
// them can take over another's combination. The program's services install it at start-up;
// before that (and in tests that install none) it is a registrar that refuses every
// registration. GUI thread.
GlobalHotkeyRegistrar& applicationHotkeyRegistrar();
// Installs the registrar; none restores the refusing stand-in. The caller keeps ownership and
// clears it before destroying the registrar.
void setApplicationHotkeyRegistrar(GlobalHotkeyRegistrar* registrar);

} // namespace tavrinox
