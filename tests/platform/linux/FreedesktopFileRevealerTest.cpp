/*
 * Reveals a file over a bus connection that cannot be made and expects the callback to get the
 * folder around it, once and as a file URL, instead of the file itself.
 */
#include "platform/linux/FreedesktopFileRevealer.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace tavrinox;

TEST(FreedesktopFileRevealer, WithoutABusTheFolderIsOpened)
{
    QList<QUrl> opened;
    FreedesktopFileRevealer revealer(
        QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("tavrinox-no-bus-2")),
        [&](const QUrl& folder) { opened.append(folder); });
    revealer.reveal(QStringLiteral("/home/u/Pictures/Tavrinox/shot 1.png"));
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile("/home/u/Pictures/Tavrinox")});
    QDBusConnection::disconnectFromBus(QStringLiteral("tavrinox-no-bus-2"));
}
