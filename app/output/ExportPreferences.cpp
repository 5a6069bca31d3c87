#include "app/output/ExportPreferences.h"

#include "app/foundation/StoredSettings.h"
#include "app/output/CaptureFileName.h"

#include <QProcessEnvironment>

namespace tavrinox {

namespace Keys = ExportPreferenceKeys;

namespace {

template <typename E, size_t N>
std::optional<E> fromRaw(const std::array<E, N>& all, const QString& raw)
{
    for (const E value : all) {
        if (rawValue(value) == raw) {
            return value;
        }
    }
    return std::nullopt;
}

} // namespace

QString rawValue(ExportFileFormat value)
{
    switch (value) {
    case ExportFileFormat::png:
        return QStringLiteral("png");
    case ExportFileFormat::jpg:
        return QStringLiteral("jpg");
    case ExportFileFormat::webp:
        return QStringLiteral("webp");
    case ExportFileFormat::pdf:
        return QStringLiteral("pdf");
    }
    return {};
}

QString rawValue(ExportSavePreset value)
{
    switch (value) {
    case ExportSavePreset::local:
        return QStringLiteral("local");
    case ExportSavePreset::desktop:
        return QStringLiteral("desktop");
    case ExportSavePreset::downloads:
        return QStringLiteral("downloads");
    }
    return {};
}

QString rawValue(ExportDeviceFrame value)
{
    switch (value) {
    case ExportDeviceFrame::none:
        return QStringLiteral("none");
    case ExportDeviceFrame::macBook:
        return QStringLiteral("macBook");
    case ExportDeviceFrame::iMac24:
        return QStringLiteral("iMac24");
    }
    return {};
}

QString rawValue(TextRecognitionEngine value)
{
    switch (value) {
    case TextRecognitionEngine::appleVision:
        return QStringLiteral("appleVision");
    case TextRecognitionEngine::ppOCRv6Tiny:
        return QStringLiteral("ppOCRv6Tiny");
    }
    return {};
}

std::optional<ExportFileFormat> exportFileFormatFromRawValue(const QString& raw)
{
    return fromRaw(kAllExportFileFormats, raw);
}
std::optional<ExportSavePreset> exportSavePresetFromRawValue(const QString& raw)
{
    return fromRaw(kAllExportSavePresets, raw);
}
std::optional<ExportDeviceFrame> exportDeviceFrameFromRawValue(const QString& raw)
{
    return fromRaw(kAllExportDeviceFrames, raw);
}
std::optional<TextRecognitionEngine> textRecognitionEngineFromRawValue(const QString& raw)
{
    return fromRaw(kAllTextRecognitionEngines, raw);
}

void migratePNGDefaultFormat(UserDefaults& defaults)
{
    if (storedBool(defaults, Keys::pngDefaultMigration).value_or(false)) {
        return;
    }
    if (storedString(defaults, Keys::format) == QStringLiteral("jpg")) {
        defaults.setString(Keys::format, QStringLiteral("png"));
    }
    defaults.setBool(Keys::pngDefaultMigration, true);
}

ExportPreferences loadExportPreferences(UserDefaults& defaults, bool isSandboxed)
{
    migratePNGDefaultFormat(defaults);
    if (storedString(defaults, Keys::filenameTemplate) == kLegacyCaptureFileNameTemplate) {
        defaults.setString(Keys::filenameTemplate, kDefaultCaptureFileNameTemplate);
    }

    ExportPreferences preferences;
    preferences.savePreset =
        exportSavePresetFromRawValue(storedString(defaults, Keys::savePreset).value_or(QString()))
            .value_or(ExportSavePreset::local);
    if (preferences.savePreset != ExportSavePreset::local
        && (isSandboxed || !isExportSavePresetAvailable(preferences.savePreset, isSandboxed))) {
        preferences.savePreset = ExportSavePreset::local;
    }
    preferences.deviceFrame = loadDeviceFramePreference(defaults);
    const QString storedTemplate = storedString(defaults, Keys::filenameTemplate).value_or(QString());
    preferences.filenameTemplate = storedTemplate.isEmpty() ? kDefaultCaptureFileNameTemplate : storedTemplate;
    preferences.format = exportFileFormatFromRawValue(storedString(defaults, Keys::format).value_or(QString()))
                             .value_or(ExportFileFormat::png);
    preferences.jpgQuality = storedNumber(defaults, Keys::jpgQuality).value_or(0.9);
    preferences.copyToClipboard = storedBool(defaults, Keys::copyToClipboard).value_or(true);
    preferences.saveToLocal = storedBool(defaults, Keys::saveToLocal).value_or(true);
    preferences.openAnnotation = storedBool(defaults, Keys::openAnnotation).value_or(true);
    preferences.showNotification = storedBool(defaults, Keys::showNotification).value_or(true);
    return preferences;
}

ExportDeviceFrame loadDeviceFramePreference(const UserDefaults& defaults)
{
    if (const auto frame =
            exportDeviceFrameFromRawValue(storedString(defaults, Keys::deviceFrame).value_or(QString()))) {
        return *frame;
    }
    return storedBool(defaults, Keys::legacyMacFrame).value_or(false) ? ExportDeviceFrame::macBook
                                                                       : ExportDeviceFrame::none;
}

bool loadIncludeCursorPreference(const UserDefaults& defaults)
{
    return storedBool(defaults, Keys::includeCursor).value_or(false);
}

bool loadExcludePinnedImagesPreference(const UserDefaults& defaults)
{
    return storedBool(defaults, Keys::excludePinnedImages).value_or(true);
}

bool loadQuickRegionCapturePreference(const UserDefaults& defaults)
{
    return storedBool(defaults, Keys::quickRegionCapture).value_or(false);
}

bool loadWindowShadowPreference(const UserDefaults& defaults)
{
    return storedBool(defaults, Keys::windowShadow).value_or(true);
}

TextRecognitionEngine loadTextRecognitionEnginePreference(const UserDefaults& defaults)
{
    return storedString(defaults, Keys::textRecognitionEngine) == QStringLiteral("ppOCRv6Tiny")
               ? TextRecognitionEngine::ppOCRv6Tiny
               : TextRecognitionEngine::appleVision;
}

bool isAppSandboxed(const QMap<QString, QString>& environment)
{
    return !environment.value(QStringLiteral("APP_SANDBOX_CONTAINER_ID")).isEmpty();
}

bool isAppSandboxed()
{
    return !QProcessEnvironment::systemEnvironment().value(QStringLiteral("APP_SANDBOX_CONTAINER_ID")).isEmpty();
}

bool isExportSavePresetAvailable(ExportSavePreset preset, bool isSandboxed)
{
    return preset == ExportSavePreset::local || !isSandboxed;
}

QString exportSavePresetDirectory(ExportSavePreset preset, const QString& saveDirectory, bool isSandboxed,
                                  const UserFolders& folders)
{
    if (!isSandboxed) {
        if (preset == ExportSavePreset::desktop && folders.desktop) {
            return *folders.desktop;
        }
        if (preset == ExportSavePreset::downloads && folders.downloads) {
            return *folders.downloads;
        }
    }
    return saveDirectory;
}

} // namespace tavrinox
