#pragma once

// Joins the pages' permission actions to this session's services. Called once at start-up,
// after the shared AppState exists.

namespace tavrinox {

class AppState;

// The Permissions page's notifications button (while notifications are denied) opens the
// desktop's notification settings through its settings program.
void routePermissionSettings(AppState& state);

} // namespace tavrinox
