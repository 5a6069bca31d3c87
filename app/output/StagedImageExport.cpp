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
bool removeIfStillOurs(FileSystemCalls& calls, const QByteArray& path, const std::optional<struct stat>& ours)
{
    struct stat atPath {};
    return ours && calls.lstat(path.constData(), &atPath) == 0 && sameFile(atPath, *ours)
           && calls.unlink(path.constData()) == 0;
}

// The identity of the file open as `fd`, none when it cannot be read.
std::optional<struct stat> identityOf(FileSystemCalls& calls, int fd)
{
    struct stat info {};
    return calls.fstat(fd, &info) == 0 ? std::optional<struct stat>(info) : std::nullopt;
}

QString newHiddenPath(const QString& directory, const char* suffix)
{
    return QDir(directory).absoluteFilePath(QLatin1String(StagedImageExport::kNamePrefix)
                                            + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()
                                            + QLatin1String(suffix));
}

QString newStagingPath(const QString& directory) { return newHiddenPath(directory, StagedImageExport::kNameSuffix); }

// Whether `name` is the prefix, an upper-case UUID, then `suffix`.
bool isHiddenName(const QString& name, const char* suffix)
{
    static const QRegularExpression uuid(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    const QLatin1StringView prefix(StagedImageExport::kNamePrefix);
    const QLatin1StringView end(suffix);
    return name.startsWith(prefix) && name.endsWith(end)
           && uuid.match(QStringView(name).mid(prefix.size(), name.size() - prefix.size() - end.size())).hasMatch();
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

// A file name fit to be joined to its folder: not empty, no separator, no NUL, not "." or "..".
bool isPlainFileName(const QByteArray& name)
{
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') && !name.contains('\0');
}

// Opens `path` for the sweep: a regular file of this user, not a link, locked exclusively (so no
// running save holds it). Returns the descriptor and the file's identity, or an invalid one.
UniqueFd openLeftover(FileSystemCalls& calls, const QByteArray& path, struct stat& info)
{
    UniqueFd fd(calls.open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0));
    if (!fd || calls.fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()
        || calls.lockExclusively(fd.get()) != 0) {
        return {};
    }
    return fd;
}

// Writes the record of a name about to be reserved: a hidden, locked file beside it that holds the
// name, so that a start after a kill can tell the empty placeholder from a user's file. Returns 0
// or the errno of the failed step (nothing is left behind then).
int writeReservationRecord(FileSystemCalls& calls, const QByteArray& recordPath, const QByteArray& name,
                           std::shared_ptr<const UniqueFd>& lock, std::optional<struct stat>& record)
{
    const int fd = calls.open(recordPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        return errno;
    }
    int error = lockStagingFile(calls, recordPath, fd, lock);
    const auto write = [&calls](int to, const void* bytes, size_t size) { return calls.write(to, bytes, size); };
    if (error == 0 && !writeAll(fd, name, write)) {
        error = errno;
    }
    record = identityOf(calls, fd);
    if (error == 0 && !record) {
        error = errno;
    }
    if (calls.close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error != 0) {
        removeIfStillOurs(calls, recordPath, record);
    }
    return error;
}

// Puts the finished file `from` under `destination` where the file system can only replace: the
// name is taken with O_EXCL and at once replaced by `from` with rename. For the moment between the
// two calls the name holds an empty placeholder; a record names it until the rename is done, and
// the placeholder stays locked, so a later sweep removes it after a kill and never during a save.
// Returns 0 or the errno of the failed step (EEXIST when the name is taken).
int moveIntoReservedName(FileSystemCalls& calls, const QByteArray& from, const QByteArray& destination)
{
    struct stat existing {};
    if (calls.lstat(destination.constData(), &existing) == 0) {
        return EEXIST;  // checked first, so the record never names another's file
    }
    if (errno != ENOENT) {
        return errno;
    }
    const QByteArray folder = destination.left(destination.lastIndexOf('/'));
    const QByteArray recordPath =
        QFile::encodeName(newHiddenPath(QFile::decodeName(folder), StagedImageExport::kRecordSuffix));
    std::shared_ptr<const UniqueFd> recordLock;
    std::optional<struct stat> record;
    int error = writeReservationRecord(calls, recordPath, destination.mid(folder.size() + 1), recordLock, record);
    if (error != 0) {
        return error;
    }
    UniqueFd reserved(calls.open(destination.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                 kFileMode));
    if (!reserved) {
        error = errno;
    } else {
        // Held until the name holds the whole file; on a file system without locks the sweep,
        // unable to lock the placeholder, leaves it alone.
        calls.lockExclusively(reserved.get());
        const std::optional<struct stat> reservation = identityOf(calls, reserved.get());
        struct stat atPath {};
        if (!reservation || calls.lstat(destination.constData(), &atPath) != 0 || !sameFile(atPath, *reservation)) {
            error = EEXIST;  // another file took the name since: it is not ours to replace
        } else if (calls.rename(from.constData(), destination.constData()) != 0) {
            error = errno;
            removeIfStillOurs(calls, destination, reservation);
        }
        calls.close(reserved.release());
    }
    removeIfStillOurs(calls, recordPath, record);
    return error;
}

// Removes what a save killed in moveIntoReservedName left under the record at `recordPath`: the
// empty placeholder it names, then the record. Returns how many files were removed.
int removeStaleReservation(FileSystemCalls& calls, const QByteArray& folder, const QByteArray& recordPath)
{
    struct stat recordInfo {};
    const UniqueFd record = openLeftover(calls, recordPath, recordInfo);
    if (!record || recordInfo.st_size > 4096) {
        return 0;
    }
    QByteArray name(qsizetype(recordInfo.st_size), Qt::Uninitialized);
    qsizetype got = 0;
    while (got < name.size()) {
        const ssize_t n = calls.read(record.get(), name.data() + got, size_t(name.size() - got));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return 0;
        }
        got += n;
    }
    int removed = 0;
    if (isPlainFileName(name)) {
        // Only an empty file of ours that no save holds: the rename never happened.
        const QByteArray placeholderPath = folder + '/' + name;
        struct stat placeholder {};
        const UniqueFd held = openLeftover(calls, placeholderPath, placeholder);
        if (held && placeholder.st_size == 0 && removeIfStillOurs(calls, placeholderPath, placeholder)) {
            ++removed;
        }
    }
    if (removeIfStillOurs(calls, recordPath, recordInfo)) {
        ++removed;
    }
    return removed;
}

} // namespace

