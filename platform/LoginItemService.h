#pragma once

#include "platform/PlatformError.h"

// The application's own login item: whether the desktop starts it when the user logs in, and
// registering or removing it.

#include <QString>

#include <exception>
#include <optional>

namespace tavrinox {

enum class LoginItemStatus : int {
    notRegistered = 0,
    enabled = 1,
    requiresApproval = 2,  // registered, but switched off by the user in the desktop's settings
    notFound = 3,          // registered for a program that no longer exists
};

class LoginItemError : public PlatformError {
public:
    enum class Code { cannotRegister, cannotUnregister };

    LoginItemError(Code code, QString description) : PlatformError(code, std::move(description)) {}
    Code code() const { return kind<Code>(); }
};

class LoginItemService {
public:
    virtual ~LoginItemService() = default;
    virtual LoginItemStatus status() const = 0;
    // Where something that is not a regular file (a folder, a FIFO) stands in the place of the
    // item's entry, which then cannot be read; none otherwise.
    virtual std::optional<QString> entryInTheWay() const { return std::nullopt; }
    // Both throw LoginItemError.
    virtual void registerItem() = 0;
    virtual void unregisterItem() = 0;
};

} // namespace tavrinox
