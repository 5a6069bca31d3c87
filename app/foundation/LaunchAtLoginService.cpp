/*
 * Turns an on or off request into at most one platform call; an item awaiting approval is
 * registered when turned on and unregistered when turned off.
 */
#include "app/foundation/LaunchAtLoginService.h"

namespace tavrinox {

void LaunchAtLoginService::setEnabled(bool enabled) const
{
    const LoginItemStatus current = loginItem_->status();
    if (enabled) {
        if (current != LoginItemStatus::enabled) {
            loginItem_->registerItem();
        }
        return;
    }
    if (current == LoginItemStatus::enabled || current == LoginItemStatus::requiresApproval) {
        loginItem_->unregisterItem();
    }
}

} // namespace tavrinox
