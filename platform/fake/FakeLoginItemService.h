#pragma once

#include "platform/LoginItemService.h"

#include <QStringList>

#include <optional>

namespace tavrinox {

// A login item in memory. Registering enables it unless `registrationNeedsApproval` is on;
// either call can be told to fail. `calls` lists "register" and "unregister" in order.
class FakeLoginItemService final : public LoginItemService {
public:
    LoginItemStatus current = LoginItemStatus::notRegistered;
    bool registrationNeedsApproval = false;
    std::optional<QString> registerError;
    std::optional<QString> unregisterError;
    QStringList calls;

    // What entryInTheWay answers.
    std::optional<QString> somethingInTheWay;

    LoginItemStatus status() const override { return current; }
    std::optional<QString> entryInTheWay() const override { return somethingInTheWay; }

    void registerItem() override
    {
        calls.append(QStringLiteral("register"));
        if (registerError) {
            throw LoginItemError(LoginItemError::Code::cannotRegister, *registerError);
        }
        current = registrationNeedsApproval ? LoginItemStatus::requiresApproval : LoginItemStatus::enabled;
    }

    void unregisterItem() override
    {
        calls.append(QStringLiteral("unregister"));
        if (unregisterError) {
            throw LoginItemError(LoginItemError::Code::cannotUnregister, *unregisterError);
        }
        current = LoginItemStatus::notRegistered;
    }
};

} // namespace tavrinox
