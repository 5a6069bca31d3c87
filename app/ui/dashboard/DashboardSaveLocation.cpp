#include "app/ui/dashboard/DashboardSaveLocation.h"

#include <QDir>
#include <QFileInfo>

#include "app/foundation/state/AppState.h"
#include "app/output/CaptureStatusTexts.h"
#include "app/output/ExportPreferences.h"

namespace tavrinox {

DashboardSaveLocation dashboardSaveLocation(AppState& state)
{
    const AppServices& services = state.services();
    const UserFolders folders = services.userFolders ? *services.userFolders : UserFolders::current();
    const ExportSavePreset preset =
        exportSavePresetFromRawValue(
            services.userDefaults->stringForKey(ExportPreferenceKeys::savePreset).value_or(QString()))
            .value_or(ExportSavePreset::local);
    const QString folder =
        QDir::cleanPath(exportSavePresetDirectory(preset, state.saveDirectory(), isAppSandboxed(), folders));
    const QString name = QFileInfo(folder).fileName();
    return {folder, name.isEmpty() ? folder : name, abbreviatedPath(folder, QDir::cleanPath(folders.home))};
}

} // namespace tavrinox
