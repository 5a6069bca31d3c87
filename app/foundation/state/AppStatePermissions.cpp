// Permission probe, snapshot and notification authorisation of AppState, over the permission
// status controller.

#include "app/foundation/state/AppState.h"

#include "app/permissions/PermissionFlow/PermissionStatusProviders.h"
#include "app/permissions/SystemSettingsKit/SystemSettings.h"

#include <QGuiApplication>
#include <QScreen>

namespace tavrinox {

// Builds the guidance for granting permissions out of the services at hand, keeping the result in
// permissionWorkflow_. The guide members below test that pointer, while the probe, snapshot and
// notification members go to permissionStatusController_ and don't need the guidance.
void AppState::setUpPermissionGuidance()
{
    if (services_.privacyAccessProbe) {
        setPrivacyAccessProbe(services_.privacyAccessProbe);
    }
    // Without a launcher no workflow is built, and the guide members then do nothing. The probe is
    // set before this test so that it works either way.
    if (!services_.programLauncher) {
        return;
    }
    systemSettings_ = std::make_shared<SystemSettings>(SystemSettings::sessionEnvironment(
        services_.programLauncher, services_.applicationWorkspace.get(), services_.screenCaptureProvider));
    PermissionFlowEnvironment environment;
    environment.settings = systemSettings_;
    environment.workspace = services_.applicationWorkspace.get();
    environment.windows = services_.screenCaptureProvider;
    environment.screenCaptureAccess = services_.screenCaptureAccess;
    environment.ownDesktopEntry = ownDesktopEntryURL();
    permissionWorkflow_ = makePermissionWorkflowController(*services_.permissionService, std::move(environment));
}

void AppState::openScreenRecordingGuide(const PermissionGuidanceRequest& request)
{
    if (!permissionWorkflow_) {
        return;
    }
    // The request names window-system coordinates (y up from the primary screen's bottom).
    const QScreen* primary = QGuiApplication::primaryScreen();
    // Adds y and height because QRect::bottom() is one less for historical reasons. With no
    // primary screen, 0 is used.
    const double bottom = primary ? primary->geometry().y() + primary->geometry().height() : 0;
    const Rect& r = request.sourceRect;
    // Flips y to the toolkit's downward axis and takes the rectangle's top edge. On a primary
    // screen at y 0 with height 1080, minY 100 and height 30 give 1080 - 100 - 30 = 950.
    const Rect source{r.minX(), bottom - r.minY() - r.height(), r.width(), r.height()};
    ScreenRecordingPermissionGuiding& guide = permissionWorkflow_->screenRecordingGuide();
    // Set before opening, so that the guidance starts with the requested language.
    guide.updateLocaleIdentifier(request.localeIdentifier);
    guide.openScreenRecordingGuidance(source);
}

void AppState::followScreenCaptureGrant()
{
    const bool granted = permissionSnapshot().screenCaptureGranted;
    // True only on the change from not granted to granted. The old value must be read before the
    // next line overwrites it; a withdrawn grant resets it, so a later one counts as new again.
    const bool arrived = granted && !screenCaptureGranted_;
    screenCaptureGranted_ = granted;
    // Nothing needs a relaunch here: once access is seen, the panel asking for it would only
    // stand in the way of what the user does next.
    if (arrived && permissionWorkflow_) {
        permissionWorkflow_->screenRecordingGuide().endScreenRecordingGuidance();
    }
}

void AppState::probeScreenCapturePermission(const QString& context)
{
    permissionStatusController_->probeScreenCapturePermission(context);
}

void AppState::refreshPermissionSnapshot()
{
    permissionStatusController_->refreshPermissionSnapshot();
}

void AppState::openPermissionFlowGuidance()
{
    permissionStatusController_->openPermissionFlowGuidance();
}

void AppState::refreshNotificationAuthorizationStatus()
{
    permissionStatusController_->refreshNotificationAuthorizationStatus();
}

void AppState::requestNotificationPermission()
{
    permissionStatusController_->requestNotificationPermission();
}

void AppState::deliverNotification(const QString& title, const QString& body)
{
    permissionStatusController_->deliverNotification(title, body);
}

void AppState::deliverNotification(const QString& title, const QString& body, const std::optional<QString>& revealFile)
{
    // The optional file goes on even when empty; the shorter overload calls the controller without
    // one.
    permissionStatusController_->deliverNotification(title, body, revealFile);
}

} // namespace tavrinox
