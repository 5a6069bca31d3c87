#pragma once

// Builds the page of a sidebar section, anew each time the section is shown, and hands each page
// the settings and the parts of the program it drives.

#include "core/navigation/AppNavigation.h"

class QWidget;

namespace tavrinox {

class AppState;
class DesignedGeneralPage;
struct ExportPageLinks;

QWidget* makeDetailPage(AppNavigationSection section, AppState& state);

// The General page over the program's login item, taskbar entry and setup flow; it is drawn
// again when the login item changes elsewhere.
DesignedGeneralPage* makeGeneralPage(AppState& state, QWidget* parent = nullptr);

// What the Export page uses of the program's state.
ExportPageLinks exportPageLinks(AppState& state);

} // namespace tavrinox
