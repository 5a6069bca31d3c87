/*
 * Posts desktop notifications over D-Bus and hands clicks on them back to the program. add() asks
 * the server whether it reads markup, sends Notify and stores the request in posted_ under the
 * number the server returned. The two signal slots then work from that number: a click looks the
 * request up for handler_, a close drops it. The Task methods are coroutines that suspend while
 * the bus answers, so members may be used after a wait only once the object is known to exist
 * still.
 */
#include "platform/linux/FreedesktopNotificationCenter.h"

#include <QPointer>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QGuiApplication>
#include <QCoro/QCoroDBusPendingReply>

namespace tavrinox {

namespace {

// The raw image of the freedesktop Desktop Notifications "image-data" hint: (iiibiiay), RGBA rows.
struct NotificationImageData {
    // The marshalling operators below send these fields in this order, and the order is the wire
    // signature.
    int width = 0;
    int height = 0;
    int rowStride = 0;
    bool hasAlpha = true;
    int bitsPerSample = 8;
    int channels = 4;
    QByteArray data;

    static NotificationImageData of(const QImage& image)
    {
        // Converting first fixes the layout, so the constants 8 bits and 4 channels hold for an
        // icon of any source format. A 48 by 48 icon gives a row stride of 192 and 9216 bytes of
        // data.
        const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
        return {rgba.width(), rgba.height(), int(rgba.bytesPerLine()), true, 8, 4,
                QByteArray(reinterpret_cast<const char*>(rgba.constBits()), rgba.sizeInBytes())};
    }
};

// Has to stay in step with operator>> and with the (iiibiiay) signature; a field moved in one
// place only would change the meaning of the others.
QDBusArgument& operator<<(QDBusArgument& argument, const NotificationImageData& image)
{
    argument.beginStructure();
    argument << image.width << image.height << image.rowStride << image.hasAlpha << image.bitsPerSample
             << image.channels << image.data;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, NotificationImageData& image)
{
    argument.beginStructure();
    argument >> image.width >> image.height >> image.rowStride >> image.hasAlpha >> image.bitsPerSample >>
        image.channels >> image.data;
    argument.endStructure();
    return argument;
}

} // namespace
} // namespace tavrinox

// Stands at global scope and before the first QVariant::fromValue of the type, as the macro
// requires, which is why the namespace is closed and opened again around it.
Q_DECLARE_METATYPE(tavrinox::NotificationImageData)

namespace tavrinox {

namespace {
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

// Addresses the bus daemon itself, not the notification server, so asking about the server does
// not start it.
QDBusMessage busCall(const QString& method)
{
    return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                          QStringLiteral("org.freedesktop.DBus"), method);
}
} // namespace

FreedesktopNotificationCenter::FreedesktopNotificationCenter(QDBusConnection bus, QObject* parent)
    : QObject(parent), bus_(std::move(bus))
{
    // Without a bus there is nothing to subscribe to; the object still works, with add() throwing
    // and serviceAvailable() answering false.
    if (!bus_.isConnected()) {
        return;
    }
    // Connecting by the well-known name makes QtDBus drop signals from any other sender.
    bus_.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                 SLOT(onActionInvoked(uint, QString)));
    bus_.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                 SLOT(onNotificationClosed(uint, uint)));
    // A server that goes away closes nothing, and its successor numbers from 1 again: a number
    // we still hold would then name another application's notification.
    auto* watcher = new QDBusServiceWatcher(kService, bus_, QDBusServiceWatcher::WatchForOwnerChange, this);
    // Runs on every change of owner, a first start included, when the table has nothing of the new
    // server's in it yet.
    connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this, [this] { posted_.clear(); });
}

namespace {
// Applies to each call separately, so the two questions of serviceAvailable() can take about 4
// seconds together.
constexpr int kStatusCallTimeoutMs = 2000;
}

// True when a server is running or the bus could start one. The second question is asked only when
// the first did not give a clear yes.
QCoro::Task<bool> FreedesktopNotificationCenter::serviceAvailable()
{
    if (!bus_.isConnected()) {
        co_return false;
    }
    QDBusMessage hasOwner = busCall(QStringLiteral("NameHasOwner"));
    hasOwner << kService;
    // Named pending replies: g++ 12 mishandles temporaries inside a co_await expression.
    // The bus answers at once when it is healthy; a hung bus must not hold a status forever.
    QDBusPendingReply<bool> owned = bus_.asyncCall(hasOwner, kStatusCallTimeoutMs);
    co_await owned;
    // An error or a timeout counts as "no owner" here and falls through to the list of startable
    // services.
    if (owned.isValid() && owned.value()) {
        co_return true;
    }
    const QDBusMessage listActivatable = busCall(QStringLiteral("ListActivatableNames"));
    QDBusPendingReply<QStringList> activatable = bus_.asyncCall(listActivatable, kStatusCallTimeoutMs);
    co_await activatable;
    co_return activatable.isValid() && activatable.value().contains(kService);
}

