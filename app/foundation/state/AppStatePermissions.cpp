// Permission probe, snapshot and notification authorisation of AppState, over the permission
// status controller.

#include "app/foundation/state/AppState.h"

namespace tavrinox {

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
    permissionStatusController_->deliverNotification(title, body, revealFile);
}

} // namespace tavrinox
