#pragma once

// The sidebar's fixed vocabulary: each section's symbol and title key, each group's title key,
// and which section a stored selection shows.

#include <QString>

#include "app/foundation/localization/AppStringKey.h"
#include "core/navigation/AppNavigation.h"

namespace tavrinox {

QString sectionSystemImage(AppNavigationSection section);
AppStringKey sectionTitleKey(AppNavigationSection section);
AppStringKey groupTitleKey(AppNavigationGroup group);

// The section of an exact raw value; anything else (another letter case, a group's name, the
// empty string) shows the dashboard.
AppNavigationSection shownSection(const QString& storedSectionID);

} // namespace tavrinox
