#pragma once

// The permission button over this program's guidance: its status from the process's provider
// registry, its presses to a guidance controller, and the desktop's answer for the panes that
// have their own prompt.

#include "app/permissions/PermissionFlow/PermissionAuthorizationState.h"
#include "app/permissions/PermissionFlowButton.h"

#include <memory>

namespace tavrinox {

class AppSettings;
class PermissionFlowController;

PermissionFlowButton::Authorization permissionFlowButtonAuthorization(PermissionAuthorizationState state);

// The guidance texts' locale for an interface language ("system" resolved first).
QString permissionFlowLocaleIdentifier(AppLanguage language);

// The pane's status from the process's provider registry, read at each refresh, and for the
// panes with a prompt of their own the desktop's answer (read afresh: there is no prompt here).
// Panes the guidance does not know read as unknown.
std::shared_ptr<const PermissionFlowButton::StatusSource> permissionFlowButtonSource(const QString& pane);

// The button's guidance requests open `controller`'s guidance, in the interface language of
// `settings`, while the controller exists. A pane the guidance does not know opens nothing.
void connectPermissionFlowGuidance(PermissionFlowButton& button, PermissionFlowController& controller,
                                   const AppSettings& settings);

} // namespace tavrinox
