// One instance per session over the test session's bus: hand-over and refusal of unknown requests.
#include <QDBusConnection>
#include <QDBusMessage>

#include <gtest/gtest.h>

#include "app/foundation/program/SingleInstance.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/Eventually.h"

namespace tavrinox {
namespace {

using namespace std::chrono_literals;

// A second connection stands in for a second process.
QDBusConnection secondConnection()
{
    // Qt keeps connections by name: until disconnectFromBus drops "second-start", another call
    // returns the same one. It has its own unique name on the bus, apart from sessionBus().
    return QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("second-start"));
}

TEST(SingleInstance, ALaterStartHandsItsRequestsToTheFirst)
{
    SingleInstance first(QDBusConnection::sessionBus());
    // Stops the test here if another owner already holds the name on this bus, since the steps
    // below need `first` to be the primary.
    ASSERT_EQ(first.claim({}).claim, SingleInstance::Claim::primary);
    QList<QList<LaunchRequest>> received;
    QObject::connect(&first, &SingleInstance::requestsReceived,
                     [&](const QList<LaunchRequest>& requests) { received.append(requests); });

    {
        // The inner scope destroys `second` before its connection is dropped by name below.
        SingleInstance second(secondConnection());
        const auto requests = QList<LaunchRequest>{LaunchRequest::resetOnboarding, LaunchRequest::openMainWindow};
        EXPECT_EQ(second.claim(requests).claim, SingleInstance::Claim::handedOver);
        ASSERT_TRUE(test::waitUntil([&] { return !received.isEmpty(); }, 3s, "the hand-over"));
        // List equality includes the order: resetOnboarding has to arrive before openMainWindow.
        EXPECT_EQ(received.constFirst(), requests);
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("second-start"));
}

TEST(SingleInstance, UnknownRequestsAreRefusedWhole)
{
    SingleInstance first(QDBusConnection::sessionBus());
    ASSERT_EQ(first.claim({}).claim, SingleInstance::Claim::primary);
    int received = 0;
    QObject::connect(&first, &SingleInstance::requestsReceived, [&] { ++received; });

    QDBusConnection other = secondConnection();
    // The first list pairs a known request with an unknown one, so acting on the known half would
    // raise `received`; the second uses the command-line spelling.
    for (const QStringList& hostile : {QStringList{"openMainWindow", "runCommand"}, QStringList{"--open-main-window"}}) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QLatin1String(SingleInstance::kServiceName), QLatin1String(SingleInstance::kObjectPath),
            QLatin1String(SingleInstance::kInterface), QLatin1String(SingleInstance::kMethod));
        call << hostile;
        // `first` lives in this thread, so the wait has to keep the event loop running for it to
        // answer within the 3000 ms.
        const QDBusMessage answer = other.call(call, QDBus::BlockWithGui, 3000);
        EXPECT_EQ(answer.type(), QDBusMessage::ErrorMessage) << hostile.join(',').toStdString();
        // A timeout is an ErrorMessage too; only the name tells a refusal from no answer.
        EXPECT_EQ(answer.errorName(), QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));
    }
    // Delivers events still queued, so a late signal counts before the check for zero.
    QCoreApplication::processEvents();
    EXPECT_EQ(received, 0);
    QDBusConnection::disconnectFromBus(QStringLiteral("second-start"));
}

} // namespace
} // namespace tavrinox
