#include "app/ui/settings/export/ExportSettingsValues.h"

#include "app/foundation/StoredSettings.h"

#include <cmath>

namespace tavrinox {

namespace Keys = ExportPreferenceKeys;

ExportPageSettings ExportPageSettings::load(const UserDefaults& defaults)
{
    ExportPageSettings s;
    s.savePreset = storedString(defaults, Keys::savePreset).value_or(s.savePreset);
    s.filenameTemplate = storedString(defaults, Keys::filenameTemplate).value_or(s.filenameTemplate);
    s.format = storedString(defaults, Keys::format).value_or(s.format);
    // Read as the capture workflow reads it: only a stored number counts.
    if (const std::optional<double> quality = storedNumber(defaults, Keys::jpgQuality)) {
        s.storedCompressionQuality = *quality;
    }
    s.copyToClipboard = storedBool(defaults, Keys::copyToClipboard).value_or(true);
    s.saveToLocal = storedBool(defaults, Keys::saveToLocal).value_or(true);
    s.openAnnotation = storedBool(defaults, Keys::openAnnotation).value_or(true);
    s.showNotification = storedBool(defaults, Keys::showNotification).value_or(true);
    s.advancedExpanded = storedBool(defaults, ExportPageKeys::advancedExpanded).value_or(false);
    return s;
}

namespace ExportSettingsValues {

ExportSavePreset effectiveSavePreset(const QString& storedPreset, bool isSandboxed)
{
    const ExportSavePreset preset = exportSavePresetFromRawValue(storedPreset).value_or(ExportSavePreset::local);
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
    const QString stem = captureFileStem(makeCaptureFileName(storedTemplate, now, QStringLiteral("region")));
    return candidateFileName(stem, rawValue(parsedFormat(storedFormat)), 1);
}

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
    const double percent = std::round(quality * 100.0);
    // 2^63 is the first double outside the signed 64-bit range.
    if (!std::isfinite(percent) || std::fabs(percent) >= 9223372036854775808.0) {
        return QStringLiteral("—");
    }
    return QString::number(static_cast<qint64>(percent)) + QLatin1Char('%');
}

double snapSliderValue(double value, double lower, double upper, double step)
{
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
        const double k = std::round((v - lower) / step);
        v = clamp(lower + k * step);
    }
    return v;
}

} // namespace ExportSettingsValues

} // namespace tavrinox
