#include "app/foundation/notifications/NotificationDeliveryController.h"

namespace tavrinox {

QCoro::Task<NotificationAuthorizationStatus> NotificationDeliveryController::deliver(QString title, QString body,
                                                                                    std::optional<QUrl> revealURL)
{
    NotificationAuthorizationStatus status = co_await notificationService_.authorizationStatus();
    if (status == NotificationAuthorizationStatus::notDetermined) {
        try {
            co_await notificationService_.requestAuthorization();
        } catch (...) {
            // The status read next tells what the request achieved.
        }
        status = co_await notificationService_.authorizationStatus();
    }
    if (allowsPosting(status)) {
        // Started as a named task: g++ 12 destroys by-value arguments inside a co_await twice.
        QCoro::Task<void> posting = notificationService_.post(std::move(title), std::move(body), std::move(revealURL));
        co_await posting;
    }
    co_return status;
}

QCoro::Task<NotificationAuthorizationStatus> NotificationDeliveryController::authorizationStatus()
{
    co_return co_await notificationService_.authorizationStatus();
}

} // namespace tavrinox
