#pragma once

// One running program per user session. The first start owns a well-known name on the session
// bus; a later start hands its requests to the owner and ends. The owner acts only on the
// known requests and refuses anything else whole.

#include <QDBusConnection>
#include <QDBusContext>
#include <QList>
#include <QObject>
#include <QString>

#include "app/foundation/program/LaunchRequest.h"

namespace tavrinox {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    static constexpr char kServiceName[] = "org.tavrinox.Tavrinox";
    static constexpr char kObjectPath[] = "/org/tavrinox/Tavrinox";
    static constexpr char kInterface[] = "org.tavrinox.Tavrinox.Launch";
    static constexpr char kMethod[] = "HandleRequests";
    static constexpr int kHandOverTimeoutMilliseconds = 5000;

    enum class Claim {
        primary,         // this process is the session's instance
        handedOver,      // the running instance took the requests; this process should end
        noSessionBus,    // no bus to coordinate over; this process runs on its own
        handOverFailed,  // another instance holds the name but did not take the requests
    };
    struct Result {
        Claim claim;
        QString detail;  // why, for the log, when not primary
    };

    explicit SingleInstance(QDBusConnection bus, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Becomes the session's instance or hands `requests` to the one that runs.
    Result claim(const QList<LaunchRequest>& requests, int timeoutMilliseconds = kHandOverTimeoutMilliseconds);

signals:
    // In the running instance, for each accepted hand-over.
    void requestsReceived(const QList<LaunchRequest>& requests);

private:
    class Receiver;

    QDBusConnection bus_;
    Receiver* receiver_ = nullptr;
    bool ownsName_ = false;
};

} // namespace tavrinox
