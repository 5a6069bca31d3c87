/*
 * Asks a file manager over D-Bus to show a file, and opens the file's parent folder instead when
 * the bus is not connected or the call fails. reveal returns without waiting for the reply, so
 * that second case is handled later, from the event loop.
 */
#include "platform/linux/FreedesktopFileRevealer.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFileInfo>

namespace tavrinox {

FreedesktopFileRevealer::FreedesktopFileRevealer(QDBusConnection bus, FolderOpener opener)
    : bus_(std::move(bus)), opener_(std::move(opener))
{
    if (!opener_) {
        opener_ = [](const QUrl& folder) { QDesktopServices::openUrl(folder); };
    }
}

void FreedesktopFileRevealer::reveal(const QString& absolutePath)
{
    const QUrl folder = QUrl::fromLocalFile(QFileInfo(absolutePath).absolutePath());
    if (!bus_.isConnected()) {
        opener_(folder);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(absolutePath).toString(QUrl::FullyEncoded)} << QString();
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call));
    // The lambda holds its own copies of the folder and the opener, so a reply may arrive after
    // the revealer is gone. deleteLater is needed because the watcher is still emitting its
    // signal.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [watcher, folder, opener = opener_] {
                         if (watcher->isError()) {
                             opener(folder);
                         }
                         watcher->deleteLater();
                     });
}

} // namespace tavrinox
