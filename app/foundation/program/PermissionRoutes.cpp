/*
 * Installs the handler behind the Permissions page's notification settings button.
 */
#include "app/foundation/program/PermissionRoutes.h"

#include "app/permissions/SystemSettingsKit/SystemSettings.h"
#include "app/ui/settings/DesignedPermissionsPage.h"

namespace tavrinox {

void routePermissionSettings(const std::shared_ptr<SystemSettings>& settings)
{
    // The handler is set on the class, not on one page, so it holds the service weakly to avoid
    // keeping it alive.
    std::weak_ptr<SystemSettings> program = settings;
    DesignedPermissionsPage::setOpenNotificationSettingsHandler([program] {
        if (const std::shared_ptr<SystemSettings> running = program.lock()) {
            running->open(SystemSettingsDestination::notifications());
        }
    });
}

} // namespace tavrinox
