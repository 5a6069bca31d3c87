#pragma once

// What the Export page derives from its stored settings: the save preset in force and its
// folder, the file-name example (written by the same rule as the saved file), token insertion,
// format facts, the quality percentage and the slider's snapping. Pure functions.

#include <QDateTime>
#include <QList>
#include <QString>

#include "app/output/ExportPreferences.h"
#include "platform/UserFolders.h"

namespace tavrinox {

class AppSettings;

// The page's settings as stored; an absent or unusable value reads as its default.
struct ExportPageSettings {
    QString savePreset = QStringLiteral("local");
    QString filenameTemplate = kDefaultCaptureFileNameTemplate;
    QString format = QStringLiteral("png");
    double storedCompressionQuality = 0.9;
    bool copyToClipboard = true;
    bool saveToLocal = true;
    bool openAnnotation = true;
    bool showNotification = true;
    bool advancedExpanded = false;

    static ExportPageSettings load(const AppSettings& settings);
};

namespace ExportSettingsValues {

inline constexpr double kQualityLowerBound = 0.1;
inline constexpr double kQualityUpperBound = 1.0;
inline constexpr double kQualityStep = 0.01;

// The stored preset if it names one that is available here, else local.
ExportSavePreset effectiveSavePreset(const QString& storedPreset, bool isSandboxed);
// Local alone while sandboxed; otherwise local, desktop and downloads.
QList<ExportSavePreset> listedSavePresets(bool isSandboxed);
// The folder captures of a preset go to.
QString saveFolder(ExportSavePreset preset, const QString& saveDirectory, bool isSandboxed, const UserFolders& folders);

// The stored format, PNG for a text that names none.
ExportFileFormat parsedFormat(const QString& storedFormat);
// "PNG", "JPG", "WEBP" or "PDF".
QString formatCapitalName(ExportFileFormat format);
QString formatSymbol(ExportFileFormat format);
bool isQualityAdjustable(ExportFileFormat format);

// The file name a region capture made at `now` would be saved under (before any collision
// suffix): the saved file's own naming rule, with the extension of the stored format.
QString fileNamePreview(const QString& storedTemplate, const QString& storedFormat, const QDateTime& now);

// The template with `token` appended: "Tavrinox_" + token for an empty template; directly after
// a trailing "_", "-" or space; otherwise after an underscore.
QString insertTemplateToken(const QString& storedTemplate, const QString& token);

// The quality as a whole percentage, rounded half away from zero ("58%" for 0.58); "—" for a
// value that is not a finite number or whose percentage is out of the 64-bit range.
QString qualityPercentText(double quality);

// A slider position clamped to [lower, upper] and, with a positive step, snapped to the nearest
// step from `lower` (halves away from zero) and clamped again.
double snapSliderValue(double value, double lower, double upper, double step);

} // namespace ExportSettingsValues

} // namespace tavrinox
