/*
 * Chooses where a folder chooser opens and turns the folder picked there into the one captures are
 * saved in, creating that folder when needed.
 */
#include "app/output/SaveDirectoryPicker.h"

#include "app/output/FileSystemError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>

namespace tavrinox {

// Without a Pictures folder, home takes its place.
SaveDirectoryPicker::SaveDirectoryPicker(const UserFolders& folders)
    : picturesDirectory_(folders.pictures.value_or(folders.home)), home_(folders.home)
{
}

QString SaveDirectoryPicker::chooserStartFolder(const QString& saveFolder) const
{
    // The first entry that is a directory at this moment wins; an empty path is skipped.
    for (const QString& folder : {saveFolder, picturesDirectory_, home_}) {
        if (!folder.isEmpty() && QFileInfo(folder).isDir()) {
            return QDir::cleanPath(folder);
        }
    }
    return QDir::homePath();
}

QString SaveDirectoryPicker::prepareCaptureDirectory(const QString& chosenFolder) const
{
    // Cleaning removes a trailing slash, which would leave the file name empty: "/a/Tavrinox/"
    // must yield "Tavrinox" or a second folder would be nested inside.
    const QString chosen = QDir::cleanPath(chosenFolder);
    const QString name = QFileInfo(chosen).fileName();
    const QString captureFolder = (name == QLatin1String("Tavrinox") || name == QLatin1String("Brevolin"))
                                      ? chosen
                                      : chosen + QStringLiteral("/Tavrinox");
    // An existing folder is used with the permissions it has; mode 0700 below applies to a new
    // one.
    if (QFileInfo(captureFolder).isDir()) {
        return captureFolder;
    }
    // The parent was just chosen, so only the last folder is made.
    if (::mkdir(QFile::encodeName(captureFolder).constData(), 0700) != 0) {
        throw FileSystemError(errno, captureFolder);
    }
    return captureFolder;
}

FolderPickerRequest SaveDirectoryPicker::makeOpenPanel(const QString& directory, const QString& prompt) const
{
    FolderPickerRequest request;
    request.directory = directory;
    request.prompt = prompt;
    request.canChooseFiles = false;
    request.canChooseDirectories = true;
    request.canCreateDirectories = true;
    request.allowsMultipleSelection = false;
    return request;
}

} // namespace tavrinox
