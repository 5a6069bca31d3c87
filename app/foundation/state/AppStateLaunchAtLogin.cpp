// Launch at login of AppState: forwards to its model, which owns the login-item controller.

#include "app/foundation/state/AppState.h"

#include "app/foundation/models/LaunchAtLoginModel.h"

namespace tavrinox {

bool AppState::launchAtLogin() const { return launchAtLoginModel_->launchAtLogin(); }
bool AppState::launchAtLoginSilently() const { return launchAtLoginModel_->launchAtLoginSilently(); }
LaunchAtLoginController* AppState::launchAtLoginService() const { return launchAtLoginModel_->controller(); }
void AppState::setLaunchAtLogin(bool enabled) { launchAtLoginModel_->setLaunchAtLogin(enabled); }
void AppState::setLaunchAtLoginSilently(bool silently) { launchAtLoginModel_->setLaunchAtLoginSilently(silently); }
void AppState::refreshLaunchAtLoginState() { launchAtLoginModel_->refresh(); }

} // namespace tavrinox
