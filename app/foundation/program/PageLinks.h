#pragma once

// The main window's pages joined to the program's state: what each page reads of it, the actions
// it starts there and the notices of its changes. The one place the pages meet AppState.

#include "app/ui/settings/diagnostics/DesignedDebugPage.h"

namespace tavrinox {

class AppState;

DebugPageLinks debugPageLinks(AppState& state);

} // namespace tavrinox