QCoro::Task<NotificationAuthorizationStatus> FreedesktopNotificationCenter::authorizationStatus()
{
    // With no user permission to ask for, "denied" here means that no server can be reached or
    // started.
    const bool available = co_await serviceAvailable();
    co_return available ? NotificationAuthorizationStatus::authorized : NotificationAuthorizationStatus::denied;
}

QCoro::Task<bool> FreedesktopNotificationCenter::requestAuthorization()
{
    co_return co_await serviceAvailable();
}

// A failed call reads as "no markup", and the body is then sent unescaped.
QCoro::Task<bool> FreedesktopNotificationCenter::serverReadsBodyMarkup()
{
    const QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("GetCapabilities"));
    QDBusPendingReply<QStringList> capabilities = bus_.asyncCall(call);
    co_await capabilities;
    co_return capabilities.isValid() && capabilities.value().contains(QStringLiteral("body-markup"));
}

// The request is taken by value so that it lives in the coroutine's frame across both waits.
// Throws UserNotificationError when there is no bus or the server refuses the call.
QCoro::Task<void> FreedesktopNotificationCenter::add(NotificationRequest request)
{
    if (!bus_.isConnected()) {
        throw UserNotificationError(QStringLiteral("There is no session bus to post notifications on."));
    }
    // The centre may be destroyed while a call is on its way; the answer then goes nowhere.
    QPointer<FreedesktopNotificationCenter> self(this);
    // Callers pass plain text (file names, recognised text); a markup-reading server would
    // otherwise drop or interpret parts of it.
    const bool readsMarkup = co_await serverReadsBodyMarkup();
    if (!self) {
        co_return;
    }
    // For a markup-reading server "a<b>.txt" goes out as "a&lt;b&gt;.txt" and is shown as it was
    // written. The title is passed unchanged.
    const QString body = readsMarkup ? escapedBody(request.body) : request.body;

    QVariantMap hints;
    // The cast gives null in a program without a GUI application object, and the hint is then left
    // out.
    if (const auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
        app && !QGuiApplication::desktopFileName().isEmpty()) {
        hints.insert(QStringLiteral("desktop-entry"), QGuiApplication::desktopFileName());
    }
    if (!applicationIcon_.isNull()) {
        // QtDBus can marshal the struct only after this registration; the static makes it run
        // once, on the first notification with an icon.
        static const QMetaType registered = qDBusRegisterMetaType<NotificationImageData>();
        Q_UNUSED(registered);
        hints.insert(QStringLiteral("image-data"), QVariant::fromValue(NotificationImageData::of(applicationIcon_)));
    }
    if (request.playsDefaultSound) {
        hints.insert(QStringLiteral("sound-name"), QStringLiteral("message-new-instant"));
    } else {
        hints.insert(QStringLiteral("suppress-sound"), true);
    }
    QDBusMessage notify = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    // The list alternates action keys and labels, so this is one action: its key comes back in
    // ActionInvoked, "Show" is its label.
    const QStringList actions{defaultNotificationActionIdentifier, QStringLiteral("Show")};
    // The order and the exact integer types form the signature of Notify. The uint 0 asks for a
    // new notification instead of replacing one, and the int -1 leaves the display time to the
    // server.
    notify << QStringLiteral("Tavrinox") << uint(0) << QString() << request.title << body << actions << hints
           << int(-1);
    QDBusPendingReply<uint> reply = bus_.asyncCall(notify);
    co_await reply;
    // Comes before the check of self because it touches only locals: the caller learns of the
    // failure even when the centre is gone.
    if (!reply.isValid()) {
        throw UserNotificationError(reply.error().message());
    }
    if (!self) {
        co_return;
    }
    // The key is the server's number, the only thing the later signals carry.
    posted_.insert(reply.value(), std::move(request));
}

std::optional<uint> FreedesktopNotificationCenter::serverID(const QString& identifier) const
{
    // A linear search, since the table is keyed by number. If two notifications share an
    // identifier, either may be found, as QHash has no fixed order.
    for (auto it = posted_.cbegin(); it != posted_.cend(); ++it) {
        if (it->identifier == identifier) {
            return it.key();
        }
    }
    return std::nullopt;
}

void FreedesktopNotificationCenter::onActionInvoked(uint id, const QString& actionKey)
{
    const auto it = posted_.constFind(id);
    // The server's signals also reach this object for other programs' notifications; their numbers
    // are not in the table and are dropped here.
    if (it == posted_.cend() || !handler_) {
        return;
    }
    // The entry stays in the table; only a close or a change of owner removes it.
    handler_(NotificationResponse{actionKey, *it});
}

void FreedesktopNotificationCenter::onNotificationClosed(uint id, uint)
{
    // Removing an unknown number does nothing, so closes of other programs' notifications need no
    // check.
    posted_.remove(id);
}

} // namespace tavrinox
