#include "app/output/StagedImageExport.h"

#include "app/output/FileSystemError.h"
#include "core/io/PosixFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

#include <cerrno>
#include <optional>
#include <fcntl.h>
#include <unistd.h>

namespace tavrinox {

namespace {

// Documents follow the umask but are never writable by others, nor by the group; folders are
// private (see makePrivateFolders).
constexpr mode_t kFileMode = 0644;

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Removes `path` only while it is still the file we made (`ours`: same device and inode), never
// a file that has taken its name since. Nothing is removed when we do not know our file.
void removeIfStillOurs(FileSystemCalls& calls, const QByteArray& path, const std::optional<struct stat>& ours)
{
    struct stat atPath {};
    if (ours && calls.lstat(path.constData(), &atPath) == 0 && sameFile(atPath, *ours)) {
        calls.unlink(path.constData());
    }
}

// The identity of the file open as `fd`, none when it cannot be read.
std::optional<struct stat> identityOf(FileSystemCalls& calls, int fd)
{
    struct stat info {};
    return calls.fstat(fd, &info) == 0 ? std::optional<struct stat>(info) : std::nullopt;
}

QString newStagingPath(const QString& directory)
{
    return QDir(directory).absoluteFilePath(QLatin1String(StagedImageExport::kNamePrefix)
                                            + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()
                                            + QLatin1String(StagedImageExport::kNameSuffix));
}

// The staging file just created at `path` as the open file `created`, held by an exclusive lock
// on a read-only descriptor of its own (so the writing descriptor can be closed and its deferred
// errors seen). The lock tells a start of the program sweeping stale staging files that this one
// is in use; on a file system without locks the file stays unlocked, and the sweep, unable to
// lock it either, leaves it alone (as it does a file it cannot open). Returns 0, or EAGAIN when
// such a sweep got to the file first.
int lockStagingFile(FileSystemCalls& calls, const QByteArray& path, int created, std::shared_ptr<const UniqueFd>& lock)
{
    UniqueFd fd(calls.open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0));
    if (!fd) {
        return 0;  // a umask without the owner's read bit: unlocked, and out of the sweep's reach
    }
    if (calls.lockExclusively(fd.get()) != 0 && (errno == EWOULDBLOCK || errno == EINTR)) {
        return EAGAIN;
    }
    // Still our file under our name: a sweep may have locked, removed and released it between
    // the creation and the lock.
    struct stat mine {};
    struct stat locked {};
    struct stat atPath {};
    if (calls.fstat(created, &mine) != 0 || calls.fstat(fd.get(), &locked) != 0
        || calls.lstat(path.constData(), &atPath) != 0 || !sameFile(mine, locked) || !sameFile(mine, atPath)) {
        return EAGAIN;
    }
    lock = std::make_shared<const UniqueFd>(std::move(fd));
    return 0;
}

} // namespace

StagedImageExport::StagedImageExport(const QByteArray& data, const QString& directory, FileSystemCalls& calls)
    : calls_(&calls)
{
    if (const int error = makePrivateFolders(
            directory, [&calls](const char* path, mode_t mode) { return calls.mkdir(path, mode); });
        error != 0) {
        throw FileSystemError::folderNotMade(error, directory);
    }
    url_ = newStagingPath(directory);
    const QByteArray path = QFile::encodeName(url_);

    // O_EXCL|O_NOFOLLOW: never write into or through something that was already there.
    const int fd = calls.open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kFileMode);
    if (fd < 0) {
        throw FileSystemError(errno, directory);
    }
    int error = lockStagingFile(calls, path, fd, lock_);
    const auto write = [&calls](int to, const void* bytes, size_t size) { return calls.write(to, bytes, size); };
    if (error == 0 && !writeAll(fd, data, write)) {
        error = errno;
    }
    if (error == 0 && calls.fsync(fd) != 0) {
        error = errno;
    }
    struct stat info {};
    if (error == 0 && calls.fstat(fd, &info) != 0) {
        error = errno;
    }
    if (error != 0) {
        removeIfStillOurs(calls, path, identityOf(calls, fd));
        calls.close(fd);
        throw FileSystemError(error, directory);
    }
    // Some file systems report deferred write errors only at close.
    if (calls.close(fd) != 0) {
        error = errno;
        removeIfStillOurs(calls, path, info);
        throw FileSystemError(error, directory);
    }
    device_ = info.st_dev;
    inode_ = info.st_ino;
}

