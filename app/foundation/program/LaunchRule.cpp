/*
 * Decides policy and window questions from the arguments alone, without state or side effects.
 */
#include "app/foundation/program/LaunchRule.h"

namespace tavrinox {

ActivationPolicy defaultActivationPolicy(bool foregroundArgument, bool showsDockIcon)
{
    return foregroundArgument || showsDockIcon ? ActivationPolicy::regular : ActivationPolicy::accessory;
}

bool shouldOpenMainWindowAtLaunch(const LaunchState& state)
{
    // Silent start without launch at login still opens the window: !(false && true) is true.
    return state.isOnboardingPresented || state.openMainWindowArgument
           || !(state.launchAtLogin && state.launchAtLoginSilently) || !state.trayAvailable;
}

bool shouldReturnToTray(ActivationPolicy defaultPolicy, bool mainWindowVisible, std::optional<bool> visibilityHint)
{
    if (defaultPolicy != ActivationPolicy::accessory || mainWindowVisible) {
        return false;
    }
    // No hint counts as not visible, so the return goes ahead.
    return !visibilityHint.value_or(false);
}

} // namespace tavrinox
