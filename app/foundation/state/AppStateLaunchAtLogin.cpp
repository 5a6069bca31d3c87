// Launch at login of AppState, over the login-item controller.

#include "app/foundation/state/AppState.h"

#include "app/foundation/LaunchAtLoginController.h"

namespace tavrinox {

void AppState::setLaunchAtLogin(bool enabled)
{
    if (!launchAtLoginController_) {
        return;
    }
    launchAtLoginController_->setLaunchAtLogin(enabled);
    setLaunchAtLoginFlags();
}

void AppState::setLaunchAtLoginSilently(bool silently)
{
    if (!launchAtLoginController_) {
        return;
    }
    launchAtLoginController_->setLaunchAtLoginSilently(silently);
    setLaunchAtLoginFlags();
}

void AppState::refreshLaunchAtLoginState()
{
    if (!launchAtLoginController_) {
        return;
    }
    launchAtLoginController_->refreshLaunchAtLoginState();
    setLaunchAtLoginFlags();
}

} // namespace tavrinox
