/*
 * Stores bytes as uniquely named .png files in a private per-user folder and deletes what has
 * outlived its interval. Both entry points get the folder from openOwnDirectory and then list,
 * create, rename and delete relative to that descriptor, so the folder that was checked is the one
 * used even if the path changes meanwhile. A write makes the folder, opens it, sets and verifies
 * its mode, prunes, and only then writes and renames the new file. pruneExpired shares the pruning
 * but creates no folder and changes no mode. The store keeps just its root path and interval.
 */
#include "core/output/TemporaryPreviewFileStore.h"
#include "core/io/PosixFile.h"
#include "core/io/UniqueFd.h"

#include "core/output/SafeFileNamer.h"

#include <QDir>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTextBoundaryFinder>
#include <QUuid>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrinox {

// The base class is initialised before the members, so describe still reads the full path before
// it is moved into path_.
TemporaryPreviewFileError::TemporaryPreviewFileError(Code code, QString path, int systemError)
    : TypedError(code, describe(code, path, systemError)), path_(std::move(path)), systemError_(systemError)
{
}

QString TemporaryPreviewFileError::describe(Code code, const QString& path, int systemError)
{
    QString text;
    switch (code) {
    case Code::cannotCreateDirectory:
        text = QStringLiteral("The preview folder “%1” could not be created.");
        break;
    case Code::unsafeDirectory:
        text = QStringLiteral("The preview folder “%1” is not a private folder of this user.");
        break;
    case Code::cannotListDirectory:
        text = QStringLiteral("The preview folder “%1” could not be read.");
        break;
    case Code::cannotReadDate:
        text = QStringLiteral("The modification date of “%1” could not be read.");
        break;
    case Code::cannotWriteFile:
        text = QStringLiteral("The preview file “%1” could not be written.");
        break;
    }
    text = text.arg(path);
    // Zero means there is no system error to explain, as when the folder opened but has the wrong
    // owner or mode.
    if (systemError != 0) {
        text += QLatin1Char(' ') + QString::fromLocal8Bit(std::strerror(systemError));
    }
    return text;
}

