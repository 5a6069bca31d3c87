#pragma once

// User notifications through the desktop notification service on the session bus
// (org.freedesktop.Notifications). Posting is allowed while a server owns the name or the bus
// can start one; there is nothing to ask the user. A click arrives as ActionInvoked with the
// "default" action; only answers from the service's owner about notifications this object
// posted are passed on, with the request as it was posted, and only while the server that
// posted them still owns the name.

#include "platform/UserNotificationCenter.h"

#include <QDBusConnection>
#include <QHash>
#include <QImage>
#include <QObject>

#include <optional>

namespace tavrinox {

class FreedesktopNotificationCenter final : public QObject, public UserNotificationCenter {
    Q_OBJECT
public:
    explicit FreedesktopNotificationCenter(QDBusConnection bus = QDBusConnection::sessionBus(),
                                           QObject* parent = nullptr);

    QCoro::Task<NotificationAuthorizationStatus> authorizationStatus() override;
    QCoro::Task<bool> requestAuthorization() override;
    QCoro::Task<void> add(NotificationRequest request) override;
    void setResponseHandler(ResponseHandler handler) override { handler_ = std::move(handler); }

    // The server's number of a notification still on screen.
    std::optional<uint> serverID(const QString& identifier) const;

    // The program's icon, sent with every notification (the "image-data" hint); none: no icon.
    void setApplicationIcon(const QImage& icon) { applicationIcon_ = icon; }
    const QImage& applicationIcon() const { return applicationIcon_; }

    // The body as plain text for a server that reads markup in it.
    static QString escapedBody(const QString& body) { return body.toHtmlEscaped(); }

private slots:
    void onActionInvoked(uint id, const QString& actionKey);
    void onNotificationClosed(uint id, uint reason);

private:
    QCoro::Task<bool> serviceAvailable();
    QCoro::Task<bool> serverReadsBodyMarkup();

    QDBusConnection bus_;
    QHash<uint, NotificationRequest> posted_;
    ResponseHandler handler_;
    QImage applicationIcon_;
};

} // namespace tavrinox
