#pragma once

// The one notification format of the application: a title, a body, the default sound and,
// for a saved file, its path, revealed in the file manager when the user clicks the
// notification. Answers the centre's responses for as long as it lives.

#include "platform/FileRevealer.h"
#include "platform/UserNotificationCenter.h"

#include <QCoro/QCoroTask>
#include <QUrl>

#include <memory>
#include <optional>

namespace tavrinox {

class UserNotificationService {
public:
    static inline const QString identifierPrefix = QStringLiteral("tavrinox.capture.");
    static inline const QString revealPathKey = QStringLiteral("brevolin.revealPath");

    UserNotificationService(std::shared_ptr<UserNotificationCenter> center, std::shared_ptr<FileRevealer> revealer);
    ~UserNotificationService();
    UserNotificationService(const UserNotificationService&) = delete;
    UserNotificationService& operator=(const UserNotificationService&) = delete;

    UserNotificationCenter& center() const { return *center_; }

    QCoro::Task<NotificationAuthorizationStatus> authorizationStatus();
    // Asks for alerts and sounds; may throw the centre's error.
    QCoro::Task<bool> requestAuthorization();
    // Posts one notification when the status allows it; a failure to post is swallowed.
    QCoro::Task<void> post(QString title, QString body, std::optional<QUrl> revealURL);

    // The request without its identifier.
    static NotificationRequest makeContent(const QString& title, const QString& body,
                                           const std::optional<QUrl>& revealURL);
    // One entry (the cleaned path) for a file URL, else none.
    static NotificationUserInfo userInfo(const std::optional<QUrl>& revealURL);
    // The file URL of a non-empty stored path, cleaned; else none.
    static std::optional<QUrl> revealURL(const NotificationUserInfo& userInfo);
    // The prefix and a new UUID in upper case.
    static QString makeIdentifier();

    // A click on the notification itself reveals its file; any other answer does nothing.
    void handleResponse(const NotificationResponse& response);

private:
    std::shared_ptr<UserNotificationCenter> center_;
    std::shared_ptr<FileRevealer> revealer_;
};

} // namespace tavrinox
