/*
 * Writes files and prepares folders through POSIX calls, reporting failures by errno rather than
 * by exceptions. replaceFileAtomically relies on writeAll to fill its temporary file, while
 * makePrivateFolders walks a path from the root downwards and canWriteFolder walks it upwards to
 * predict whether saving there can work. The two callbacks stand in for write and mkdir and must
 * set errno as those do.
 */
#include "core/io/PosixFile.h"

#include "core/io/UniqueFd.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QStringList>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrinox {

// Empty data succeeds without a single write call.
bool writeAll(int fd, const QByteArray& data, const WriteCall& write)
{
    const char* p = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t written = write ? write(fd, p, std::size_t(left)) : ::write(fd, p, std::size_t(left));
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        // Zero is not an error to write(2), so errno is set here; retrying instead could loop for
        // ever.
        if (written == 0) {
            errno = EIO;
            return false;
        }
        p += written;
        left -= written;
    }
    return true;
}

int replaceFileAtomically(const QString& path, const QByteArray& data, mode_t mode)
{
    const QFileInfo info(path);
    // The temporary file sits in the target's own folder because rename cannot cross file systems.
    // For /a/b.txt the template is /a/.b.txt.XXXXXX, whose X's mkostemp replaces in place.
    QByteArray temp = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName()
                                        + QStringLiteral(".XXXXXX"));
    UniqueFd fd(::mkostemp(temp.data(), O_CLOEXEC));  // created 0600
    if (!fd) {
        return errno;
    }
    int error = 0;
    // The data must be synced before the rename; otherwise a crash could leave the new name
    // pointing at incomplete contents.
    if (!writeAll(fd.get(), data) || ::fchmod(fd.get(), mode) != 0 || ::fsync(fd.get()) != 0) {
        error = errno;
    }
    // Closing happens even after a failure, but the earlier error is the one kept.
    if (fd.close() != 0 && error == 0) {
        error = errno;
    }
    if (error == 0 && ::rename(temp.constData(), QFile::encodeName(path).constData()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(temp.constData());
    }
    return error;
}

int makePrivateFolders(const QString& path, const MakeFolderCall& makeFolder)
{
    const QStringList parts = QDir::cleanPath(QDir(path).absolutePath()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString current;
    for (const QString& part : parts) {
        current += QLatin1Char('/') + part;
        const QByteArray native = QFile::encodeName(current);
        if ((makeFolder ? makeFolder(native.constData(), 0700) : ::mkdir(native.constData(), 0700)) == 0) {
            continue;
        }
        // Saved at once, since the stat below may overwrite errno.
        const int error = errno;
        // An existing component answers EEXIST, or on a read-only or foreign parent sometimes
        // EROFS, EACCES or EPERM: a folder (or a link to one) is fine, anything else is in the way.
        if (error == EEXIST || error == EACCES || error == EPERM || error == EROFS) {
            // stat follows links, so a link to a folder passes. If stat itself fails, mkdir's
            // error is returned.
            struct stat info {};
            if (::stat(native.constData(), &info) == 0) {
                if (S_ISDIR(info.st_mode)) {
                    continue;
                }
                return ENOTDIR;
            }
        }
        return error;
    }
    return 0;
}

bool canWriteFolder(const QString& path)
{
    if (path.isEmpty()) {
        return false;
    }
    // Made absolute so that going up one parent at a time is sure to end at "/".
    QString current = QDir::cleanPath(QDir(path).absolutePath());
    for (;;) {
        const QByteArray native = QFile::encodeName(current);
        struct stat info {};
        if (::stat(native.constData(), &info) == 0) {
            // The nearest existing ancestor decides. Creating an entry in a folder takes both
            // write and search permission.
            return S_ISDIR(info.st_mode) && ::access(native.constData(), W_OK | X_OK) == 0;
        }
        if (errno != ENOENT || current == QLatin1String("/")) {
            return false;  // not reachable (a file in the way answers ENOTDIR, a closed parent EACCES)
        }
        current = QFileInfo(current).path();
    }
}

} // namespace tavrinox
