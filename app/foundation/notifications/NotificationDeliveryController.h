#pragma once

// The entry point for telling the user about finished work. Asks for permission the first
// time it is needed and posts only while allowed. GUI thread.

#include "app/foundation/notifications/UserNotificationService.h"

namespace tavrinox {

class NotificationDeliveryController {
public:
    NotificationDeliveryController(std::shared_ptr<UserNotificationCenter> center, std::shared_ptr<FileRevealer> revealer)
        : notificationService_(std::move(center), std::move(revealer))
    {
    }

    UserNotificationService& notificationService() { return notificationService_; }

    // The status read last, which callers keep as the application's notification status.
    // Never throws.
    QCoro::Task<NotificationAuthorizationStatus> deliver(QString title, QString body, std::optional<QUrl> revealURL);
    QCoro::Task<NotificationAuthorizationStatus> authorizationStatus();

private:
    UserNotificationService notificationService_;
};

} // namespace tavrinox