void StagedImageExport::discard() const noexcept
{
    struct stat ours {};
    ours.st_dev = device_;
    ours.st_ino = inode_;
    removeIfStillOurs(*calls_, QFile::encodeName(url_), ours);
}

bool StagedImageExport::isStagingFileName(const QString& name)
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\.tavrinox-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\.tmp$"));
    return pattern.match(name).hasMatch();
}

int renameStagedFileExclusively(const StagedImageExport& staged, const QString& destination, FileSystemCalls& calls)
{
    const int result = calls.renameNoReplace(QFile::encodeName(staged.url()).constData(),
                                             QFile::encodeName(destination).constData());
    if (result != 0 && (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) {
        // The file system (or kernel) cannot rename without replacing: one answer for callers.
        errno = ENOTSUP;
    }
    return result;
}

int linkStagedFileExclusively(const StagedImageExport& staged, const QString& destination, FileSystemCalls& calls)
{
    const int result =
        calls.link(QFile::encodeName(staged.url()).constData(), QFile::encodeName(destination).constData());
    if (result != 0 && (errno == EPERM || errno == ENOSYS || errno == EOPNOTSUPP || errno == EMLINK)) {
        // No hard links here (FAT, some network and FUSE file systems).
        errno = ENOTSUP;
    }
    return result;
}

int copyFileExclusively(const QString& source, const QString& destination, FileSystemCalls& calls)
{
    const QByteArray sourcePath = QFile::encodeName(source);
    const QByteArray destinationPath = QFile::encodeName(destination);
    const QByteArray copyPath = QFile::encodeName(newStagingPath(QFileInfo(destination).absolutePath()));

    const int in = calls.open(sourcePath.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC, 0);
    if (in < 0) {
        return errno;
    }
    // The copy is written under a hidden staging name first and locked like any staging file,
    // so a process ending during the copy leaves only a stale staging file behind.
    int error = 0;
    std::shared_ptr<const UniqueFd> lock;
    std::optional<struct stat> copied;
    const int copy =
        calls.open(copyPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kFileMode);
    if (copy < 0) {
        error = errno;
    } else {
        error = lockStagingFile(calls, copyPath, copy, lock);
        if (error == 0 && calls.copyData(in, copy) != 0) {
            error = errno;
        }
        if (error == 0 && calls.fsync(copy) != 0) {
            error = errno;
        }
        copied = identityOf(calls, copy);
        if (error == 0 && !copied) {
            error = errno;
        }
        if (calls.close(copy) != 0 && error == 0) {
            error = errno;  // a deferred write error
        }
    }
    calls.close(in);

    // The name is taken only now, exclusively, and at once replaced by the finished copy: it
    // holds nothing, then an empty file for the moment between two calls, then the whole copy.
    if (error == 0) {
        const int reserved = calls.open(destinationPath.constData(),
                                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kFileMode);
        if (reserved < 0) {
            error = errno;
        } else {
            const std::optional<struct stat> reservation = identityOf(calls, reserved);
            calls.close(reserved);
            struct stat atPath {};
            if (!reservation || calls.lstat(destinationPath.constData(), &atPath) != 0
                || !sameFile(atPath, *reservation)) {
                error = EEXIST;  // another file took the name since: it is not ours to replace
            } else if (calls.rename(copyPath.constData(), destinationPath.constData()) != 0) {
                error = errno;
                removeIfStillOurs(calls, destinationPath, reservation);
            }
        }
    }
    if (error != 0) {
        removeIfStillOurs(calls, copyPath, copied);
    }
    return error;
}

int removeStaleStagingFiles(const QString& folder, FileSystemCalls& calls)
{
    int removed = 0;
    const QStringList names = QDir(folder).entryList({QLatin1String(StagedImageExport::kNamePrefix) + u'*'},
                                                      QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        if (!StagedImageExport::isStagingFileName(name)) {
            continue;
        }
        const QByteArray path = QFile::encodeName(QDir(folder).filePath(name));
        UniqueFd fd(calls.open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0));
        struct stat info {};
        if (!fd || calls.fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
            continue;  // only this user's own files
        }
        // A save in progress (here or in another session) holds the lock; only a file whose
        // writer is gone can be locked.
        if (calls.lockExclusively(fd.get()) != 0) {
            continue;
        }
        struct stat atPath {};
        if (calls.lstat(path.constData(), &atPath) == 0 && sameFile(atPath, info)
            && calls.unlink(path.constData()) == 0) {
            ++removed;
        }
    }
    return removed;
}

} // namespace tavrinox
