#pragma once

// The application's own login item: whether the desktop starts it when the user logs in, and
// registering or removing it.

#include <QString>

#include <exception>

namespace tavrinox {

enum class LoginItemStatus : int {
    notRegistered = 0,
    enabled = 1,
    requiresApproval = 2,  // registered, but switched off by the user in the desktop's settings
    notFound = 3,          // registered for a program that no longer exists
};

class LoginItemError : public std::exception {
public:
    enum class Code { cannotRegister, cannotUnregister };

    LoginItemError(Code code, QString description)
        : code_(code), description_(std::move(description)), what_(description_.toUtf8())
    {
    }
    Code code() const { return code_; }
    const QString& localizedDescription() const { return description_; }
    const char* what() const noexcept override { return what_.constData(); }

private:
    Code code_;
    QString description_;
    QByteArray what_;
};

class LoginItemService {
public:
    virtual ~LoginItemService() = default;
    virtual LoginItemStatus status() const = 0;
    // Both throw LoginItemError.
    virtual void registerItem() = 0;
    virtual void unregisterItem() = 0;
};

} // namespace tavrinox
