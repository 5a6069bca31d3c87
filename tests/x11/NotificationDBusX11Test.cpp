// Notifications against the session's real notification server (dunst on a private bus).
#include "app/foundation/notifications/NotificationDeliveryController.h"
#include "platform/fake/FakeFileRevealer.h"
#include "platform/linux/FreedesktopFileRevealer.h"
#include "platform/linux/FreedesktopNotificationCenter.h"
#include "tests/support/AwaitTask.h"
#include "tests/support/DBusSentinel.h"
#include "tests/support/Eventually.h"
#include "tests/support/BackgroundTask.h"
#include "tests/support/QtPrinters.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

using namespace tavrinox;

namespace {

// Posts notifications over D-Bus, plays the user through the dunstctl command and checks what
// comes back. The tests go from the bare notification centre to the delivery controller, which
// ties a click to revealing the saved file, and end with the file revealer alone. They share one
// server, so those that count or click notifications first close what earlier tests left. Answers
// arrive asynchronously, so results are mostly polled for.
QString dunstctl(const QStringList& arguments)
{
    QProcess p;
    p.start(QStringLiteral("dunstctl"), arguments);
    // The result is not checked: if the program is missing or too slow, the caller gets whatever
    // was printed, usually an empty string.
    p.waitForFinished(5000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

QCoro::Task<bool> post(FreedesktopNotificationCenter& center, NotificationRequest request)
{
    // Wraps add, which yields no value, so that callers get true once it ends without an
    // exception. The centre is not used here after this call, only the task is, which matters to
    // the test that destroys the centre meanwhile.
    QCoro::Task<void> adding = center.add(std::move(request));
    co_await adding;
    co_return true;
}

} // namespace

TEST(NotificationDBus, ServerAnswersAndPostingReturnsAnID)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    ASSERT_TRUE(bus.isConnected());
    // Asks the server directly, so a missing server shows up here and not as a fault of the
    // centre.
    const QDBusMessage info = bus.call(QDBusMessage::createMethodCall(
        "org.freedesktop.Notifications", "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
        "GetServerInformation"));
    ASSERT_EQ(info.type(), QDBusMessage::ReplyMessage) << info.errorMessage().toStdString();
    ASSERT_EQ(info.arguments().size(), 4);
    EXPECT_FALSE(info.arguments()[0].toString().isEmpty());  // server name

    FreedesktopNotificationCenter center;
    EXPECT_EQ(test::awaitTask(center.authorizationStatus()), NotificationAuthorizationStatus::authorized);
    EXPECT_TRUE(test::awaitTask(center.requestAuthorization()));
    // The body holds characters that are special in markup, as a file name may.
    NotificationRequest request{"tavrinox.capture.TEST-1", "Saved", "a < b & c.png", true, {}};
    EXPECT_TRUE(test::awaitTask(post(center, request)));
    const std::optional<uint> id = center.serverID(request.identifier);
    ASSERT_TRUE(id);
    // The protocol never gives out 0 as a notification ID.
    EXPECT_GT(*id, 0u);
    dunstctl({"close-all"});
}

TEST(NotificationDBus, ACentreDestroyedWhileItPostsIsLeftAlone)
{
    // The program's state (and its centre) can go while a capture's notification is on its way.
    auto center = std::make_unique<FreedesktopNotificationCenter>();
    // A QCoro task starts running at once, so the post is already under way when the centre goes
    // on the next line.
    test::BackgroundTask<bool> posting(post(*center, {"tavrinox.capture.TEST-GONE", "Saved", "x.png", false, {}}));
    center.reset();
    ASSERT_TRUE(test::waitUntil([&] { return posting.done(); }));
    EXPECT_FALSE(posting.error());
    dunstctl({"close-all"});
}

TEST(NotificationDBus, ClickingTheNotificationRevealsTheSavedFile)
{
    if (QStandardPaths::findExecutable("dunstctl").isEmpty()) {
        GTEST_SKIP() << "dunstctl is not installed";
    }
    // Leaves the notification delivered below as the only one, so the count of 1 and the click
    // both mean that one.
    dunstctl({"close-all"});
    auto center = std::make_shared<FreedesktopNotificationCenter>();
    auto revealer = std::make_shared<FakeFileRevealer>();
    NotificationDeliveryController controller(center, revealer);
    // The path holds a "./" on purpose: the revealer must get it without, as
    // /tmp/tavrinox-test/shot.png.
    const NotificationAuthorizationStatus status = test::awaitTask(
        controller.deliver("Saved", "shot.png", QUrl::fromLocalFile("/tmp/tavrinox-test/./shot.png")));
    EXPECT_EQ(status, NotificationAuthorizationStatus::authorized);

    // Delivery can end before the notification is on screen, and a click sent too early would find
    // nothing to act on.
    EXPECT_TRUE(test::eventuallyEqual([] { return dunstctl({"count", "displayed"}); }, QString("1")));
    dunstctl({"action", "0"});  // the user clicks the notification itself
    EXPECT_TRUE(test::eventuallyEqual([&] { return revealer->revealed; }, QStringList{"/tmp/tavrinox-test/shot.png"}));
    dunstctl({"close-all"});
}

TEST(NotificationDBus, AnswersFromAnyoneButTheServerAreIgnored)
{
    dunstctl({"close-all"});
    auto center = std::make_shared<FreedesktopNotificationCenter>();
    auto revealer = std::make_shared<FakeFileRevealer>();
    NotificationDeliveryController controller(center, revealer);
    test::awaitTask(controller.deliver("Saved", "shot.png", QUrl::fromLocalFile("/tmp/tavrinox-test/shot.png")));

    // Another client on the bus forges a click on the very notification.
    QDBusConnection forger = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "tavrinox-forger");
    ASSERT_TRUE(forger.isConnected());
    test::DBusSentinel sentinel(QDBusConnection::sessionBus());
    EXPECT_TRUE(test::eventuallyEqual([] { return dunstctl({"count", "displayed"}); }, QString("1")));
    // The real ID is not looked up. Every ID from 1 to 63 is tried, and the notification's has to
    // be among them for the test to mean anything.
    for (uint id = 1; id < 64; ++id) {
        // Path, interface and signal name equal those of a genuine click, which leaves the sender
        // as the only difference.
        QDBusMessage signal = QDBusMessage::createSignal("/org/freedesktop/Notifications",
                                                         "org.freedesktop.Notifications", "ActionInvoked");
        signal << id << QStringLiteral("default");
        forger.send(signal);
    }
    // An empty list straight after sending would prove nothing. The bus keeps the order of one
    // sender's messages, so once the sentinel's has come through, the forged ones have too.
    ASSERT_TRUE(sentinel.passThrough(forger));
    EXPECT_TRUE(revealer->revealed.isEmpty());
    QDBusConnection::disconnectFromBus("tavrinox-forger");
    dunstctl({"close-all"});
}

TEST(NotificationDBus, RevealWithoutAFileManagerServiceOpensTheFolder)
{
    QList<QUrl> opened;
    // The callback stands in for opening a folder and only records it, so no window appears.
    FreedesktopFileRevealer revealer(QDBusConnection::sessionBus(), [&](const QUrl& folder) { opened.append(folder); });
    revealer.reveal("/tmp/tavrinox-test/shot.png");
    // The folder that holds the file is expected, not the file itself.
    EXPECT_TRUE(test::eventuallyEqual([&] { return opened; }, QList<QUrl>{QUrl::fromLocalFile("/tmp/tavrinox-test")}));
}
