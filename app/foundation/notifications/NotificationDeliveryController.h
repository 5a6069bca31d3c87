#pragma once

// The entry point for telling the user about finished work. Asks for permission the first
// time it is needed and posts only while allowed. GUI thread.
//
// A delivery waits on the session bus and may finish after its controller is gone (the program
// quitting right after a capture): the delivery then owns the service it still uses.

#include "app/foundation/notifications/UserNotificationService.h"

#include <memory>

namespace tavrinox {

class NotificationDeliveryController {
public:
    NotificationDeliveryController(std::shared_ptr<UserNotificationCenter> center, std::shared_ptr<FileRevealer> revealer)
        : notificationService_(std::make_shared<UserNotificationService>(std::move(center), std::move(revealer)))
    {
    }

    UserNotificationService& notificationService() { return *notificationService_; }

    // The status read last, which callers keep as the application's notification status.
    // Never throws.
    QCoro::Task<NotificationAuthorizationStatus> deliver(QString title, QString body, std::optional<QUrl> revealURL);
    QCoro::Task<NotificationAuthorizationStatus> authorizationStatus();

private:
    std::shared_ptr<UserNotificationService> notificationService_;
};

} // namespace tavrinox
