#pragma once

// The main window's selected section, kept as text in the user's settings. Any part of the
// program selects a section by writing that setting; the window follows at once. The stored
// text is never parsed back or rewritten here.

#include <QObject>
#include <QString>

#include "core/navigation/AppNavigation.h"

namespace tavrinox {

class AppSettings;

// The section of an exact raw value; anything else (another letter case, a group's name, the
// empty string) shows the dashboard.
AppNavigationSection shownSection(const QString& storedSectionID);

class NavigationSelection : public QObject {
    Q_OBJECT
public:
    // `settings` must outlive the selection.
    explicit NavigationSelection(AppSettings& settings, QObject* parent = nullptr);

    // The stored text as it is; "dashboard" when nothing is stored.
    QString selectedSectionID() const;
    AppNavigationSection shownSection() const;
    // Writes the section's raw value unless that exact text is stored already.
    void selectSection(AppNavigationSection section);
    // The same for a raw value another part asks for.
    void selectSectionID(const QString& sectionID);

signals:
    void selectionChanged();

private:
    AppSettings& settings_;
};

} // namespace tavrinox
