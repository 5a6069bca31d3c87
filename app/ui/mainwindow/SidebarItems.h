#pragma once

// The sidebar's fixed vocabulary: each section's symbol and title key, each group's title key.

#include <QString>

#include "app/foundation/localization/AppStringKey.h"
#include "core/navigation/AppNavigation.h"

namespace tavrinox {

QString sectionSystemImage(AppNavigationSection section);
AppStringKey sectionTitleKey(AppNavigationSection section);
AppStringKey groupTitleKey(AppNavigationGroup group);

} // namespace tavrinox
