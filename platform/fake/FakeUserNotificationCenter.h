#pragma once

#include "platform/UserNotificationCenter.h"

#include <QCoro/QCoroTimer>
#include <QList>

#include <chrono>
#include <functional>

#include <optional>

namespace tavrinox {

// A notification centre in memory: a status, what a request changes it to, and the posted
// requests. Can be told to fail requests and posts; `respond` plays the user's answer.
class FakeUserNotificationCenter final : public UserNotificationCenter {
public:
    NotificationAuthorizationStatus status = NotificationAuthorizationStatus::notDetermined;
    // The status after a request while not determined (the user's answer to the prompt).
    NotificationAuthorizationStatus statusAfterRequest = NotificationAuthorizationStatus::authorized;
    bool requestFails = false;
    bool addFails = false;

    int authorizationRequests = 0;
    int statusReads = 0;
    QList<NotificationRequest> added;
    // How long a status read waits, as a reply over the session bus does.
    std::chrono::milliseconds statusDelay{0};
    // Told of every posted request, also after the test let go of the centre.
    std::function<void(const NotificationRequest&)> onAdd;

    QCoro::Task<NotificationAuthorizationStatus> authorizationStatus() override
    {
        ++statusReads;
        if (statusDelay.count() > 0) {
            co_await QCoro::sleepFor(statusDelay);
        }
        co_return status;
    }

    QCoro::Task<bool> requestAuthorization() override
    {
        ++authorizationRequests;
        if (status == NotificationAuthorizationStatus::notDetermined) {
            status = statusAfterRequest;
        }
        if (requestFails) {
            throw UserNotificationError(QStringLiteral("request failed"));
        }
        co_return allowsPosting(status);
    }

    QCoro::Task<void> add(NotificationRequest request) override
    {
        if (addFails) {
            throw UserNotificationError(QStringLiteral("add failed"));
        }
        if (onAdd) {
            onAdd(request);
        }
        added.append(std::move(request));
        co_return;
    }

    void setResponseHandler(ResponseHandler handler) override { handler_ = std::move(handler); }
    bool hasResponseHandler() const { return static_cast<bool>(handler_); }

    // The user answers the posted notification with this identifier; false when none matches.
    bool respond(const QString& identifier, const QString& actionIdentifier)
    {
        for (const NotificationRequest& request : added) {
            if (request.identifier == identifier && handler_) {
                handler_(NotificationResponse{actionIdentifier, request});
                return true;
            }
        }
        return false;
    }

private:
    ResponseHandler handler_;
};

} // namespace tavrinox
