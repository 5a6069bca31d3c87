#include "app/foundation/notifications/NotificationDeliveryController.h"

namespace tavrinox {

QCoro::Task<NotificationAuthorizationStatus> NotificationDeliveryController::deliver(QString title, QString body,
                                                                                    std::optional<QUrl> revealURL)
{
    const std::shared_ptr<UserNotificationService> service = notificationService_;
    NotificationAuthorizationStatus status = co_await service->authorizationStatus();
    if (status == NotificationAuthorizationStatus::notDetermined) {
        try {
            co_await service->requestAuthorization();
        } catch (...) {
            // The status read next tells what the request achieved.
        }
        status = co_await service->authorizationStatus();
    }
    if (allowsPosting(status)) {
        // Started as a named task: g++ 12 destroys by-value arguments inside a co_await twice.
        QCoro::Task<void> posting = service->post(std::move(title), std::move(body), std::move(revealURL));
        co_await posting;
    }
    co_return status;
}

QCoro::Task<NotificationAuthorizationStatus> NotificationDeliveryController::authorizationStatus()
{
    const std::shared_ptr<UserNotificationService> service = notificationService_;
    co_return co_await service->authorizationStatus();
}

} // namespace tavrinox
