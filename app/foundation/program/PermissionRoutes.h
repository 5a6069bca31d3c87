#pragma once

// Joins the pages' permission actions to this session's services. Called once at start-up,
// after the shared AppState exists.

#include <memory>

namespace tavrinox {

class SystemSettings;

// The Permissions page's notifications button (while notifications are denied) opens the
// desktop's notification settings through `settings`, the desktop's settings program; without
// one, or once it is gone, the button does nothing.
void routePermissionSettings(const std::shared_ptr<SystemSettings>& settings);

} // namespace tavrinox
