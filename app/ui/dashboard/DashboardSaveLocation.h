#pragma once

// The folder captures actually go to: the save folder, or the Desktop or Downloads folder when
// the export settings choose one of those (and the process may use it).

#include <QString>

namespace tavrinox {

class AppState;

struct DashboardSaveLocation {
    QString folder;       // absolute path
    QString name;         // last path component ("/" for the root)
    QString displayPath;  // the home folder written "~"
};

DashboardSaveLocation dashboardSaveLocation(AppState& state);

} // namespace tavrinox
