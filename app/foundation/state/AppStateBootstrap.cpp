// The one-time start-up work of AppState.

#include "app/foundation/state/AppState.h"

#include "app/capture/FrontmostApplicationRestorer.h"
#include "app/output/ImageExportService.h"

namespace tavrinox {

void AppState::bootstrap()
{
    if (didBootstrap_) {
        return;
    }
    didBootstrap_ = true;
    log(DebugLogLevel::info, QStringLiteral("App bootstrap"), permissionSnapshot().logMetadata());

    // Old preview files go on the thread pool; a folder that cannot be read changes nothing.
    exportService_->pruneExpiredPreviews();
    if (frontmostApplicationRestorer_) {
        frontmostApplicationRestorer_->start();
    }
    refreshLaunchAtLoginState();
    refreshShortcutReports();
    registerHotkeys();
    refreshPermissionSnapshot();
    refreshNotificationAuthorizationStatus();
    updateOnboardingPermissionStep();
}

} // namespace tavrinox
