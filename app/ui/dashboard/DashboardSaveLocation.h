#pragma once

// The folder captures actually go to: the save folder, or the Desktop or Downloads folder when
// the export settings choose one of those (and the process may use it).

#include <QString>

#include <optional>

#include "platform/UserFolders.h"

namespace tavrinox {

class AppSettings;

struct DashboardSaveLocation {
    QString folder;       // absolute path
    QString name;         // last path component ("/" for the root)
    QString displayPath;  // the home folder written "~"
};

// `saveDirectory`: the save folder in use; `folders` none: the user's folders read afresh.
DashboardSaveLocation dashboardSaveLocation(const AppSettings& settings, const QString& saveDirectory,
                                            const std::optional<UserFolders>& folders);

} // namespace tavrinox
