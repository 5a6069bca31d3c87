/*
 * Turns each logged event into a list entry, a datagram to the system log and a line in a
 * size-capped file, provided the debug flag reads as on. log() is the centre: it asks the flag
 * provider, formats the line once, then hands that same line to the sink and to appendToFile(),
 * which rotates before it writes. The file helpers work on raw descriptors and paths and report
 * failure by return value or ignore it, so a full disk or an odd file costs log lines and does not
 * stop the caller. Both file paths must be set before prepareStorage() uses them.
 */
#include "app/foundation/DebugLogStore.h"
#include "app/foundation/SettingDefaults.h"
#include "app/foundation/StoredSettings.h"
#include "app/foundation/settings/SettingsKeys.h"
#include "core/io/OutsideFile.h"
#include "core/io/PosixFile.h"
#include "core/io/UniqueFd.h"

#include "core/logging/LogMetadataSanitizer.h"
#include "platform/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <syslog.h>
#include <unistd.h>

namespace tavrinox {

namespace {

constexpr mode_t kFolderMode = 0700;
constexpr mode_t kFileMode = 0600;

// The bytes the system calls take. The result is a temporary, so its constData() may be used only
// within the same full expression as the call.
QByteArray nativePath(const QString& path) { return QFile::encodeName(path); }

// Size of a regular file, 0 when it is missing or unreadable.
qint64 fileSize(const QString& path)
{
    struct stat st {};
    if (::stat(nativePath(path).constData(), &st) != 0) {
        return 0;
    }
    return st.st_size;
}

bool fileExists(const QString& path)
{
    struct stat st {};
    return ::stat(nativePath(path).constData(), &st) == 0;
}

void removeFile(const QString& path) { ::unlink(nativePath(path).constData()); }

// chmod only where the file exists; failures are ignored like every other file error here.
void applyMode(const QString& path, mode_t mode) { ::chmod(nativePath(path).constData(), mode); }


// Writes the whole file through a private temporary file renamed into place, so readers never
// see half a file and the file is 0600 from the moment it exists.
bool writeAtomically(const QString& path, const QByteArray& data)
{
    // The name is filled in by mkostemp and lies in the target's own folder, because rename()
    // replaces a file atomically only within one file system.
    QByteArray temp = nativePath(path) + ".XXXXXX";
    UniqueFd fd(::mkostemp(temp.data(), O_CLOEXEC));  // mode 0600
    if (!fd) {
        return false;
    }
    const bool written = writeAll(fd.get(), data) && ::fchmod(fd.get(), kFileMode) == 0;
    // A delayed write error can surface at close, so the old file is replaced only once writing,
    // mode and close have all succeeded; otherwise the temporary is deleted.
    const bool closed = fd.close() == 0;
    if (!written || !closed || ::rename(temp.constData(), nativePath(path).constData()) != 0) {
        ::unlink(temp.constData());
        return false;
    }
    return true;
}

// The last maxBytes of a file; none when it cannot be read.
std::optional<QByteArray> tailData(const QString& path, qint64 maxBytes)
{
    // O_NONBLOCK keeps the open from waiting on a FIFO with no writer; fstat on the open
    // descriptor then turns away anything but a regular file.
    const UniqueFd fd(::open(nativePath(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (!fd || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    std::optional<QByteArray> result;
    const off_t size = ::lseek(fd.get(), 0, SEEK_END);
    if (size >= 0) {
        const qint64 count = std::min<qint64>(size, maxBytes);
        QByteArray buffer(count, Qt::Uninitialized);
        qint64 done = 0;
        bool failed = false;
        while (done < count) {
            // Reads at offsets counted from the size taken above: with size 10 and maxBytes 4,
            // count is 4 and reading starts at offset 6. A short read just advances done and the
            // loop asks for the rest.
            const ssize_t n = ::pread(fd.get(), buffer.data() + done, size_t(count - done), size - count + done);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0) {
                failed = true;
                break;
            }
            if (n == 0) {
                break;
            }
            done += n;
        }
        if (!failed) {
            buffer.truncate(done);
            result = std::move(buffer);
        }
    }
    return result;
}

// syslog(3) blocks while the daemon's queue is full; this sender drops the line instead.
class SyslogSocket {
public:
    explicit SyslogSocket(QByteArray path) : path_(std::move(path)) {}
    ~SyslogSocket() { disconnect(); }
    SyslogSocket(const SyslogSocket&) = delete;
    SyslogSocket& operator=(const SyslogSocket&) = delete;

    // Frames the line once and tries to send it at most twice. If no connection can be made the
    // line is dropped at once; an error other than a full queue, an oversized line or an
    // interruption closes the socket, so the second attempt connects afresh.
    void send(DebugLogLevel level, const QString& line)
    {
        const QByteArray datagram = frame(level == DebugLogLevel::info ? LOG_INFO : LOG_ERR, line);
        // A second attempt after reconnecting covers a daemon that restarted since the last line.
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (!fd_ && !connect()) {
                return;
            }
            if (::send(fd_.get(), datagram.constData(), size_t(datagram.size()), MSG_DONTWAIT | MSG_NOSIGNAL) >= 0) {
                return;
            }
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EMSGSIZE || errno == ENOBUFS ||
                errno == EINTR) {
                return;  // queue full or line too large: dropped
            }
            disconnect();
        }
    }

private:
    // The framing syslog(3) writes: "<PRI>Mmm dd hh:mm:ss Tavrinox[pid]: line", with the
    // timestamp in the C locale whatever the process locale is.
    static QByteArray frame(int severity, const QString& line)
    {
        static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        const time_t now = ::time(nullptr);
        struct tm local {};
        ::localtime_r(&now, &local);
        char header[96];
        // The priority is facility and severity combined: LOG_USER (8) with LOG_INFO (6) gives
        // <14>, with LOG_ERR (3) gives <11>. The day is padded with a space to two places, so the
        // header keeps its width early in the month.
        std::snprintf(header, sizeof header, "<%d>%s %2d %02d:%02d:%02d Tavrinox[%d]: ", LOG_USER | severity,
                      kMonths[local.tm_mon % 12], local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                      int(::getpid()));
        return QByteArray(header) + line.toUtf8();
    }

    bool connect()
    {
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        // The path must leave room for the closing zero byte, which the zero-initialised address
        // already holds; an empty or too long path means no connection and so no line.
        if (path_.isEmpty() || size_t(path_.size()) >= sizeof address.sun_path) {
            return false;
        }
        std::memcpy(address.sun_path, path_.constData(), size_t(path_.size()));
        fd_.reset(::socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
        if (!fd_) {
            return false;
        }
        if (::connect(fd_.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            disconnect();
            return false;
        }
        return true;
    }

    void disconnect()
    {
        fd_.reset();
    }

    QByteArray path_;
    UniqueFd fd_;
};

// Reads the flag from the standard user-defaults file, parsing it again only when it changed.
class StandardDefaultsFlag {
public:
    StandardDefaultsFlag(QString path, QString key) : path_(std::move(path)), key_(std::move(key)) {}

    bool operator()()
    {
        struct stat st {};
        // Only a regular file is read: opening a FIFO would wait for a writer.
        if (::stat(nativePath(path_).constData(), &st) != 0 || !S_ISREG(st.st_mode)) {
            // Dropping the stamp forces a fresh parse when the file comes back, even if it looks
            // the same as before.
            cachedValue_ = false;
            stamp_.reset();
            return false;
        }
        const Stamp stamp{st.st_mtim.tv_sec, st.st_mtim.tv_nsec, st.st_size, st.st_ino};
        if (stamp_ != stamp) {
            // The stamp comes from the stat made before the read, so a file changed between the
            // two no longer matches it and is parsed again on the next call.
            stamp_ = stamp;
            cachedValue_ = readFlag();
        }
        return cachedValue_;
    }

private:
    struct Stamp {
        qint64 seconds;
        qint64 nanoseconds;
        qint64 size;
        quint64 inode;
        friend bool operator==(const Stamp&, const Stamp&) = default;
    };

    class Snapshot final : public UserDefaults {
    public:
        explicit Snapshot(Values values) { load(std::move(values)); }

    protected:
        void persist(const Values&) override {}
    };

    bool readFlag() const
    {
        // The file may have been swapped for a FIFO since the stat.
        const OutsideFileRead file = readOutsideFile(path_, kUserDefaultsMaximumFileBytes);
        if (!file.isRead()) {
            return false;
        }
        try {
            // A readable file without a stored value falls back to the built-in default, whereas
            // an unreadable or damaged one reads as off.
            return storedBool(Snapshot(decodeStandardUserDefaults(file.bytes)), key_).value_or(SettingDefaults::debugModeEnabled);
        } catch (...) {
            return false;  // a damaged file reads as off
        }
    }

    QString path_;
    QString key_;
    std::optional<Stamp> stamp_;
    bool cachedValue_ = false;
};

} // namespace

QString rawValue(DebugLogLevel level)
{
    switch (level) {
    case DebugLogLevel::info: return QStringLiteral("INFO");
    case DebugLogLevel::warning: return QStringLiteral("WARN");
    case DebugLogLevel::error: return QStringLiteral("ERROR");
    }
    return QStringLiteral("INFO");
}

std::optional<DebugLogLevel> debugLogLevelFromRawValue(const QString& raw)
{
    // Searches through rawValue(), so both directions share one set of tags. The match is exact:
    // "WARN" gives warning, "warn" gives none. A new level must be added to this list too.
    for (DebugLogLevel level : {DebugLogLevel::info, DebugLogLevel::warning, DebugLogLevel::error}) {
        if (rawValue(level) == raw) {
            return level;
        }
    }
    return std::nullopt;
}

QString DebugLogStore::enabledDefaultsKey() { return SettingsKeys::debugModeEnabled; }

DebugLogStore::DebugLogStore(std::optional<QString> logFolder, EnabledProvider isEnabledProvider,
                             QObject* parent)
    : QObject(parent),
      folder_(logFolder ? *logFolder : defaultLogFolder()),
      isEnabledProvider_(isEnabledProvider ? std::move(isEnabledProvider)
                                           : settingsFileFlag(standardUserDefaultsFilePath())),
      systemLogSink_(syslogSink())
{
    fileURL_ = QDir(folder_).filePath(QStringLiteral("debug.log"));
    rotatedFileURL_ = QDir(folder_).filePath(QStringLiteral("debug.log.1"));
    prepareStorage();
}

DebugLogStore::DebugLogStore(const UserDefaults& defaults, std::optional<QString> logFolder, QObject* parent)
    : DebugLogStore(std::move(logFolder),
                    [&defaults] { return storedBool(defaults, enabledDefaultsKey()).value_or(SettingDefaults::debugModeEnabled); }, parent)
{
}

DebugLogStore::~DebugLogStore() = default;

DebugLogStore::EnabledProvider DebugLogStore::settingsFileFlag(const QString& path)
{
    return StandardDefaultsFlag(path, enabledDefaultsKey());
}

DebugLogStore::SystemLogSink DebugLogStore::syslogSink(const QString& socketPath)
{
    // std::function needs a copyable target and SyslogSocket cannot be copied, so the lambda holds
    // it by shared pointer; copies of the sink share one connection.
    auto socket = std::make_shared<SyslogSocket>(QFile::encodeName(socketPath));
    return [socket](DebugLogLevel level, const QString& line) { socket->send(level, line); };
}

QString DebugLogStore::defaultLogFolder()
{
    // The XDG state folder; Qt 6.4 has no standard location for it.
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || !QDir::isAbsolutePath(state)) {
        state = QDir::homePath() + QStringLiteral("/.local/state");
    }
    return state + QStringLiteral("/Tavrinox");
}

QString DebugLogStore::timestampText(const QDateTime& date)
{
    return date.toUTC().toString(Qt::ISODateWithMs);
}

QString DebugLogStore::formattedLine(const DebugLogEntry& entry)
{
    QString line = timestampText(entry.date) + QStringLiteral(" [") + rawValue(entry.level) +
                   QStringLiteral("] ") + entry.message;
    // QMap iterates in ascending key order.
    for (auto it = entry.metadata.cbegin(); it != entry.metadata.cend(); ++it) {
        line += QLatin1Char(' ') + it.key() + QLatin1Char('=') +
                LogMetadataSanitizer::sanitize(it.value(), it.key(), kMaxMetadataValueLength);
    }
    return line;
}

QByteArray DebugLogStore::lineData(const QString& line)
{
    QByteArray data = line.toUtf8();
    data.append('\n');
    if (data.size() <= kMaxFileBytes) {
        return data;
    }
    const QByteArray marker = truncationMarker().toUtf8();
    // The marker is 23 bytes, so the cut starts at 1048576 - 23 = 1048553. The record is longer
    // than the cap here, which keeps data.at(cut) within bounds.
    qsizetype cut = kMaxFileBytes - marker.size();
    // Never split a multi-byte character: back off to the start of the one the cut falls into.
    while (cut > 0 && (static_cast<unsigned char>(data.at(cut)) & 0xC0) == 0x80) {
        // Bytes after the first of a UTF-8 character have the form 10xxxxxx. If the cut lands on
        // A9 of "é" (C3 A9), it moves back to C3 and the whole character goes.
        --cut;
    }
    data.truncate(cut);
    data.append(marker);
    return data;
}

void DebugLogStore::log(DebugLogLevel level, const QString& message, const LogMetadata& metadata)
{
    try {
        // The flag is asked on every call, before any formatting, so a change takes effect with
        // the next event and a switched-off log costs only the check.
        if (!isEnabledProvider_ || !isEnabledProvider_()) {
            return;
        }
        DebugLogEntry entry{QUuid::createUuid(), QDateTime::currentDateTimeUtc(), level, message, metadata};
        const QString line = formattedLine(entry);
        entries_.append(std::move(entry));
        while (entries_.size() > kMaxEntries) {
            entries_.removeFirst();
        }
        if (systemLogSink_) {
            systemLogSink_(level, line);
        }
        appendToFile(line);
        emit entriesChanged();
    } catch (...) {
        // Logging must never disturb the caller (an allocation failure on a huge value, say).
    }
}

void DebugLogStore::clear()
{
    entries_.clear();
    emit entriesChanged();
    removeFile(fileURL_);
    removeFile(rotatedFileURL_);
    // Comes after the deletions, or the line would be deleted with the old file. While debug mode
    // is on it emits entriesChanged a second time.
    log(DebugLogLevel::info, QStringLiteral("Debug log cleared"));
}

QString DebugLogStore::recentLogsText() const
{
    QStringList lines;
    lines.reserve(entries_.size());
    for (const DebugLogEntry& entry : entries_) {
        lines << formattedLine(entry);
    }
    return lines.join(QLatin1Char('\n'));
}

void DebugLogStore::prepareStorage()
{
    makePrivateFolders(folder_);
    applyMode(folder_, kFolderMode);
    for (const QString& path : {fileURL_, rotatedFileURL_}) {
        // Shrinks a file left larger than the cap to its newest bytes; if the tail cannot be read,
        // the file stays as it is.
        if (fileSize(path) > kMaxFileBytes) {
            if (const auto tail = tailData(path, kMaxFileBytes)) {
                writeAtomically(path, *tail);
            }
        }
        if (fileExists(path)) {
            applyMode(path, kFileMode);
        }
    }
}

void DebugLogStore::appendToFile(const QString& line)
{
    const QByteArray record = lineData(line);
    // Must run before the existence check: rotation may move the current file away, and the record
    // then has to create a new one.
    rotateIfNeeded(record.size());
    if (fileExists(fileURL_)) {
        // O_NONBLOCK: a FIFO in place of the log must not hang the caller until a reader comes.
        const UniqueFd fd(::open(nativePath(fileURL_).constData(), O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC));
        if (fd) {
            writeAll(fd.get(), record);
        }
    } else {
        writeAtomically(fileURL_, record);
    }
    if (fileExists(fileURL_)) {
        applyMode(fileURL_, kFileMode);
    }
}

void DebugLogStore::rotateIfNeeded(qint64 incomingBytes)
{
    const qint64 currentSize = fileSize(fileURL_);
    // A record that fits exactly does not rotate: at 1048500 bytes one of 76 is appended, one of
    // 77 rotates first.
    if (currentSize + incomingBytes <= kMaxFileBytes) {
        return;
    }
    removeFile(rotatedFileURL_);
    if (currentSize == 0) {
        removeFile(fileURL_);
        return;
    }
    if (currentSize > kMaxFileBytes) {
        // A file that outgrew the cap is not renamed whole: only its last 1048576 bytes go to the
        // rotated file, which keeps that one within the cap too.
        if (const auto tail = tailData(fileURL_, kMaxFileBytes)) {
            writeAtomically(rotatedFileURL_, *tail);
        }
        removeFile(fileURL_);
    } else {
        ::rename(nativePath(fileURL_).constData(), nativePath(rotatedFileURL_).constData());
    }
    if (fileExists(rotatedFileURL_)) {
        applyMode(rotatedFileURL_, kFileMode);
    }
}

} // namespace tavrinox
