/*
 * Reads a whole file into memory under a size limit and reports every outcome as a status instead
 * of throwing. Both entry points only differ in how they open the file; readOpened then takes over
 * the descriptor, checks what it refers to and reads until end of file.
 */
#include "core/io/OutsideFile.h"

#include "core/io/UniqueFd.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrinox {

namespace {

// O_NOCTTY keeps an opened terminal from becoming the controlling one; O_CLOEXEC keeps the
// descriptor out of programs started meanwhile.
constexpr int kOpenFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

OutsideFileRead failure(OutsideFileRead::Status status, int error = 0)
{
    OutsideFileRead result;
    result.status = status;
    result.error = error;
    return result;
}

// Owns `fd` from here on and closes it on every return. `openError` matters only when `fd` is
// negative.
OutsideFileRead readOpened(int fd, int openError, qint64 maximumBytes)
{
    using Status = OutsideFileRead::Status;
    if (fd < 0) {
        return failure(openError == ENOENT ? Status::missing : Status::unreadable, openError);
    }
    const UniqueFd owned(fd);
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        return failure(Status::unreadable, errno);
    }
    // Checked on the open descriptor, not the path, so the answer is about the very file that is
    // read below.
    if (!S_ISREG(info.st_mode)) {
        return failure(Status::notRegularFile);
    }
    if (info.st_size > maximumBytes) {
        return failure(Status::tooLarge);
    }
    OutsideFileRead result;
    // Only a hint that saves reallocations: the loop trusts end of file, not st_size, which is 0
    // for many /proc files.
    result.bytes.reserve(qsizetype(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return failure(Status::unreadable, errno);
        }
        if (n == 0) {
            result.status = Status::read;
            return result;
        }
        // The file may grow while it is read.
        if (result.bytes.size() + n > maximumBytes) {
            // Bytes gathered so far are dropped; a failed result carries none.
            return failure(Status::tooLarge);
        }
        result.bytes.append(buffer, qsizetype(n));
    }
}

} // namespace

QString OutsideFileRead::problem() const
{
    switch (status) {
    case Status::read:
        return {};
    case Status::missing:
    case Status::unreadable:
        return QString::fromLocal8Bit(std::strerror(error));
    case Status::notRegularFile:
        return QStringLiteral("not a regular file");
    case Status::tooLarge:
        return QStringLiteral("larger than the limit");
    }
    return {};
}

OutsideFileRead readOutsideFile(const QString& path, qint64 maximumBytes, int extraOpenFlags)
{
    if (path.isEmpty()) {
        // No system call has run to set errno, so ENOENT is supplied for problem() to describe.
        return failure(OutsideFileRead::Status::missing, ENOENT);
    }
    const int fd = ::open(QFile::encodeName(path).constData(), kOpenFlags | extraOpenFlags);
    return readOpened(fd, errno, maximumBytes);
}

// `name` is used as raw bytes, without the encoding step readOutsideFile applies to its path.
OutsideFileRead readOutsideFileAt(int directoryFd, const QByteArray& name, qint64 maximumBytes, int extraOpenFlags)
{
    const int fd = ::openat(directoryFd, name.constData(), kOpenFlags | extraOpenFlags);
    return readOpened(fd, errno, maximumBytes);
}

} // namespace tavrinox
