/*
 * Builds one ExportPreferences value from the user defaults, first rewriting old stored values so
 * that the reads after it see the new ones. Those migrations write to the defaults, whereas the
 * replacements for an unavailable preset or an empty template change the returned value only.
 */
#include "app/settings/ExportPreferencesReading.h"

#include "app/output/CaptureFileName.h"
#include "app/settings/Settings.h"

namespace tavrinox {

void migratePNGDefaultFormat(UserDefaults& defaults)
{
    if (readSetting(defaults, Settings::pngDefaultMigration)) {
        return;
    }
    if (storedSetting(defaults, Settings::format) == ExportFileFormat::jpg) {
        writeSetting(defaults, Settings::format, ExportFileFormat::png);
    }
    // Set whatever format was found, so a jpg chosen after this first run is kept.
    writeSetting(defaults, Settings::pngDefaultMigration, true);
}

ExportPreferences loadExportPreferences(UserDefaults& defaults, bool isSandboxed)
{
    migratePNGDefaultFormat(defaults);
    // No flag guards this rewrite; it is checked at each load.
    if (storedSetting(defaults, Settings::filenameTemplate) == kLegacyCaptureFileNameTemplate) {
        writeSetting(defaults, Settings::filenameTemplate, kDefaultCaptureFileNameTemplate);
    }

    ExportPreferences preferences;
    preferences.savePreset = readSetting(defaults, Settings::savePreset);
    // In a sandbox each preset but local is refused; elsewhere availability decides.
    if (preferences.savePreset != ExportSavePreset::local
        && (isSandboxed || !isExportSavePresetAvailable(preferences.savePreset, isSandboxed))) {
        preferences.savePreset = ExportSavePreset::local;
    }
    preferences.deviceFrame = loadDeviceFramePreference(defaults);
    const QString storedTemplate = readSetting(defaults, Settings::filenameTemplate);
    preferences.filenameTemplate = storedTemplate.isEmpty() ? kDefaultCaptureFileNameTemplate : storedTemplate;
    preferences.format = readSetting(defaults, Settings::format);
    preferences.jpgQuality = readSetting(defaults, Settings::jpgQuality);
    preferences.copyToClipboard = readSetting(defaults, Settings::copyToClipboard);
    preferences.saveToLocal = readSetting(defaults, Settings::saveToLocal);
    preferences.openAnnotation = readSetting(defaults, Settings::openAnnotation);
    preferences.showNotification = readSetting(defaults, Settings::showNotification);
    return preferences;
}

ExportDeviceFrame loadDeviceFramePreference(const UserDefaults& defaults)
{
    // A stored none is a choice too and returns here, so the older switch cannot override it.
    if (const std::optional<ExportDeviceFrame> frame = storedSetting(defaults, Settings::deviceFrame)) {
        return *frame;
    }
    return readSetting(defaults, Settings::legacyMacFrame) ? ExportDeviceFrame::macBook : ExportDeviceFrame::none;
}

} // namespace tavrinox
