#pragma once

// Brings the application's login item to the wanted state, touching it only when its status
// says it must change. Errors of the platform pass through unchanged.

#include "platform/LoginItemService.h"

namespace tavrinox {

class LaunchAtLoginService {
public:
    explicit LaunchAtLoginService(LoginItemService& loginItem) : loginItem_(&loginItem) {}

    LoginItemStatus status() const { return loginItem_->status(); }
    // Throws LoginItemError. GUI thread.
    void setEnabled(bool enabled) const;

private:
    LoginItemService* loginItem_;
};

} // namespace tavrinox