StagedImageExport::StagedImageExport(const QByteArray& data, const QString& directory, FileSystemCalls& calls,
                                     const StagingProgress& progress)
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
    if (error == 0 && progress.created) {
        progress.created(url_);
    }
    const auto write = [&calls](int to, const void* bytes, size_t size) { return calls.write(to, bytes, size); };
    if (error == 0 && !writeAll(fd, data, write)) {
        error = errno;
    }
    if (error == 0 && progress.written) {
        progress.written();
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

void StagedImageExport::discard() const noexcept { removeStagingFile(url_, device_, inode_, *calls_); }

bool removeStagingFile(const QString& path, dev_t device, ino_t inode, FileSystemCalls& calls)
{
    struct stat ours {};
    ours.st_dev = device;
    ours.st_ino = inode;
    return removeIfStillOurs(calls, QFile::encodeName(path), ours);
}

bool StagedImageExport::isStagingFileName(const QString& name) { return isHiddenName(name, kNameSuffix); }

bool StagedImageExport::isReservationRecordName(const QString& name) { return isHiddenName(name, kRecordSuffix); }

int renameStagedFileExclusively(const QString& staged, const QString& destination, FileSystemCalls& calls)
{
    const int result = calls.renameNoReplace(QFile::encodeName(staged).constData(),
                                             QFile::encodeName(destination).constData());
    if (result != 0 && (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) {
        // The file system (or kernel) cannot rename without replacing: one answer for callers.
        errno = ENOTSUP;
    }
    return result;
}

int linkStagedFileExclusively(const QString& staged, const QString& destination, FileSystemCalls& calls)
{
    const int result = calls.link(QFile::encodeName(staged).constData(), QFile::encodeName(destination).constData());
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

    if (error == 0) {
        error = moveIntoReservedName(calls, copyPath, destinationPath);
    }
    if (error != 0) {
        removeIfStillOurs(calls, copyPath, copied);
    }
    return error;
}

int removeStaleStagingFiles(const QString& folder, FileSystemCalls& calls)
{
    int removed = 0;
    const QByteArray folderPath = QFile::encodeName(folder);
    const QStringList names = QDir(folder).entryList({QLatin1String(StagedImageExport::kNamePrefix) + u'*'},
                                                      QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        const QByteArray path = folderPath + '/' + QFile::encodeName(name);
        if (StagedImageExport::isReservationRecordName(name)) {
            removed += removeStaleReservation(calls, folderPath, path);
            continue;
        }
        if (!StagedImageExport::isStagingFileName(name)) {
            continue;
        }
        // A save in progress (here or in another session) holds the lock; only a file whose
        // writer is gone can be locked.
        struct stat info {};
        if (openLeftover(calls, path, info) && removeIfStillOurs(calls, path, info)) {
            ++removed;
        }
    }
    return removed;
}

} // namespace tavrinox
