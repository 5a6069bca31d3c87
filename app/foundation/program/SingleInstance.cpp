/*
 * Claims a name on the session bus, or passes the launch requests to the process that holds it.
 * claim() exports the receiving object, then asks for the name, and on failure withdraws the
 * object and calls the owner instead. In the owner, the receiver checks each incoming list and
 * emits it through the SingleInstance signal.
 */
#include "app/foundation/program/SingleInstance.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

namespace tavrinox {

// The exported object: one method that takes the requests of a later start.
class SingleInstance::Receiver : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.tavrinox.Tavrinox.Launch")
public:
    explicit Receiver(SingleInstance& owner) : QObject(&owner), owner_(owner) {}

public slots:
    Q_SCRIPTABLE void HandleRequests(const QStringList& requests)
    {
        // One unknown entry refuses the whole list: nothing is emitted, and the error reply makes
        // the sender's claim end as handOverFailed.
        const auto parsed = parseLaunchRequests(requests);
        if (!parsed) {
            sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("Unknown launch request"));
            return;
        }
        // The reply leaves only after this slot returns, so directly connected listeners use up
        // the sender's waiting time.
        emit owner_.requestsReceived(*parsed);
    }

private:
    SingleInstance& owner_;
};

SingleInstance::SingleInstance(QDBusConnection bus, QObject* parent) : QObject(parent), bus_(std::move(bus)) {}

SingleInstance::~SingleInstance()
{
    if (ownsName_) {
        bus_.unregisterService(QLatin1String(kServiceName));
    }
    if (receiver_) {
        bus_.unregisterObject(QLatin1String(kObjectPath));
    }
}

SingleInstance::Result SingleInstance::claim(const QList<LaunchRequest>& requests, int timeoutMilliseconds)
{
    if (!bus_.isConnected() || !bus_.interface()) {
        return {Claim::noSessionBus, bus_.lastError().message()};
    }
    // The object is exported before the name is requested, so that a later start which finds the
    // name also finds something to call.
    if (!receiver_) {
        receiver_ = new Receiver(*this);
        if (!bus_.registerObject(QLatin1String(kObjectPath), receiver_, QDBusConnection::ExportScriptableSlots)) {
            delete receiver_;
            receiver_ = nullptr;
            return {Claim::noSessionBus, QStringLiteral("Could not export the launch object")};
        }
    }
    // Without queueing, a taken name is reported at once instead of this process becoming the
    // owner later.
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = bus_.interface()->registerService(
        QLatin1String(kServiceName), QDBusConnectionInterface::DontQueueService,
        QDBusConnectionInterface::DontAllowReplacement);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered) {
        ownsName_ = true;
        return {Claim::primary, {}};
    }
    bus_.unregisterObject(QLatin1String(kObjectPath));
    delete receiver_;
    receiver_ = nullptr;
    if (!reply.isValid()) {
        return {Claim::noSessionBus, reply.error().message()};
    }

    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(kServiceName), QLatin1String(kObjectPath),
                                                       QLatin1String(kInterface), QLatin1String(kMethod));
    call << rawValues(requests);
    // Keeps handling GUI events while it waits. A timeout comes back as an error message, so it
    // ends as handOverFailed.
    const QDBusMessage answer = bus_.call(call, QDBus::BlockWithGui, timeoutMilliseconds);
    if (answer.type() == QDBusMessage::ReplyMessage) {
        return {Claim::handedOver, {}};
    }
    return {Claim::handOverFailed, answer.errorMessage()};
}

} // namespace tavrinox

#include "SingleInstance.moc"
