/*
 * Maps sections and groups to symbol names and title keys through plain switches that keep no
 * state. The switches have no default branch, so a compiler can warn when a new enumerator is left
 * out. The returns after them serve only values that no case names.
 */
#include "app/ui/mainwindow/SidebarItems.h"

namespace tavrinox {

QString sectionSystemImage(AppNavigationSection section)
{
    switch (section) {
    case AppNavigationSection::dashboard: return QStringLiteral("sparkles.rectangle.stack");
    case AppNavigationSection::general: return QStringLiteral("gearshape");
    case AppNavigationSection::capture: return QStringLiteral("camera.viewfinder");
    case AppNavigationSection::shortcuts: return QStringLiteral("keyboard");
    case AppNavigationSection::export_: return QStringLiteral("square.and.arrow.down");
    case AppNavigationSection::color: return QStringLiteral("eyedropper");
    case AppNavigationSection::permissions: return QStringLiteral("lock.shield");
    case AppNavigationSection::debug: return QStringLiteral("ladybug");
    case AppNavigationSection::about: return QStringLiteral("info.circle");
    }
    // An unlisted section gets an empty symbol name.
    return {};
}

// Returns a key and not a text, so the caller looks it up in the language of the moment and the
// same mapping serves a later change of language.
AppStringKey sectionTitleKey(AppNavigationSection section)
{
    switch (section) {
    case AppNavigationSection::dashboard: return AppStringKey::dashboard;
    case AppNavigationSection::general: return AppStringKey::general;
    case AppNavigationSection::capture: return AppStringKey::capture;
    case AppNavigationSection::shortcuts: return AppStringKey::shortcuts;
    case AppNavigationSection::export_: return AppStringKey::export_;
    // The one section whose key is named differently from the section itself.
    case AppNavigationSection::color: return AppStringKey::colorPicker;
    case AppNavigationSection::permissions: return AppStringKey::permissions;
    case AppNavigationSection::debug: return AppStringKey::debug;
    case AppNavigationSection::about: return AppStringKey::about;
    }
    return AppStringKey::dashboard;
}

AppStringKey groupTitleKey(AppNavigationGroup group)
{
    switch (group) {
    case AppNavigationGroup::overview: return AppStringKey::overview;
    case AppNavigationGroup::settings: return AppStringKey::settings;
    case AppNavigationGroup::system: return AppStringKey::system;
    // The same key as the about section's, so this group's heading and that row read alike.
    case AppNavigationGroup::about: return AppStringKey::about;
    }
    return AppStringKey::overview;
}

} // namespace tavrinox
