/*
 * Posts notifications through the centre and shows the related file when the user clicks one. The
 * file's path travels inside the request's userInfo: post writes it there, and handleResponse
 * reads it back from the response, so the service keeps no list of what it posted. The coroutines
 * hold their own reference to the centre while they wait.
 */
#include "app/foundation/notifications/UserNotificationService.h"

#include <QDir>
#include <QUuid>

namespace tavrinox {

UserNotificationService::UserNotificationService(std::shared_ptr<UserNotificationCenter> center,
                                                 std::shared_ptr<FileRevealer> revealer)
    : center_(std::move(center)), revealer_(std::move(revealer))
{
    // The handler captures this, so the destructor has to remove it. The centre is used at once
    // and must not be null.
    center_->setResponseHandler([this](const NotificationResponse& response) { handleResponse(response); });
}

UserNotificationService::~UserNotificationService()
{
    // The centre is shared and may live longer than this service; a handler left in place would
    // then call a destroyed object.
    center_->setResponseHandler({});
}

// Each task keeps the centre it waits on: the centre's reply may come after this service is gone.

QCoro::Task<NotificationAuthorizationStatus> UserNotificationService::authorizationStatus()
{
    const std::shared_ptr<UserNotificationCenter> center = center_;
    co_return co_await center->authorizationStatus();
}

QCoro::Task<bool> UserNotificationService::requestAuthorization()
{
    const std::shared_ptr<UserNotificationCenter> center = center_;
    co_return co_await center->requestAuthorization();
}

// The arguments are taken by value because the coroutine outlives the call expression, and
// references to a caller's temporaries would dangle after the first wait.
QCoro::Task<void> UserNotificationService::post(QString title, QString body, std::optional<QUrl> revealURL)
{
    const std::shared_ptr<UserNotificationCenter> center = center_;
    // Asked again even when deliver has just checked, so a direct call also posts nothing without
    // permission.
    const NotificationAuthorizationStatus status = co_await center->authorizationStatus();
    if (!allowsPosting(status)) {
        co_return;
    }
    NotificationRequest request = makeContent(title, body, revealURL);
    // A new identifier for each request keeps two posts with the same title and body distinct.
    request.identifier = makeIdentifier();
    try {
        // Started as a named task: g++ 12 destroys by-value arguments inside a co_await twice.
        QCoro::Task<void> adding = center->add(std::move(request));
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
    // Only a local file can be revealed: an https address, like no address, gives an empty map,
    // and a click then does nothing.
    if (!revealURL || !revealURL->isLocalFile()) {
        return {};
    }
    // The path is stored cleaned, so "/a/b/../c.png" becomes "/a/c.png".
    return {{revealPathKey, QDir::cleanPath(revealURL->toLocalFile())}};
}

std::optional<QUrl> UserNotificationService::revealURL(const NotificationUserInfo& userInfo)
{
    // A missing key yields an empty string, so absent and empty paths both end as nullopt.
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
    // Other actions, such as a dismissal, must not open the file manager.
    if (response.actionIdentifier != defaultNotificationActionIdentifier) {
        return;
    }
    if (const std::optional<QUrl> url = revealURL(response.request.userInfo)) {
        revealer_->reveal(url->toLocalFile());
    }
}

} // namespace tavrinox
