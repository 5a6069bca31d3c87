/*
 * Posts notifications with no bus at all, and then to a fake server on a private dbus-daemon,
 * apart from the desktop's own notifications. PrivateBus supplies the address, named connections
 * play server and client, and serve puts the fake on the bus before the centre posts to it.
 * Answers and signals arrive asynchronously, so the tests wait for a state or a sentinel before
 * they check. The connections, servers and centre live in an inner block, so they are gone before
 * the names are disconnected and the daemon is killed.
 */
#include "platform/linux/FreedesktopNotificationCenter.h"
#include "tests/support/AwaitTask.h"
#include "tests/support/DBusSentinel.h"
#include "tests/support/Eventually.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempDir.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

using namespace tavrinox;

TEST(FreedesktopNotificationCenter, WithoutABusNothingMayBePosted)
{
    FreedesktopNotificationCenter center(
        QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("tavrinox-no-bus")));
    EXPECT_EQ(test::awaitTask(center.authorizationStatus()), NotificationAuthorizationStatus::denied);
    EXPECT_FALSE(test::awaitTask(center.requestAuthorization()));
    NotificationRequest request{QStringLiteral("tavrinox.capture.X"), QStringLiteral("t"), QStringLiteral("b"), true, {}};
    // The outer coroutine turns a task without a value into one that yields a bool, and an error
    // thrown by add passes through co_await to the caller. The captures live in the lambda object
    // and not in the coroutine, so the lambda must outlast the task; as a temporary it lasts until
    // this whole expression ends.
    EXPECT_THROW(test::awaitTask([&]() -> QCoro::Task<bool> {
                     QCoro::Task<void> adding = center.add(request);
                     co_await adding;
                     co_return true;
                 }()),
                 UserNotificationError);
    QDBusConnection::disconnectFromBus(QStringLiteral("tavrinox-no-bus"));
}

TEST(FreedesktopNotificationCenter, BodyIsEscapedForMarkupReadingServers)
{
    // The ampersand has to be replaced before the angle brackets, otherwise the & of a fresh &lt;
    // would be escaped a second time.
    EXPECT_EQ(FreedesktopNotificationCenter::escapedBody(QStringLiteral("a < b & <b>c</b>")),
              "a &lt; b &amp; &lt;b&gt;c&lt;/b&gt;");
}

namespace {

// A notification server on a private bus that answers Notify with fixed numbers, as a freshly
// started server does.
class FakeNotificationServer : public QDBusVirtualObject {
public:
    // Holds the Notify calls in order of arrival, so a test can look into their arguments.
    QList<QDBusMessage> notifications;

    QString introspect(const QString&) const override { return {}; }
    // Returning false tells Qt that the call was not handled here; GetCapabilities and Notify are
    // the two that get a reply.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.member() == QStringLiteral("GetCapabilities")) {
            // An empty list claims no optional feature, such as markup or action buttons.
            return connection.send(message.createReply(QVariant(QStringList{})));
        }
        if (message.member() == QStringLiteral("Notify")) {
            notifications.append(message);
            // The protocol's notification number is an unsigned 32-bit integer, hence the explicit
            // uint. It is 1 for every call and every server, which is what makes the numbers of
            // two servers collide.
            return connection.send(message.createReply(QVariant::fromValue(uint(1))));
        }
        return false;
    }
};

// A message bus of the test's own. The destructor stops the daemon while the folder with its
// socket still exists, as members are destroyed only after the destructor's body has run.
struct PrivateBus {
    test::TempDir dir;
    QProcess daemon;
    QString address;

