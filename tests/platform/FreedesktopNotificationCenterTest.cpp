/*
 * Checks the notification center where no message bus can be reached, and the escaping of body
 * text.
 */
#include "platform/linux/FreedesktopNotificationCenter.h"
#include "tests/app/capture/AwaitTask.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace tavrinox;

TEST(FreedesktopNotificationCenter, WithoutABusNothingMayBePosted)
{
    FreedesktopNotificationCenter center(
        QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("tavrinox-no-bus")));
    EXPECT_EQ(test::awaitTask(center.authorizationStatus()), NotificationAuthorizationStatus::denied);
    EXPECT_FALSE(test::awaitTask(center.requestAuthorization()));
    NotificationRequest request{QStringLiteral("tavrinox.capture.X"), QStringLiteral("t"), QStringLiteral("b"), true, {}};
    // The wrapper turns a task without a value into one with a result, and co_await passes the
    // error on. The closure holding the captures lives until awaitTask returns.
    EXPECT_THROW(test::awaitTask([&]() -> QCoro::Task<bool> {
                     QCoro::Task<void> adding = center.add(request);
                     co_await adding;
                     co_return true;
                 }()),
                 UserNotificationError);
    // Qt keeps a named connection until it is closed by that name.
    QDBusConnection::disconnectFromBus(QStringLiteral("tavrinox-no-bus"));
}

TEST(FreedesktopNotificationCenter, BodyIsEscapedForMarkupReadingServers)
{
    // An ampersand must be escaped before the brackets, or "&lt;" would become "&amp;lt;".
    EXPECT_EQ(FreedesktopNotificationCenter::escapedBody(QStringLiteral("a < b & <b>c</b>")),
              "a &lt; b &amp; &lt;b&gt;c&lt;/b&gt;");
}
