#pragma once

// The main window's pages joined to the program's state: what each page reads of it, the actions
// it starts there and the notices of its changes. The one place the pages meet AppState.

#include "app/color/DesignedColorPage.h"
#include "app/foundation/localization/InterfaceTexts.h"
#include "app/ui/dashboard/DesignedDashboardPage.h"
#include "app/foundation/shortcuts/ShortcutLinks.h"
#include "app/permissions/onboarding/OnboardingFlow.h"
#include "app/ui/settings/DesignedPermissionsPage.h"
#include "app/ui/settings/diagnostics/DesignedDebugPage.h"

namespace tavrinox {

class AppState;

// The texts in the program's language, replaced with it.
InterfaceTexts interfaceTexts(AppState& state);

// The program's capture shortcuts and their actions.
ShortcutLinks shortcutLinks(AppState& state);

OnboardingLinks onboardingLinks(AppState& state);
ColorPageLinks colorPageLinks(AppState& state);
DashboardPageLinks dashboardPageLinks(AppState& state);
DebugPageLinks debugPageLinks(AppState& state);
PermissionsPageLinks permissionsPageLinks(AppState& state);

} // namespace tavrinox