    PrivateBus()
    {
        // With --nofork the daemon stays the direct child, so the kill in the destructor reaches
        // it. Its address is printed on standard output, which also signals that it is ready.
        daemon.start(QStringLiteral("dbus-daemon"),
                     {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1"),
                      QStringLiteral("--address=unix:path=") + dir.file(QStringLiteral("bus"))});
        // If the daemon is missing or prints nothing within five seconds, the address stays empty;
        // the tests assert on that before they connect.
        if (daemon.waitForReadyRead(5000)) {
            address = QString::fromUtf8(daemon.readLine()).trimmed();
        }
    }
    ~PrivateBus()
    {
        daemon.kill();
        daemon.waitForFinished(5000);
    }
    // Qt keeps connections by name for the whole process and returns the existing one for a name
    // already in use, so each role needs its own name and a disconnect at the end.
    QDBusConnection connect(const QString& name) { return QDBusConnection::connectToBus(address, name); }
};

// The object is registered before the service name, so a client that sees the name appear can call
// it at once. If the object is refused, the name is not claimed. The bus keeps a pointer to the
// server, which must therefore outlive its use there.
bool serve(QDBusConnection& bus, FakeNotificationServer& server)
{
    return bus.registerVirtualObject(QStringLiteral("/org/freedesktop/Notifications"), &server)
           && bus.registerService(QStringLiteral("org.freedesktop.Notifications"));
}

// Sends what a server sends when the user clicks the notification itself: its number and the
// action key "default". The signal carries the connection it leaves through as its sender, so two
// servers can emit the same number and still be told apart.
void emitClick(QDBusConnection& bus, uint id)
{
    QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                                     QStringLiteral("org.freedesktop.Notifications"),
                                                     QStringLiteral("ActionInvoked"));
    signal << id << QStringLiteral("default");
    bus.send(signal);
}

} // namespace

TEST(FreedesktopNotificationCenter, AnswersOfARestartedServerDoNotReachOldNotifications)
{
    PrivateBus bus;
    ASSERT_FALSE(bus.address.isEmpty()) << "dbus-daemon did not start";
    {
        QDBusConnection first = bus.connect(QStringLiteral("tavrinox-server-1"));
        QDBusConnection second = bus.connect(QStringLiteral("tavrinox-server-2"));
        QDBusConnection client = bus.connect(QStringLiteral("tavrinox-client"));
        FakeNotificationServer firstServer;
        FakeNotificationServer secondServer;
        // Only the first server takes the name here; the second connection must wait until the
        // name is given up.
        ASSERT_TRUE(serve(first, firstServer));

        FreedesktopNotificationCenter center(client);
        QStringList clicked;
        center.setResponseHandler([&](const NotificationResponse& response) {
            clicked.append(response.request.identifier);
        });
        NotificationRequest request{QStringLiteral("tavrinox.capture.OLD"), QStringLiteral("t"), QStringLiteral("b"),
                                    true, {}};
        test::awaitTask([&]() -> QCoro::Task<bool> {
            QCoro::Task<void> adding = center.add(request);
            co_await adding;
            co_return true;
        }());
        // The centre has tied the identifier to the number from the fake's reply, which the clicks
        // below refer to.
        ASSERT_EQ(center.serverID(request.identifier), std::optional<uint>(1));

        // A click from the living server has to arrive first. Without this proof that clicks get
        // through, the silence checked further down would mean nothing.
        emitClick(first, 1);
        EXPECT_TRUE(test::eventuallyEqual([&] { return clicked; }, QStringList{request.identifier}));

        // The server goes away without closing its notifications; a new one numbers from 1 again,
        // and its number 1 is someone else's notification.
        ASSERT_TRUE(first.unregisterService(QStringLiteral("org.freedesktop.Notifications")));
        ASSERT_TRUE(serve(second, secondServer));
        // The centre learns of the new owner through the bus, so the test waits until the old
        // number is forgotten. A click sent sooner could still be matched to the old notification.
        ASSERT_TRUE(test::waitUntil([&] { return !center.serverID(request.identifier); }))
            << "the change of server seen";
        // The bus keeps one sender's messages in order, so once a sentinel sent through the second
        // connection after the click has arrived, the click has been delivered too. That makes it
        // sound to check that nothing was added to the list.
        test::DBusSentinel sentinel(client);
        emitClick(second, 1);
        ASSERT_TRUE(sentinel.passThrough(second));
        EXPECT_EQ(clicked, QStringList{request.identifier});
        EXPECT_FALSE(center.serverID(request.identifier));
    }
    for (const char* name : {"tavrinox-server-1", "tavrinox-server-2", "tavrinox-client"}) {
        QDBusConnection::disconnectFromBus(QString::fromLatin1(name));
    }
}

