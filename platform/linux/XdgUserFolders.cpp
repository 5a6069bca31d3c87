#include "platform/UserFolders.h"

#include <QDir>
#include <QStandardPaths>

namespace tavrinox {

namespace {

// Qt reads the XDG user-dirs file for these; an unnamed or empty folder is none.
std::optional<QString> location(QStandardPaths::StandardLocation kind)
{
    const QString path = QStandardPaths::writableLocation(kind);
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return QDir::cleanPath(path);
}

} // namespace

UserFolders UserFolders::current()
{
    UserFolders folders;
    folders.home = QDir::cleanPath(QDir::homePath());
    folders.pictures = location(QStandardPaths::PicturesLocation);
    folders.desktop = location(QStandardPaths::DesktopLocation);
    folders.downloads = location(QStandardPaths::DownloadLocation);
    folders.applicationSupport = location(QStandardPaths::GenericDataLocation);
    return folders;
}

} // namespace tavrinox
