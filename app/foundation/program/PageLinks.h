#pragma once

// The main window's pages joined to the program's state: what each page reads of it, the actions
// it starts there and the notices of its changes. The one place the pages meet AppState.

#include "app/ui/mainwindow/MainWindowDependencies.h"

namespace tavrinox {

class AppState;

// The texts in the program's language, replaced with it.
InterfaceTexts interfaceTexts(AppState& state);

// Everything the main window and its pages use, over `state`.
MainWindowDependencies mainWindowDependencies(AppState& state);

OnboardingLinks onboardingLinks(AppState& state);
GeneralPageLinks generalPageLinks(AppState& state);
PermissionsPageLinks permissionsPageLinks(AppState& state);

} // namespace tavrinox