// Every notification carries the program's icon as the freedesktop Desktop Notifications raw
// "image-data": width, height, row stride, alpha, 8 bits a sample, 4 channels, RGBA rows.
TEST(FreedesktopNotificationCenter, NotificationsCarryTheProgramsIcon)
{
    PrivateBus bus;
    ASSERT_FALSE(bus.address.isEmpty()) << "dbus-daemon did not start";
    {
        QDBusConnection serverBus = bus.connect(QStringLiteral("tavrinox-icon-server"));
        QDBusConnection client = bus.connect(QStringLiteral("tavrinox-icon-client"));
        FakeNotificationServer server;
        ASSERT_TRUE(serve(serverBus, server));
        FreedesktopNotificationCenter center(client);
        // Six by four pixels, so that width and height cannot be swapped unnoticed. The channels
        // of the fill differ from one another, so a wrong byte order shows as well.
        QImage icon(6, 4, QImage::Format_ARGB32);
        icon.fill(QColor(200, 40, 10, 255));
        // The last pixel of the last row gets its own colour and half opacity, to show that the
        // rows are complete and that alpha is kept.
        icon.setPixelColor(5, 3, QColor(0, 0, 255, 128));
        center.setApplicationIcon(icon);
        test::awaitTask([&]() -> QCoro::Task<bool> {
            QCoro::Task<void> adding = center.add(NotificationRequest{QStringLiteral("tavrinox.capture.ICON"),
                                                                      QStringLiteral("Saved"), QStringLiteral("a.png"),
                                                                      false, {}});
            co_await adding;
            co_return true;
        }());
        ASSERT_TRUE(test::waitUntil([&] { return server.notifications.size() == 1; }));
        const QList<QVariant> arguments = server.notifications.first().arguments();
        // Notify takes eight arguments, and the hints are the seventh, at index 6.
        ASSERT_EQ(arguments.size(), 8);
        const QVariantMap hints = qdbus_cast<QVariantMap>(arguments.at(6));
        ASSERT_TRUE(hints.contains(QStringLiteral("image-data")));
        // A structure inside a variant arrives still packed as a QDBusArgument. Its fields have to
        // be read in the order they were written, between beginStructure and endStructure.
        const QDBusArgument image = hints.value(QStringLiteral("image-data")).value<QDBusArgument>();
        int width = 0, height = 0, stride = 0, bits = 0, channels = 0;
        bool alpha = false;
        QByteArray data;
        image.beginStructure();
        image >> width >> height >> stride >> alpha >> bits >> channels >> data;
        image.endStructure();
        // The stride is 6 pixels times 4 bytes, so 24, with no padding; 4 rows of 24 bytes give
        // the 96 bytes asserted below.
        EXPECT_EQ((std::vector<int>{width, height, stride, bits, channels}), (std::vector<int>{6, 4, 24, 8, 4}));
        EXPECT_TRUE(alpha);
        ASSERT_EQ(data.size(), 96);
        // 200, 40, 10 and 255 are C8, 28, 0A and FF in hexadecimal, in the order red, green, blue,
        // alpha.
        EXPECT_EQ(QByteArray(data.constData(), 4), QByteArray("\xC8\x28\x0A\xFF", 4));
        // The length is given because the bytes begin with zeros, where a plain C string would
        // end. Blue stays FF beside alpha 80, so the colour is not multiplied by its alpha.
        EXPECT_EQ(data.right(4), QByteArray("\x00\x00\xFF\x80", 4));
    }
    for (const char* name : {"tavrinox-icon-server", "tavrinox-icon-client"}) {
        QDBusConnection::disconnectFromBus(QString::fromLatin1(name));
    }
}
