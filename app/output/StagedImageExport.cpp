#include "app/output/StagedImageExport.h"

#include "app/output/FileSystemError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>
#include <fcntl.h>

namespace tavrinox {

namespace {

// Documents get 0666 reduced by the umask; folders 0777 reduced by the umask.
constexpr mode_t kFileMode = 0666;
constexpr mode_t kFolderMode = 0777;

int writeAll(FileSystemCalls& calls, int fd, const QByteArray& data)
{
    const char* p = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = calls.write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (n == 0) {
            return EIO;
        }
        p += n;
        left -= n;
    }
    return 0;
}

// Removes `path` only while it is still the file open as `fd`: never a file that replaced it.
void unlinkIfSameFile(FileSystemCalls& calls, int fd, const QByteArray& path)
{
    struct stat opened {};
    struct stat atPath {};
    if (calls.fstat(fd, &opened) == 0 && calls.lstat(path.constData(), &atPath) == 0
        && opened.st_dev == atPath.st_dev && opened.st_ino == atPath.st_ino) {
        calls.unlink(path.constData());
    }
}

// mkdir -p through the call layer; returns 0 or errno.
int makeFolders(FileSystemCalls& calls, const QString& directory)
{
    const QString clean = QDir::cleanPath(QDir(directory).absolutePath());
    const QStringList parts = clean.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString path;
    for (const QString& part : parts) {
        path += QLatin1Char('/') + part;
        if (calls.mkdir(QFile::encodeName(path).constData(), kFolderMode) == 0) {
            continue;
        }
        const int error = errno;
        if (error == EEXIST || error == EACCES || error == EPERM || error == EROFS) {
            // An existing folder (or a link to one) is fine; a file in the way is not.
            const QFileInfo info(path);
            if (info.exists() && info.isDir()) {
                continue;
            }
            if (info.exists()) {
                return ENOTDIR;
            }
        }
        return error;
    }
    return 0;
}

} // namespace

StagedImageExport::StagedImageExport(const QByteArray& data, const QString& directory, FileSystemCalls& calls)
    : calls_(&calls)
{
    if (const int error = makeFolders(calls, directory); error != 0) {
        throw FileSystemError(error, directory);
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
    int error = writeAll(calls, fd, data);
    if (error == 0 && calls.fsync(fd) != 0) {
        error = errno;
    }
    struct stat info {};
    if (error == 0 && calls.fstat(fd, &info) != 0) {
        error = errno;
    }
    if (error != 0) {
        unlinkIfSameFile(calls, fd, path);
        calls.close(fd);
        throw FileSystemError(error, directory);
    }
    // Some file systems report deferred write errors only at close.
    if (calls.close(fd) != 0) {
        error = errno;
        struct stat atPath {};
        if (calls.lstat(path.constData(), &atPath) == 0 && atPath.st_dev == info.st_dev
            && atPath.st_ino == info.st_ino) {
            calls.unlink(path.constData());
        }
        throw FileSystemError(error, directory);
    }
    device_ = info.st_dev;
    inode_ = info.st_ino;
}

void StagedImageExport::discard() const noexcept
{
    const QByteArray path = QFile::encodeName(url_);
    struct stat atPath {};
    if (calls_->lstat(path.constData(), &atPath) == 0 && atPath.st_dev == device_ && atPath.st_ino == inode_) {
        calls_->unlink(path.constData());
    }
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
            unlinkIfSameFile(calls, out, destinationPath);
            calls.close(out);
        } else if (calls.close(out) != 0) {
            // A deferred write error: remove the incomplete copy unless another file took its name.
            error = errno;
            struct stat atPath {};
            if (calls.lstat(destinationPath.constData(), &atPath) == 0 && atPath.st_dev == created.st_dev
                && atPath.st_ino == created.st_ino) {
                calls.unlink(destinationPath.constData());
            }
        }
    }
    calls.close(in);
    return error;
}

} // namespace tavrinox
