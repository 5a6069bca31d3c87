/*
 * Opens a path only when it is an existing directory, so a plain file never reaches its handler.
 */
#include "platform/linux/DesktopFolderOpener.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace tavrinox {

bool DesktopFolderOpener::openFolder(const QString& absolutePath)
{
    if (!QFileInfo(absolutePath).isDir()) {
        return false;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(absolutePath));
}

} // namespace tavrinox
