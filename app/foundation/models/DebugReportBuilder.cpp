/*
 * Builds the report as one string: a title, a "key: value" line for each metadata entry, the log
 * file line, then the recent logs after a blank line.
 */
#include "app/foundation/models/DebugReportBuilder.h"

#include "core/logging/LogMetadataSanitizer.h"

#include <QStringList>

namespace tavrinox {

QString DebugReportBuilder::makeReport(const PermissionSnapshot& snapshot, const DebugLogStore& store) const
{
    constexpr int maxLength = LogMetadataSanitizer::kLogValueMaxLength;
    QStringList pairs;
    const LogMetadata metadata = snapshot.logMetadata();  // QMap: ascending key order
    for (auto it = metadata.cbegin(); it != metadata.cend(); ++it) {
        // The key goes along with its value, and the same length limit applies to each line, the
        // log file's path included.
        pairs << it.key() + QStringLiteral(": ") + LogMetadataSanitizer::sanitize(it.value(), it.key(), maxLength);
    }
    const QString logFileKey = QStringLiteral("logFile");
    return QStringLiteral("Tavrinox Debug Report\n") + pairs.join(QLatin1Char('\n')) + QStringLiteral("\n") +
           logFileKey + QStringLiteral(": ") + LogMetadataSanitizer::sanitize(store.fileURL(), logFileKey, maxLength) +
           QStringLiteral("\n\nRecent logs:\n") + store.recentLogsText();
}

} // namespace tavrinox
