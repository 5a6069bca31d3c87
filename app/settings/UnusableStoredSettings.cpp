#include "app/settings/UnusableStoredSettings.h"

#include "app/foundation/AppAppearance.h"
#include "app/foundation/AppSettingsStore.h"
#include "app/foundation/StoredSettings.h"
#include "app/foundation/localization/AppLanguage.h"
#include "app/foundation/settings/SettingsKeys.h"
#include "app/output/CaptureAction.h"
#include "app/output/ExportPreferences.h"
#include "app/settings/OnboardingStep.h"
#include "core/navigation/AppNavigation.h"
#include "core/shortcuts/ShortcutStore.h"
#include "platform/UserDefaults.h"

#include <functional>
#include <iterator>
#include <vector>

namespace tavrinox {

QStringList unusableStoredSettings(const UserDefaults& defaults)
{
    enum class Kind { boolean, number, text, data };
    struct Expected {
        QString key;
        Kind kind;
        // For a text: whether it names a value the key can hold.
        std::function<bool(const QString&)> known;
    };
    const auto knownCase = [](auto fromRawValue) {
        return [fromRawValue](const QString& raw) { return fromRawValue(raw).has_value(); };
    };
    namespace Keys = SettingsKeys;
    const Expected expected[] = {
        {Keys::language, Kind::text, knownCase(appLanguageFromRawValue)},
        {Keys::showsDockIcon, Kind::boolean, {}},
        {Keys::appearance, Kind::text, knownCase(appAppearanceFromRawValue)},
        {Keys::completionSound, Kind::boolean, {}},
        {Keys::textRecognitionEngine, Kind::text, knownCase(textRecognitionEngineFromRawValue)},
        {Keys::launchAtLoginSilent, Kind::boolean, {}},
        {Keys::debugModeEnabled, Kind::boolean, {}},
        {Keys::onboardingCompleted, Kind::boolean, {}},
        {Keys::onboardingStep, Kind::text, knownCase(onboardingStepFromRawValue)},
        {Keys::onboardingPermissionRestartPending, Kind::boolean, {}},
        {Keys::saveDirectoryPath, Kind::text, {}},
        {Keys::saveDirectoryBookmark, Kind::data, {}},
        {Keys::screenshotStyle, Kind::data, {}},
        {Keys::colorState, Kind::data, {}},
        {Keys::legacyColorState, Kind::data, {}},
        {Keys::defaultCaptureMethod, Kind::text, knownCase(captureActionFromRawValue)},
        {Keys::captureDelay, Kind::text,
         [](const QString& raw) {
             return raw == QLatin1String("none") || AppSettingsStore::captureDelayFromText(raw).has_value();
         }},
        {Keys::includeCursor, Kind::boolean, {}},
        {Keys::excludePinnedImages, Kind::boolean, {}},
        {Keys::quickRegionCapture, Kind::boolean, {}},
        {Keys::windowShadow, Kind::boolean, {}},
        {Keys::savePreset, Kind::text, knownCase(exportSavePresetFromRawValue)},
        {Keys::filenameTemplate, Kind::text, {}},
        {Keys::format, Kind::text, knownCase(exportFileFormatFromRawValue)},
        {Keys::pngDefaultMigration, Kind::boolean, {}},
        {Keys::jpgQuality, Kind::number, {}},
        {Keys::copyToClipboard, Kind::boolean, {}},
        {Keys::saveToLocal, Kind::boolean, {}},
        {Keys::openAnnotation, Kind::boolean, {}},
        {Keys::showNotification, Kind::boolean, {}},
        {Keys::deviceFrame, Kind::text, knownCase(exportDeviceFrameFromRawValue)},
        {Keys::legacyMacFrame, Kind::boolean, {}},
        {Keys::selectedNavigationSection, Kind::text,
         [](const QString& raw) { return appNavigationSectionFromRawValue(raw).has_value(); }},
        {Keys::captureAdvancedExpanded, Kind::boolean, {}},
        {Keys::dashboardAdvancedExpanded, Kind::boolean, {}},
        {Keys::exportAdvancedExpanded, Kind::boolean, {}},
    };
    std::vector<Expected> all(std::begin(expected), std::end(expected));
    for (const QString& key : ShortcutStore::storageKeys()) {
        all.push_back({key, Kind::data, {}});
    }
    QStringList unusable;
    for (const Expected& e : all) {
        if (!defaults.contains(e.key)) {
            continue;
        }
        bool usable = false;
        switch (e.kind) {
        case Kind::boolean:
            usable = storedBool(defaults, e.key).has_value();
            break;
        case Kind::number:
            usable = storedNumber(defaults, e.key).has_value();
            break;
        case Kind::text: {
            const std::optional<QString> text = storedString(defaults, e.key);
            usable = text && (!e.known || e.known(*text));
            break;
        }
        case Kind::data:
            usable = defaults.dataForKey(e.key).has_value();
            break;
        }
        if (!usable) {
            unusable.append(e.key);
        }
    }
    return unusable;
}

} // namespace tavrinox