namespace {
using Error = TemporaryPreviewFileError;

// Counted in bytes, not characters: an accented letter or an emoji takes several in UTF-8.
constexpr std::size_t kMaximumNameBytes = 255;

// Opens the preview folder without following a link and checks it belongs to this user.
// -1 with errno ENOENT when it does not exist.
int openOwnDirectory(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    UniqueFd fd(::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd) {
        const int error = errno;
        if (error == ENOENT) {
            return -1;
        }
        // ELOOP: the folder is a link; ENOTDIR: something else stands in its place.
        throw Error(Error::Code::unsafeDirectory, path, error);
    }
    struct stat info {};
    // Checked on the open descriptor rather than the path, so the folder cannot be swapped between
    // check and use.
    if (::fstat(fd.get(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) {
        throw Error(Error::Code::unsafeDirectory, path);
    }
    // The caller takes ownership and must close the descriptor.
    return fd.release();
}

// Seconds since the epoch with the nanoseconds as a fraction, the unit in which pruning compares
// ages.
double modificationSeconds(const struct stat& info)
{
    return double(info.st_mtim.tv_sec) + double(info.st_mtim.tv_nsec) / 1e9;
}

// Deletes the contents of a folder without following links; failures are ignored.
void removeContents(int directoryFd)
{
    // closedir closes the descriptor it was given, so the listing runs on a duplicate and
    // directoryFd stays usable for the calls below.
    UniqueFd listFd(::dup(directoryFd));
    DIR* dir = listFd ? ::fdopendir(listFd.get()) : nullptr;
    if (!dir) {
        return;
    }
    listFd.release();  // closedir closes it
    const auto closeDir = qScopeGuard([dir] { ::closedir(dir); });
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) {
            continue;
        }
        struct stat info {};
        // A link is examined itself, not its target, so it ends up in the plain unlink branch and
        // what it points to is left alone.
        if (::fstatat(directoryFd, name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
            continue;
        }
        // A subfolder is emptied first because AT_REMOVEDIR only removes empty folders. If it
        // cannot be opened, the removal is still tried.
        if (S_ISDIR(info.st_mode)) {
            const UniqueFd child(::openat(directoryFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (child.get() >= 0) {
                removeContents(child.get());
            }
            ::unlinkat(directoryFd, name, AT_REMOVEDIR);
        } else {
            ::unlinkat(directoryFd, name, 0);
        }
    }
}

// Judges only the direct entries by date: an expired subfolder goes with its whole contents,
// however recent those are. File names are not looked at, so leftovers of interrupted writes
// expire too.
void pruneOpenDirectory(int directoryFd, const QString& path, double nowSeconds, double expirationInterval)
{
    // The duplicate shares its read position with directoryFd, so a second listing through the
    // same descriptor would begin where this one stopped.
    UniqueFd listFd(::dup(directoryFd));
    DIR* dir = listFd ? ::fdopendir(listFd.get()) : nullptr;
    if (!dir) {
        throw Error(Error::Code::cannotListDirectory, path, errno);
    }
    listFd.release();  // closedir closes it
    const auto closeDir = qScopeGuard([dir] { ::closedir(dir); });

    // readdir returns null both at the end and on failure; only errno tells them apart, so it must
    // be zero before each call.
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) {
            errno = 0;
            continue;
        }
        struct stat info {};
        if (::fstatat(directoryFd, name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
            const int error = errno;
            if (error == ENOENT) {
                // Removed meanwhile: nothing left to date.
                errno = 0;
                continue;
            }
            throw Error(Error::Code::cannotReadDate, path + u'/' + QFile::decodeName(name), error);
        }
        // Strictly older: with an interval of 3600 and now at 10000, an item dated 6400 stays and
        // one dated 6399.5 goes. Dates in the future give a negative age and stay.
        if (nowSeconds - modificationSeconds(info) > expirationInterval) {
            if (S_ISDIR(info.st_mode)) {
                const UniqueFd child(::openat(directoryFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
                if (child.get() >= 0) {
                    removeContents(child.get());
                }
                ::unlinkat(directoryFd, name, AT_REMOVEDIR);
            } else {
                ::unlinkat(directoryFd, name, 0);
            }
        }
        // The ignored deletion failures above may have set errno, which would otherwise pass for a
        // listing failure after the loop.
        errno = 0;
    }
    if (errno != 0) {
        throw Error(Error::Code::cannotListDirectory, path, errno);
    }
}

// Drops whole characters from the end of the stem until the file name fits the file system.
QString fittingStem(const QString& stem, qsizetype otherBytes)
{
    // otherBytes covers the prefix and tail. With ten-digit seconds they take 10 + 52 bytes, which
    // leaves 193 for the stem.
    if (std::size_t(stem.toUtf8().size() + otherBytes) <= kMaximumNameBytes) {
        return stem;
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, stem);
    finder.toEnd();
    qsizetype end = stem.size();
    // Steps back one grapheme at a time, so neither a surrogate pair nor a letter with its
    // combining marks is split.
    while (end > 0 && std::size_t(stem.left(end).toUtf8().size() + otherBytes) > kMaximumNameBytes) {
        finder.setPosition(end);
        end = finder.toPreviousBoundary();
    }
    // The finder gives 0 or -1 once no character fits; a fixed stem then keeps the name from
    // having an empty middle.
    return end > 0 ? stem.left(end) : QStringLiteral("preview");
}

} // namespace

TemporaryPreviewFileStore::TemporaryPreviewFileStore(QString rootDirectory, double expirationInterval)
    : rootDirectory_(std::move(rootDirectory)), expirationInterval_(expirationInterval)
{
}

QString TemporaryPreviewFileStore::defaultRootDirectory()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // A relative value is treated like an unset one, since it would depend on the working
    // directory.
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime)) {
        return runtime;
    }
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
}

QString TemporaryPreviewFileStore::directory() const
{
    return QDir(rootDirectory_).filePath(QStringLiteral(".TavrinoxPreviews"));
}

QString TemporaryPreviewFileStore::write(const QByteArray& data, const QString& fileStem, const QDateTime& now) const
{
    const QString folder = directory();
    // Something other than a folder in the way (ENOTDIR) is refused as unsafe below.
    if (const int error = makePrivateFolders(folder); error != 0 && error != ENOTDIR) {
        throw Error(Error::Code::cannotCreateDirectory, folder, error);
    }
    const UniqueFd directoryFd(openOwnDirectory(folder));
    // The folder was there a moment ago, so a missing one here means it was removed between
    // creation and opening.
    if (directoryFd.get() < 0) {
        throw Error(Error::Code::cannotCreateDirectory, folder, ENOENT);
    }
    ::fchmod(directoryFd.get(), 0700);
    struct stat info {};
    // Reads back the mode that actually holds instead of relying on the result of fchmod. The mask
    // includes the setuid, setgid and sticky bits, so 02700 is refused as well.
    if (::fstat(directoryFd.get(), &info) != 0 || (info.st_mode & 07777) != 0700) {
        throw Error(Error::Code::unsafeDirectory, folder);
    }

    // Runs before the new file exists, so a listing or date failure ends the write with nothing to
    // clean up.
    pruneOpenDirectory(directoryFd.get(), folder, double(now.toMSecsSinceEpoch()) / 1000.0, expirationInterval_);

    const QString seconds = QString::number(now.toMSecsSinceEpoch() / 1000);
    // Used in both the temporary and the final name, which keeps two writes within the same second
    // apart.
    const QString identifier = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    const QString tail = u'-' + seconds + u'-' + identifier + QStringLiteral(".png");
    const QString prefix = QStringLiteral(".Tavrinox-");
    const QString stem = fittingStem(SafeFileNamer::stem(fileStem, QStringLiteral("preview"), 80),
                                     prefix.toUtf8().size() + tail.toUtf8().size());
    const QString name = prefix + stem + tail;
    const QString path = QDir(folder).filePath(name);

    // Written under a temporary name and renamed, so a reader never sees a partial file.
    const QByteArray temporaryName = QFile::encodeName(QStringLiteral(".Tavrinox-writing-") + identifier);
    UniqueFd fd(::openat(directoryFd.get(), temporaryName.constData(),
                         O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd) {
        throw Error(Error::Code::cannotWriteFile, path, errno);
    }
    bool ok = writeAll(fd.get(), data);
    // Saved at once, because the close below may overwrite errno.
    int error = ok ? 0 : errno;
    // Closing can report a delayed write error. An earlier write error takes precedence, as it is
    // the cause.
    if (fd.close() != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::renameat(directoryFd.get(), temporaryName.constData(), directoryFd.get(),
                         QFile::encodeName(name).constData()) != 0) {
        ok = false;
        error = errno;
    }
    // Reached with the first error already saved, so removing the temporary file cannot change
    // what is reported.
    if (!ok) {
        ::unlinkat(directoryFd.get(), temporaryName.constData(), 0);
        throw Error(Error::Code::cannotWriteFile, path, error);
    }
    return path;
}

void TemporaryPreviewFileStore::pruneExpired(const QDateTime& now) const
{
    const QString folder = directory();
    const UniqueFd directoryFd(openOwnDirectory(folder));
    // No folder means nothing to expire. A link or a folder of another owner still throws from
    // openOwnDirectory.
    if (directoryFd.get() < 0) {
        return;
    }
    pruneOpenDirectory(directoryFd.get(), folder, double(now.toMSecsSinceEpoch()) / 1000.0, expirationInterval_);
}

} // namespace tavrinox
