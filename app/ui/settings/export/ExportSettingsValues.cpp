/*
 * Turns the stored export settings into what the Export page shows, keeping no state between
 * calls. load() takes a snapshot in which preset and format are raw text, and the functions below
 * parse that text back, falling back to local and PNG when it names nothing known. The page
 * combines these results when it builds its cards.
 */
#include "app/ui/settings/export/ExportSettingsValues.h"

#include "app/settings/AppSettings.h"

#include <cmath>

namespace tavrinox {

ExportPageSettings ExportPageSettings::load(const AppSettings& settings)
{
    ExportPageSettings s;
    s.savePreset = rawValue(settings.savePreset());
    s.filenameTemplate = settings.filenameTemplate();
    s.format = rawValue(settings.format());
    // Read as the capture workflow reads it: only a stored number counts.
    s.storedCompressionQuality = settings.jpgQuality();
    s.copyToClipboard = settings.copyToClipboard();
    s.saveToLocal = settings.saveToLocal();
    s.openAnnotation = settings.openAnnotation();
    s.showNotification = settings.showNotification();
    s.advancedExpanded = settings.exportAdvancedExpanded();
    return s;
}

namespace ExportSettingsValues {

ExportSavePreset effectiveSavePreset(const QString& storedPreset, bool isSandboxed)
{
    const ExportSavePreset preset = exportSavePresetFromRawValue(storedPreset).value_or(ExportSavePreset::local);
    // Covers the second reason for falling back: a preset that is known but not available in this
    // environment.
    return isExportSavePresetAvailable(preset, isSandboxed) ? preset : ExportSavePreset::local;
}

QList<ExportSavePreset> listedSavePresets(bool isSandboxed)
{
    if (isSandboxed) {
        return {ExportSavePreset::local};
    }
    return {kAllExportSavePresets.begin(), kAllExportSavePresets.end()};
}

QString saveFolder(ExportSavePreset preset, const QString& saveDirectory, bool isSandboxed, const UserFolders& folders)
{
    return exportSavePresetDirectory(preset, saveDirectory, isSandboxed, folders);
}

ExportFileFormat parsedFormat(const QString& storedFormat)
{
    return exportFileFormatFromRawValue(storedFormat).value_or(ExportFileFormat::png);
}

QString formatCapitalName(ExportFileFormat format) { return rawValue(format).toUpper(); }

QString formatSymbol(ExportFileFormat format)
{
    switch (format) {
    case ExportFileFormat::png:
        return QStringLiteral("photo");
    case ExportFileFormat::jpg:
        return QStringLiteral("photo.fill");
    case ExportFileFormat::webp:
        return QStringLiteral("globe");
    case ExportFileFormat::pdf:
        return QStringLiteral("doc.richtext");
    }
    return QStringLiteral("photo");
}

bool isQualityAdjustable(ExportFileFormat format)
{
    return format == ExportFileFormat::jpg || format == ExportFileFormat::webp;
}

QString fileNamePreview(const QString& storedTemplate, const QString& storedFormat, const QDateTime& now)
{
    // The source is fixed to "region" for the example. The stem is taken from the made name before
    // the extension of the parsed format is put on.
    const QString stem = captureFileStem(makeCaptureFileName(storedTemplate, now, QStringLiteral("region")));
    return candidateFileName(stem, rawValue(parsedFormat(storedFormat)), 1);
}

// Tokens already present are not looked for: adding "{date}" to "{date}" gives "{date}_{date}".
// With "{time}", "Shot-" becomes "Shot-{time}" and "Shot" becomes "Shot_{time}".
QString insertTemplateToken(const QString& storedTemplate, const QString& token)
{
    if (storedTemplate.isEmpty()) {
        return QStringLiteral("Tavrinox_") + token;
    }
    if (storedTemplate.endsWith(QLatin1Char('_')) || storedTemplate.endsWith(QLatin1Char('-'))
        || storedTemplate.endsWith(QLatin1Char(' '))) {
        return storedTemplate + token;
    }
    return storedTemplate + QLatin1Char('_') + token;
}

QString qualityPercentText(double quality)
{
    // Rounding matters even for whole percentages: 0.58 * 100.0 is slightly below 58 in binary
    // floating point, and the cast alone would cut it to 57.
    const double percent = std::round(quality * 100.0);
    // 2^63 is the first double outside the signed 64-bit range.
    if (!std::isfinite(percent) || std::fabs(percent) >= 9223372036854775808.0) {
        // Converting such a value to qint64 would be undefined behaviour, so it has to be caught
        // before the cast.
        return QStringLiteral("—");
    }
    return QString::number(static_cast<qint64>(percent)) + QLatin1Char('%');
}

double snapSliderValue(double value, double lower, double upper, double step)
{
    // Unlike std::clamp this is defined for reversed bounds, where the upper one wins. A NaN fails
    // both comparisons and passes through unchanged.
    const auto clamp = [lower, upper](double v) {
        if (v <= lower) {
            v = lower;
        }
        if (upper < v) {
            v = upper;
        }
        return v;
    };
    double v = clamp(value);
    if (step > 0) {
        // Steps count from `lower`, not from zero: 0.583 with lower 0.1 and step 0.01 lies 48.3
        // steps up, so k is 48 and the result about 0.58.
        const double k = std::round((v - lower) / step);
        // Snapping can overshoot when the range is no whole number of steps: from 0 to 1 in steps
        // of 0.6, the value 1 snaps to 1.2 and is brought back to 1.
        v = clamp(lower + k * step);
    }
    return v;
}

} // namespace ExportSettingsValues

} // namespace tavrinox
