/*
 * Keeps the selected section as text in the user defaults and holds no copy of its own. Reads and
 * writes go to that store, and selectionChanged is emitted when the store reports a change of this
 * key, not by the setters.
 */
#include "app/ui/mainwindow/NavigationSelection.h"

#include "app/ui/mainwindow/SidebarItems.h"
#include "platform/UserDefaults.h"

namespace tavrinox {

NavigationSelection::NavigationSelection(UserDefaults& defaults, QObject* parent)
    : QObject(parent), defaults_(defaults)
{
    observation_ = defaults_.observe([this](const QString& key) {
        if (key == QLatin1String(kSelectedNavigationSectionKey)) {
            emit selectionChanged();
        }
    });
}

QString NavigationSelection::selectedSectionID() const
{
    return defaults_.stringForKey(QLatin1String(kSelectedNavigationSectionKey))
        .value_or(rawValue(AppNavigationSection::dashboard));
}

AppNavigationSection NavigationSelection::shownSection() const { return tavrinox::shownSection(selectedSectionID()); }

void NavigationSelection::selectSection(AppNavigationSection section) { selectSectionID(rawValue(section)); }

void NavigationSelection::selectSectionID(const QString& sectionID)
{
    // An unchanged id is not written. With nothing stored the current id reads as the dashboard's,
    // so selecting the dashboard then leaves the store empty.
    if (selectedSectionID() != sectionID) {
        defaults_.setString(QLatin1String(kSelectedNavigationSectionKey), sectionID);
    }
}

} // namespace tavrinox
