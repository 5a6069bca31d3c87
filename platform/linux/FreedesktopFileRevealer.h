#pragma once

// Reveals a file through the desktop's file manager service (org.freedesktop.FileManager1
// ShowItems); without one, the file's folder is opened instead.

#include "platform/FileRevealer.h"

#include <QDBusConnection>
#include <QUrl>

#include <functional>

namespace tavrinox {

class FreedesktopFileRevealer final : public FileRevealer {
public:
    using FolderOpener = std::function<void(const QUrl& folder)>;

    // No opener means QDesktopServices.
    explicit FreedesktopFileRevealer(QDBusConnection bus = QDBusConnection::sessionBus(), FolderOpener opener = {});

    void reveal(const QString& absolutePath) override;

private:
    QDBusConnection bus_;
    FolderOpener opener_;
};

} // namespace tavrinox
