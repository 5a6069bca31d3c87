#pragma once

// The names of capture files, written and recognised in one place: the file-name template with
// its "{date}", "{time}" and "{source}" fields, the collision suffixes, and the names the cleanup
// accepts as its own (current and earlier releases).

#include <QDateTime>
#include <QString>

#include <utility>

namespace tavrinox {

inline const QString kDefaultCaptureFileNameTemplate = QStringLiteral("Tavrinox_{date}_{time}");
// The default of an earlier release; a stored copy is rewritten to the current default.
inline const QString kLegacyCaptureFileNameTemplate = QStringLiteral("Brevolin_{date}_{time}");

// The "{date}" and "{time}" texts of a moment in local time: "yyyyMMdd" and "HHmmss".
std::pair<QString, QString> fileNameTimestampTokens(const QDateTime& date);
// The template with "{date}", "{time}" and "{source}" filled (an empty template is the default).
QString makeCaptureFileName(const QString& filenameTemplate, const QDateTime& date, const QString& source);
// The safe stem of a filled template.
QString captureFileStem(const QString& filledName);
// The name tried at attempt n (1-based): stem.ext, stem-2.ext ... stem-999.ext, then stem-UUID.ext.
QString candidateFileName(const QString& stem, const QString& extension, int attempt);

// A file name without its extension, exactly as the naming rule writes it with the default template
// (or an earlier release with its prefix): the collision suffixes "-2" to "-999" and "-" with an
// upper-case UUID, nothing else.
bool isOwnCaptureFileName(const QString& name);
// "Plavis-<source>-<date>-<time>", the oldest scheme.
bool isLegacyCaptureFileName(const QString& name);
// yyyyMMdd and HHmmss in ASCII digits with month, day, hour, minute and second in range (each on
// its own).
bool isValidCaptureTimestamp(const QString& date, const QString& time);

} // namespace tavrinox
