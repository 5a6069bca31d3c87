#include "app/foundation/notifications/UserNotificationService.h"

#include <QDir>
#include <QUuid>

namespace tavrinox {

UserNotificationService::UserNotificationService(std::shared_ptr<UserNotificationCenter> center,
                                                 std::shared_ptr<FileRevealer> revealer)
    : center_(std::move(center)), revealer_(std::move(revealer))
{
    center_->setResponseHandler([this](const NotificationResponse& response) { handleResponse(response); });
}

UserNotificationService::~UserNotificationService()
{
    center_->setResponseHandler({});
}

QCoro::Task<NotificationAuthorizationStatus> UserNotificationService::authorizationStatus()
{
    co_return co_await center_->authorizationStatus();
}

QCoro::Task<bool> UserNotificationService::requestAuthorization()
{
    co_return co_await center_->requestAuthorization();
}

QCoro::Task<void> UserNotificationService::post(QString title, QString body, std::optional<QUrl> revealURL)
{
    const NotificationAuthorizationStatus status = co_await center_->authorizationStatus();
    if (!allowsPosting(status)) {
        co_return;
    }
    NotificationRequest request = makeContent(title, body, revealURL);
    request.identifier = makeIdentifier();
    try {
        // Started as a named task: g++ 12 destroys by-value arguments inside a co_await twice.
        QCoro::Task<void> adding = center_->add(std::move(request));
        co_await adding;
    } catch (...) {
        // Nobody waits for a notification: a lost one is not worth an error.
    }
}

NotificationRequest UserNotificationService::makeContent(const QString& title, const QString& body,
                                                         const std::optional<QUrl>& revealURL)
{
    NotificationRequest request;
    request.title = title;
    request.body = body;
    request.playsDefaultSound = true;
    request.userInfo = userInfo(revealURL);
    return request;
}

NotificationUserInfo UserNotificationService::userInfo(const std::optional<QUrl>& revealURL)
{
    if (!revealURL || !revealURL->isLocalFile()) {
        return {};
    }
    return {{revealPathKey, QDir::cleanPath(revealURL->toLocalFile())}};
}

std::optional<QUrl> UserNotificationService::revealURL(const NotificationUserInfo& userInfo)
{
    const QString path = userInfo.value(revealPathKey);
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return QUrl::fromLocalFile(QDir::cleanPath(path));
}

QString UserNotificationService::makeIdentifier()
{
    return identifierPrefix + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

void UserNotificationService::handleResponse(const NotificationResponse& response)
{
    if (response.actionIdentifier != defaultNotificationActionIdentifier) {
        return;
    }
    if (const std::optional<QUrl> url = revealURL(response.request.userInfo)) {
        revealer_->reveal(url->toLocalFile());
    }
}

} // namespace tavrinox
