#pragma once

// Builds the page of a sidebar section, anew each time the section is shown.

#include "core/navigation/AppNavigation.h"

class QWidget;

namespace tavrinox {

class AppState;

QWidget* makeDetailPage(AppNavigationSection section, AppState& state);

} // namespace tavrinox
