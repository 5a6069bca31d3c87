#include "app/output/StagedImageExport.h"

#include "app/output/FileSystemError.h"
#include "core/io/PosixFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>
#include <optional>
#include <fcntl.h>

namespace tavrinox {

namespace {

// Documents get 0666 reduced by the umask; folders are private (see makePrivateFolders).
constexpr mode_t kFileMode = 0666;

// Removes `path` only while it is still the file we made (`ours`: same device and inode), never
// a file that has taken its name since. Nothing is removed when we do not know our file.
void removeIfStillOurs(FileSystemCalls& calls, const QByteArray& path, const std::optional<struct stat>& ours)
{
    struct stat atPath {};
    if (ours && calls.lstat(path.constData(), &atPath) == 0 && atPath.st_dev == ours->st_dev
        && atPath.st_ino == ours->st_ino) {
        calls.unlink(path.constData());
    }
}

// The identity of the file open as `fd`, none when it cannot be read.
std::optional<struct stat> identityOf(FileSystemCalls& calls, int fd)
{
    struct stat info {};
    return calls.fstat(fd, &info) == 0 ? std::optional<struct stat>(info) : std::nullopt;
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
    const QString name = QLatin1String(kNamePrefix) + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()
                         + QLatin1String(kNameSuffix);
    url_ = QDir(directory).absoluteFilePath(name);
    const QByteArray path = QFile::encodeName(url_);

    // O_EXCL|O_NOFOLLOW: never write into or through something that was already there.
    const int fd = calls.open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kFileMode);
    if (fd < 0) {
        throw FileSystemError(errno, directory);
    }
    const auto write = [&calls](int to, const void* bytes, size_t size) { return calls.write(to, bytes, size); };
    int error = writeAll(fd, data, write) ? 0 : errno;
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

int copyFileExclusively(const QString& source, const QString& destination, FileSystemCalls& calls)
{
    const QByteArray sourcePath = QFile::encodeName(source);
    const QByteArray destinationPath = QFile::encodeName(destination);

    const int in = calls.open(sourcePath.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC, 0);
    if (in < 0) {
        return errno;
    }
    int error = 0;
    const int out = calls.open(destinationPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                               kFileMode);
    if (out < 0) {
        error = errno;
    } else {
        if (calls.copyData(in, out) != 0) {
            error = errno;
        } else if (calls.fsync(out) != 0) {
            error = errno;
        }
        struct stat created {};
        if (error == 0 && calls.fstat(out, &created) != 0) {
            error = errno;
        }
        if (error != 0) {
            removeIfStillOurs(calls, destinationPath, identityOf(calls, out));
            calls.close(out);
        } else if (calls.close(out) != 0) {
            // A deferred write error: remove the incomplete copy unless another file took its name.
            error = errno;
            removeIfStillOurs(calls, destinationPath, created);
        }
    }
    calls.close(in);
    return error;
}

} // namespace tavrinox
