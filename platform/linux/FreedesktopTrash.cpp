/*
 * Moves an item into a trash folder by renaming it, after writing a small info file that records
 * where it came from. trashItem() checks the path, prepares the folders, refuses an item on
 * another file system and then tries names until one is free in both info/ and files/. The info
 * file comes first and claims the name; the item itself is touched only by the final rename. Each
 * failure becomes a TrashError carrying the errno value.
 */
#include "platform/linux/FreedesktopTrash.h"

#include "core/io/PosixFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrinox {

namespace {

// Groups errno values into the codes a caller can act on; the number itself travels along in
// fail().
TrashError::Code codeFor(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return TrashError::Code::notFound;
    case EXDEV:
        return TrashError::Code::crossDevice;
    case EACCES:
    case EPERM:
    case EROFS:
        return TrashError::Code::permissionDenied;
    default:
        return TrashError::Code::other;
    }
}

[[noreturn]] void fail(int error, const QString& path)
{
    throw TrashError(codeFor(error), path, error);
}

// Creates the folder private to the user when it is missing; an existing one is kept as it is
// (a link to a folder included: the home trash is the user's own to arrange).
void ensurePrivateFolder(const QByteArray& path, const QString& itemPath)
{
    // EEXIST does not say what is there, hence the stat below. It follows links, so a link to a
    // folder passes and a dangling one fails with ENOENT.
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
        fail(errno, itemPath);
    }
    struct stat info {};
    if (::stat(path.constData(), &info) != 0) {
        fail(errno, itemPath);
    }
    if (!S_ISDIR(info.st_mode)) {
        // Something other than a folder in its place: never write into or over it.
        throw TrashError(TrashError::Code::other, itemPath, ENOTDIR);
    }
}

// "name.ext", then "name 2.ext", "name 3.ext", ...
QString candidateName(const QString& fileName, int attempt)
{
    if (attempt == 1) {
        return fileName;
    }
    // The number goes before the last dot only: "archive.tar.gz" becomes "archive.tar 2.gz". A
    // leading dot is not an extension, so ".profile" becomes ".profile 2".
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString suffix = QStringLiteral(" ") + QString::number(attempt);
    if (dot <= 0) {
        return fileName + suffix;
    }
    return fileName.left(dot) + suffix + fileName.mid(dot);
}

} // namespace

FreedesktopTrash::FreedesktopTrash() : FreedesktopTrash(homeTrashDirectory()) {}

FreedesktopTrash::FreedesktopTrash(QString trashDirectory, FileSystemCalls& calls)
    : trashDirectory_(QDir::cleanPath(std::move(trashDirectory))), calls_(&calls)
{
}

QString FreedesktopTrash::homeTrashDirectory()
{
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative value is treated like an unset one; otherwise the trash would depend on the
    // working directory.
    if (dataHome.isEmpty() || !QDir::isAbsolutePath(dataHome)) {
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    }
    return QDir::cleanPath(dataHome + QStringLiteral("/Trash"));
}

QString FreedesktopTrash::trashItem(const QString& absolutePath)
{
    // Cleaning also drops a trailing slash, which would make lstat follow a link and leave
    // fileName() below empty.
    const QString path = QDir::cleanPath(absolutePath);
    if (!QDir::isAbsolutePath(path) || path == QStringLiteral("/")) {
        throw TrashError(TrashError::Code::other, absolutePath, EINVAL);
    }
    const QByteArray source = QFile::encodeName(path);
    struct stat item {};
    // lstat looks at a link itself, so a link is trashed as a link, even when its target is gone.
    if (::lstat(source.constData(), &item) != 0) {
        fail(errno, path);
    }

    const QByteArray trash = QFile::encodeName(trashDirectory_);
    const QByteArray filesDir = trash + "/files";
    const QByteArray infoDir = trash + "/info";
    // Only the parents are made here. The cleaned trashDirectory_ has no trailing slash, so path()
    // gives the parent folder and not the trash itself.
    makePrivateFolders(QFileInfo(trashDirectory_).path());
    ensurePrivateFolder(trash, path);
    ensurePrivateFolder(filesDir, path);
    ensurePrivateFolder(infoDir, path);

    struct stat filesInfo {};
    // Asks about files/ and not the trash folder, since files/ may be a link to another file
    // system and is where the item lands.
    if (::stat(filesDir.constData(), &filesInfo) != 0) {
        fail(errno, path);
    }
    if (filesInfo.st_dev != item.st_dev) {
        throw TrashError(TrashError::Code::crossDevice, path, EXDEV);
    }

    // Percent-encoding keeps slashes but turns "/home/u/My file" into "/home/u/My%20file"; a
    // newline in a name becomes %0A and cannot add a line to the info file.
    const QByteArray info = "[Trash Info]\nPath=" + source.toPercentEncoding("/") + "\nDeletionDate="
                            + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1()
                            + "\n";
    const QString fileName = QFileInfo(path).fileName();
    for (int attempt = 1; attempt < 10000; ++attempt) {
        const QByteArray name = QFile::encodeName(candidateName(fileName, attempt));
        const QByteArray infoPath = infoDir + '/' + name + ".trashinfo";
        // O_EXCL makes the check and the claim one step, so two programs trashing the same name
        // cannot both get it.
        const int fd = calls_->open(infoPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) {
                continue;
            }
            fail(errno, path);
        }
        const auto write = [this](int to, const void* data, size_t size) { return calls_->write(to, data, size); };
        const bool written = writeAll(fd, info, write) && calls_->fsync(fd) == 0;
        // Saved at once, because the close below may change errno.
        const int writeError = errno;
        // close comes first in the condition so that the descriptor is closed on the failure path
        // too.
        if (calls_->close(fd) != 0 || !written) {
            const int error = written ? errno : writeError;
            calls_->unlink(infoPath.constData());
            fail(error, path);
        }
        const QByteArray target = filesDir + '/' + name;
        // The info file is complete and synced by now, so an item never arrives in files/ without
        // its record.
        if (calls_->renameNoReplace(source.constData(), target.constData()) == 0) {
            return QFile::decodeName(target);
        }
        // Saved before unlink can overwrite it.
        const int error = errno;
        // The info file is ours alone (created exclusively), so removing it is safe.
        calls_->unlink(infoPath.constData());
        // files/ can hold a name that has no info file; the claim is given up and the next number
        // tried.
        if (error == EEXIST) {
            continue;
        }
        if (error == EINVAL || error == ENOSYS || error == EOPNOTSUPP) {
            // No exclusive rename here; a plain rename could replace an item already in the trash.
            throw TrashError(TrashError::Code::other, path, EOPNOTSUPP);
        }
        fail(error, path);
    }
    // Reached when all 9999 names were taken.
    throw TrashError(TrashError::Code::other, path, EEXIST);
}

} // namespace tavrinox
