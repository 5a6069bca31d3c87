#pragma once

#include "platform/PlatformError.h"

// The desktop's user notifications: whether the application may post, a request to be allowed,
// posting one notification and the user's answer to one (a click or another action).

#include <QCoro/QCoroTask>
#include <QMap>
#include <QString>

#include <exception>
#include <functional>

namespace tavrinox {

// Raw values are stored and compared by callers; a value outside the named ones is possible.
enum class NotificationAuthorizationStatus : int {
    notDetermined = 0,
    denied = 1,
    authorized = 2,
    provisional = 3,
    ephemeral = 4,
};

// Authorized, provisional and ephemeral allow posting.
bool allowsPosting(NotificationAuthorizationStatus status);

using NotificationUserInfo = QMap<QString, QString>;

struct NotificationRequest {
    QString identifier;
    QString title;
    QString body;
    bool playsDefaultSound = true;
    NotificationUserInfo userInfo;

    friend bool operator==(const NotificationRequest&, const NotificationRequest&) = default;
};

struct NotificationResponse {
    // defaultActionIdentifier when the user clicked the notification itself.
    QString actionIdentifier;
    NotificationRequest request;
};

inline const QString defaultNotificationActionIdentifier = QStringLiteral("default");

class UserNotificationError : public PlatformError {
public:
    using PlatformError::PlatformError;
};

class UserNotificationCenter {
public:
    using ResponseHandler = std::function<void(const NotificationResponse&)>;

    virtual ~UserNotificationCenter() = default;

    // Never fails.
    virtual QCoro::Task<NotificationAuthorizationStatus> authorizationStatus() = 0;
    // Asks for alerts and sounds; whether they were allowed. May throw UserNotificationError.
    virtual QCoro::Task<bool> requestAuthorization() = 0;
    // Shows the notification at once. Throws UserNotificationError when it cannot be posted.
    virtual QCoro::Task<void> add(NotificationRequest request) = 0;
    // Receives the user's answers to this application's notifications, on the GUI thread.
    virtual void setResponseHandler(ResponseHandler handler) = 0;
};

} // namespace tavrinox
