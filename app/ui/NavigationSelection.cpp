/*
 * Maps between the stored section text and the section on show, with AppSettings holding the only
 * copy: reads go to it, writes go through it, and its change signal is passed on.
 */
#include "app/ui/NavigationSelection.h"

#include "app/settings/AppSettings.h"

namespace tavrinox {

AppNavigationSection shownSection(const QString& storedSectionID)
{
    return appNavigationSectionFromRawValue(storedSectionID).value_or(AppNavigationSection::dashboard);
}

NavigationSelection::NavigationSelection(AppSettings& settings, QObject* parent) : QObject(parent), settings_(settings)
{
    connect(&settings_, &AppSettings::selectedNavigationSectionChanged, this, &NavigationSelection::selectionChanged);
}

QString NavigationSelection::selectedSectionID() const
{
    return settings_.selectedNavigationSection().value_or(rawValue(AppNavigationSection::dashboard));
}

// The qualifier is needed: the member's name hides the free function.
AppNavigationSection NavigationSelection::shownSection() const { return tavrinox::shownSection(selectedSectionID()); }

void NavigationSelection::selectSection(AppNavigationSection section) { selectSectionID(rawValue(section)); }

void NavigationSelection::selectSectionID(const QString& sectionID)
{
    // With nothing stored the ID counts as "dashboard", so selecting the dashboard then writes
    // nothing.
    if (selectedSectionID() != sectionID) {
        settings_.setSelectedNavigationSection(sectionID);
    }
}

} // namespace tavrinox
