#pragma once

// The one logging facility of the application: fixed English event names with string metadata.

#include <QDateTime>
#include <QMap>
#include <QObject>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

namespace tavrinox {

enum class DebugLogLevel { info, warning, error };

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

    // No folder means the user's log folder; no provider means the "debug.mode.enabled.v1" setting.
    explicit DebugLogStore(std::optional<QString> logFolder = std::nullopt,
                           EnabledProvider isEnabledProvider = {}, QObject* parent = nullptr);
    ~DebugLogStore() override;

    // Never fails and never throws; does nothing while debug mode is off.
    void log(DebugLogLevel level, const QString& message, const LogMetadata& metadata = {});
    void clear();

    const QList<DebugLogEntry>& entries() const { return entries_; }
    QString recentLogsText() const;
    const QString& fileURL() const { return fileURL_; }
    const QString& rotatedFileURL() const { return rotatedFileURL_; }

signals:
    void entriesChanged();

private:
    QList<DebugLogEntry> entries_;
    QString folder_;
    QString fileURL_;
    QString rotatedFileURL_;
    EnabledProvider isEnabledProvider_;
};

} // namespace tavrinox
