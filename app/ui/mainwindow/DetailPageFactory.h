#pragma once

// Builds the page of a sidebar section, anew each time the section is shown. Sections whose page
// is not part of this version get an honest placeholder; each later page replaces its entry.

#include "core/navigation/AppNavigation.h"

class QWidget;

namespace tavrinox {

class AppState;

QWidget* makeDetailPage(AppNavigationSection section, AppState& state);

} // namespace tavrinox
