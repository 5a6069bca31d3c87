#pragma once

// The one logging facility of the application: fixed English event names with string metadata.
// While debug mode is on, each event becomes an entry in a bounded in-memory list, a line in the
// system log and a line in a rotating pair of files ("debug.log", "debug.log.1") in the user's
// log folder. While it is off, logging does nothing. Lives on the GUI thread; takes no lock.

#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QObject>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>


namespace tavrinox {

class UserDefaults;

enum class DebugLogLevel { info, warning, error };

// The tag written in a line: "INFO", "WARN", "ERROR".
QString rawValue(DebugLogLevel level);
std::optional<DebugLogLevel> debugLogLevelFromRawValue(const QString& raw);

using LogMetadata = QMap<QString, QString>;

struct DebugLogEntry {
    QUuid id;
    QDateTime date;
    DebugLogLevel level = DebugLogLevel::info;
    QString message;
    LogMetadata metadata;  // as passed, unsanitised

    friend bool operator==(const DebugLogEntry&, const DebugLogEntry&) = default;
};

class DebugLogStore : public QObject {
    Q_OBJECT
public:
    using EnabledProvider = std::function<bool()>;
    // Receives each line with its level; the default is syslogSink().
    using SystemLogSink = std::function<void(DebugLogLevel, const QString& line)>;

    static constexpr int kMaxEntries = 500;
    static constexpr qint64 kMaxFileBytes = 1048576;  // cap of each file and of one record
    static constexpr int kMaxMetadataValueLength = 500;
    static QString enabledDefaultsKey();
    static QString truncationMarker() { return QStringLiteral("\n[log entry truncated]\n"); }

    // No folder means the user's log folder; no provider means the "debug.mode.enabled.v1"
    // setting as persisted in the standard user-defaults file.
    explicit DebugLogStore(std::optional<QString> logFolder = std::nullopt,
                           EnabledProvider isEnabledProvider = {}, QObject* parent = nullptr);
    // Reads "debug.mode.enabled.v1" from `defaults` on every call; `defaults` must outlive the store.
    explicit DebugLogStore(const UserDefaults& defaults, std::optional<QString> logFolder = std::nullopt,
                           QObject* parent = nullptr);
    ~DebugLogStore() override;

    // Never fails and never throws; does nothing while debug mode is off.
    void log(DebugLogLevel level, const QString& message, const LogMetadata& metadata = {});
    // Forgets the entries, deletes both files, then logs "Debug log cleared" (only while on).
    void clear();

    const QList<DebugLogEntry>& entries() const { return entries_; }
    // The formatted lines of all entries, oldest first, joined by line feeds.
    QString recentLogsText() const;
    const QString& fileURL() const { return fileURL_; }
    const QString& rotatedFileURL() const { return rotatedFileURL_; }
    const QString& logFolder() const { return folder_; }

    void setSystemLogSink(SystemLogSink sink) { systemLogSink_ = std::move(sink); }

    // The system log: each line as one datagram to the syslog socket, ident "Tavrinox", info at
    // LOG_INFO, warnings and errors at LOG_ERR. Never waits: a line the log daemon cannot take at
    // once is dropped, so a stalled daemon cannot freeze the caller.
    static SystemLogSink syslogSink(const QString& socketPath = QStringLiteral("/dev/log"));
    // The debug-mode flag as persisted in the settings file at `path`; off when the file is
    // missing, damaged or not a regular file. Re-parses only when the file changed.
    static EnabledProvider settingsFileFlag(const QString& path);
    // $XDG_STATE_HOME/Tavrinox, else ~/.local/state/Tavrinox.
    static QString defaultLogFolder();
    // ISO 8601 in UTC with milliseconds, e.g. 2026-03-04T09:15:02.047Z.
    static QString timestampText(const QDateTime& date);
    // Timestamp, " [TAG] ", message, then " key=value" pairs sorted by key with sanitised values.
    static QString formattedLine(const DebugLogEntry& entry);
    // The line's UTF-8 bytes and a line feed, cut to at most kMaxFileBytes with the marker.
    static QByteArray lineData(const QString& line);

signals:
    void entriesChanged();

private:
    void prepareStorage();
    void appendToFile(const QString& line);
    void rotateIfNeeded(qint64 incomingBytes);

    QList<DebugLogEntry> entries_;
    QString folder_;
    QString fileURL_;
    QString rotatedFileURL_;
    EnabledProvider isEnabledProvider_;
    SystemLogSink systemLogSink_;
};

} // namespace tavrinox
