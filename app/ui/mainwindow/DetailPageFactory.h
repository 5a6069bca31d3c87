#pragma once

// Builds the page of a sidebar section, anew each time the section is shown, and hands each page
// the settings and the parts of the program it drives.

#include "core/navigation/AppNavigation.h"

class QWidget;

namespace tavrinox {

struct DetailPageDependencies;

// `dependencies` must outlive the page.
QWidget* makeDetailPage(AppNavigationSection section, const DetailPageDependencies& dependencies);

} // namespace tavrinox
