#include "app/foundation/DebugLogStore.h"

#include <QDir>

namespace tavrinox {

namespace {
constexpr int kMaxEntries = 500;
}

DebugLogStore::DebugLogStore(std::optional<QString> logFolder, EnabledProvider isEnabledProvider,
                             QObject* parent)
    : QObject(parent), isEnabledProvider_(std::move(isEnabledProvider))
{
    if (logFolder) {
        folder_ = *logFolder;
    } else {
        // The XDG state folder; Qt 6.4 has no standard location for it.
        QString state = qEnvironmentVariable("XDG_STATE_HOME");
        if (state.isEmpty() || !QDir::isAbsolutePath(state)) {
            state = QDir::homePath() + QStringLiteral("/.local/state");
        }
        folder_ = state + QStringLiteral("/Tavrinox");
    }
    fileURL_ = QDir(folder_).filePath(QStringLiteral("debug.log"));
    rotatedFileURL_ = QDir(folder_).filePath(QStringLiteral("debug.log.1"));
}

DebugLogStore::~DebugLogStore() = default;

void DebugLogStore::log(DebugLogLevel level, const QString& message, const LogMetadata& metadata)
{
    if (!isEnabledProvider_ || !isEnabledProvider_()) {
        return;
    }
    entries_.append(DebugLogEntry{QUuid::createUuid(), QDateTime::currentDateTimeUtc(), level, message, metadata});
    while (entries_.size() > kMaxEntries) {
        entries_.removeFirst();
    }
    emit entriesChanged();
}

void DebugLogStore::clear()
{
    entries_.clear();
    emit entriesChanged();
}

QString DebugLogStore::recentLogsText() const
{
    QStringList lines;
    for (const DebugLogEntry& e : entries_) {
        lines << e.message;
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace tavrinox
