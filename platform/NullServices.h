#pragma once

// Stand-ins for a service the session does not offer (no session bus, no X display). Each says
// plainly that it is unavailable, so callers report it rather than wait or crash.

#include "platform/GlobalHotkeyRegistrar.h"
#include "platform/Pasteboard.h"
#include "platform/PlatformError.h"
#include "platform/TextRecognizer.h"
#include "platform/UserNotificationCenter.h"

namespace tavrinox {

// Every registration fails with windowSystemUnavailable.
class NullGlobalHotkeyRegistrar final : public GlobalHotkeyRegistrar {
public:
    bool isAvailable() const override { return false; }

protected:
    HotkeyStatus acquire(quint32, quint32) override { return HotkeyStatusCode::windowSystemUnavailable; }
    void release(quint32, quint32) override {}
};

// Notifications are denied and cannot be posted.
class NullUserNotificationCenter final : public UserNotificationCenter {
public:
    explicit NullUserNotificationCenter(QString reason) : reason_(std::move(reason)) {}

    const QString& reason() const { return reason_; }

    QCoro::Task<NotificationAuthorizationStatus> authorizationStatus() override
    {
        co_return NotificationAuthorizationStatus::denied;
    }
    QCoro::Task<bool> requestAuthorization() override { co_return false; }
    QCoro::Task<void> add(NotificationRequest) override
    {
        throw UserNotificationError(QStringLiteral("Notifications are not available: ") + reason_);
        co_return;
    }
    void setResponseHandler(ResponseHandler) override {}

private:
    QString reason_;
};

// A clipboard that takes nothing.
class NullPasteboard final : public Pasteboard {
public:
    void clearContents() override {}
    bool setData(const QByteArray&, const QString&) override { return false; }
    bool setString(const QString&) override { return false; }
    bool setLazyData(std::shared_ptr<PasteboardData>, const QString&) override { return false; }
};

// A session without a text recogniser: every request fails with the reason.
class NullTextRecognizer final : public TextRecognizer {
public:
    QString recognizeText(const QImage&, const QStringList&, const ProgressReport& = {}) override
    {
        throw PlatformError(QStringLiteral("No text recognizer is available."));
    }
};

} // namespace tavrinox
