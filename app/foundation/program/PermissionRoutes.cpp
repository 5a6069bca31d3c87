#include "app/foundation/program/PermissionRoutes.h"

#include "app/foundation/state/AppState.h"
#include "app/permissions/SystemSettingsKit/SystemSettings.h"
#include "app/ui/settings/DesignedPermissionsPage.h"

namespace tavrinox {

void routePermissionSettings(AppState& state)
{
    std::weak_ptr<SystemSettings> settings = state.systemSettings();
    DesignedPermissionsPage::setOpenNotificationSettingsHandler([settings] {
        if (const std::shared_ptr<SystemSettings> program = settings.lock()) {
            program->open(SystemSettingsDestination::notifications());
        }
    });
}

} // namespace tavrinox
