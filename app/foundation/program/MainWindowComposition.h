#pragma once

// The main window joined to the program's state: the objects of AppState the window, its setup
// view and its pages use, handed over by reference.

#include "app/ui/mainwindow/MainWindowDependencies.h"

namespace tavrinox {

class AppState;

MainWindowDependencies mainWindowDependencies(AppState& state);
// The setup view's part.
OnboardingSources onboardingSources(AppState& state);

} // namespace tavrinox
