/*
 * Answers by asking the virtual getters again on each call and keeping no copy.
 */
#include "app/foundation/models/CaptureFolders.h"

#include <QDir>

#include "app/output/CaptureStatusTexts.h"
#include "core/io/PosixFile.h"

namespace tavrinox {

QString CaptureFolders::homeFolder() const
{
    const std::optional<UserFolders> folders = userFolders();
    return folders ? folders->home : QDir::homePath();
}

QString CaptureFolders::saveDirectoryDisplayPath() const
{
    // Both paths are cleaned first, so doubled or trailing slashes cannot make them differ.
    return abbreviatedPath(QDir::cleanPath(saveDirectory()), QDir::cleanPath(homeFolder()));
}

bool CaptureFolders::isSaveDirectoryWritable() const { return canWriteFolder(saveDirectory()); }

} // namespace tavrinox
