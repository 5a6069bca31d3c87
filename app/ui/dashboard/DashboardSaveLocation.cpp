/*
 * Works out the folder captures go to, with a short name and a path to show for it.
 */
#include "app/ui/dashboard/DashboardSaveLocation.h"

#include <QDir>
#include <QFileInfo>

#include "app/output/CaptureStatusTexts.h"
#include "app/output/ExportPreferences.h"
#include "app/settings/AppSettings.h"

namespace tavrinox {

DashboardSaveLocation dashboardSaveLocation(const AppSettings& settings, const QString& saveDirectory,
                                            const std::optional<UserFolders>& userFolders)
{
    const UserFolders folders = userFolders ? *userFolders : UserFolders::current();
    // Folder and home are both cleaned, so a trailing slash in one cannot upset their comparison.
    const QString folder =
        QDir::cleanPath(exportSavePresetDirectory(settings.savePreset(), saveDirectory, isAppSandboxed(), folders));
    const QString name = QFileInfo(folder).fileName();
    // The root has no last component, so its whole path serves as the name.
    return {folder, name.isEmpty() ? folder : name, abbreviatedPath(folder, QDir::cleanPath(folders.home))};
}

} // namespace tavrinox
