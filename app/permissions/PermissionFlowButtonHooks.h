#pragma once

// The permission button over this program's guidance: its status from the process's provider
// registry, its presses to a guidance controller, and the desktop's answer (read afresh, there
// is no prompt) for the panes that have their own.

#include "app/permissions/PermissionFlow/PermissionAuthorizationState.h"
#include "app/permissions/PermissionFlowButton.h"

#include <functional>

namespace tavrinox {

class PermissionFlowController;

PermissionFlowButton::Authorization permissionFlowButtonAuthorization(PermissionAuthorizationState state);

// The guidance texts' locale for an interface language ("system" resolved first).
QString permissionFlowLocaleIdentifier(AppLanguage language);

// `controller` is followed weakly: a press after it is gone does nothing. Panes the guidance
// does not know read as unknown and open nothing.
PermissionFlowButton::Hooks permissionFlowButtonHooks(PermissionFlowController& controller, const QString& pane,
                                                      std::function<AppLanguage()> language);

} // namespace tavrinox
