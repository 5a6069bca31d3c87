/*
 * Maps typed calls onto keys of the user defaults, and maps the defaults' change notices back onto
 * Qt signals. No setting is cached here: the getters go to the defaults or the store at each call,
 * so a value written elsewhere shows at the next read. The setters emit nothing themselves. The
 * observer registered in the constructor receives the changed key, finds it in a table generated
 * from the settings list and emits the matching signal, which is why a write from this class and
 * one from outside reach listeners by the same path.
 */
#include "app/settings/AppSettings.h"

#include <QHash>

#include "app/settings/Settings.h"
#include "app/settings/ExportPreferencesReading.h"

namespace tavrinox {

namespace {

using ChangeSignal = void (AppSettings::*)();

// The table is built on the first call and kept for the life of the program. It is generated from
// TAVRINOX_SETTINGS, so a signal named in that list but not declared in AppSettings fails to
// compile instead of staying silent at run time.
const QHash<QString, ChangeSignal>& changeSignals()
{
// Only the name and signal columns are used here. The comma at the end of each entry separates it
// from the next one in the initialiser list.
#define TAVRINOX_CHANGE_SIGNAL(name, key, Value, fallback, signal) {SettingsKeys::name, &AppSettings::signal},
// Expands to nothing, so a setting listed through this macro has no table entry and its writes
// emit no signal.
#define TAVRINOX_NO_CHANGE_SIGNAL(...)
    static const QHash<QString, ChangeSignal> table{
        TAVRINOX_SETTINGS(TAVRINOX_CHANGE_SIGNAL, TAVRINOX_NO_CHANGE_SIGNAL)};
#undef TAVRINOX_CHANGE_SIGNAL
#undef TAVRINOX_NO_CHANGE_SIGNAL
    return table;
}

// The stored text even when it names nothing known: the page and the menu that show it then store
// a known value when picked, rather than take the unknown one for the default already stored.
std::optional<QString> storedText(const UserDefaults& defaults, const QString& key)
{
    // Two cases give no value: the key is absent, or it holds something other than text. A stored
    // number is dropped, while unknown text passes through unchanged.
    const std::optional<QVariant> stored = defaults.object(key);
    return stored ? SettingValue<Text>::decode(*stored) : std::nullopt;
}

} // namespace

// The store must be in place before the body runs, because defaults() goes through it. The
// callback captures this, so the observation is held as a member; declared after store_, it is
// destroyed before it.
AppSettings::AppSettings(AppSettingsStore store, QObject* parent) : QObject(parent), store_(std::move(store))
{
    observation_ = defaults().observe([this](const QString& key) { keyChanged(key); });
}

AppSettings::~AppSettings() = default;

// Takes a key from the observer. A key without an entry in the table is passed over.
void AppSettings::keyChanged(const QString& key)
{
    if (const auto found = changeSignals().constFind(key); found != changeSignals().cend()) {
        // The table holds member pointers, so the signal is bound to this object; the parentheses
        // are needed because a call binds tighter than ->*. Old and new values are not compared,
        // so a listener that cares about a real change must compare for itself, as InterfaceTexts
        // does.
        emit(this->*found.value())();
    }
}

// ---- General ---------------------------------------------------------------------------------

AppLanguage AppSettings::language() const { return readSetting(defaults(), Settings::language); }
void AppSettings::setLanguage(AppLanguage language) { writeSetting(defaults(), Settings::language, language); }

// Where a pair uses readSetting and writeSetting, both take the same Settings entry, so key and
// stored form agree. Keep them matched when adding a pair, or a written value will not be read
// back.
bool AppSettings::showsDockIcon() const { return readSetting(defaults(), Settings::showsDockIcon); }
void AppSettings::setShowsDockIcon(bool shows) { writeSetting(defaults(), Settings::showsDockIcon, shows); }

AppAppearance AppSettings::appearance() const { return readSetting(defaults(), Settings::appearance); }
void AppSettings::setAppearance(AppAppearance appearance) { writeSetting(defaults(), Settings::appearance, appearance); }

bool AppSettings::completionSound() const { return readSetting(defaults(), Settings::completionSound); }
void AppSettings::setCompletionSound(bool on) { writeSetting(defaults(), Settings::completionSound, on); }

TextRecognitionEngine AppSettings::textRecognitionEngine() const
{
    return readSetting(defaults(), Settings::textRecognitionEngine);
}
void AppSettings::setTextRecognitionEngine(TextRecognitionEngine engine)
{
    writeSetting(defaults(), Settings::textRecognitionEngine, engine);
}

bool AppSettings::launchAtLoginSilently() const { return readSetting(defaults(), Settings::launchAtLoginSilent); }
void AppSettings::setLaunchAtLoginSilently(bool silently)
{
    writeSetting(defaults(), Settings::launchAtLoginSilent, silently);
}

bool AppSettings::debugModeEnabled() const { return readSetting(defaults(), Settings::debugModeEnabled); }
void AppSettings::setDebugModeEnabled(bool enabled) { writeSetting(defaults(), Settings::debugModeEnabled, enabled); }

// ---- Onboarding ------------------------------------------------------------------------------

bool AppSettings::onboardingCompleted() const { return readSetting(defaults(), Settings::onboardingCompleted); }
void AppSettings::setOnboardingCompleted(bool completed)
{
    if (completed) {
        writeSetting(defaults(), Settings::onboardingCompleted, true);
    } else {
        // Removing the key leaves the same state as a user who never finished, and the getter then
        // returns the setting's fallback.
        defaults().removeObject(Settings::onboardingCompleted.key);
    }
}

OnboardingStep AppSettings::onboardingStep() const { return readSetting(defaults(), Settings::onboardingStep); }
void AppSettings::setOnboardingStep(OnboardingStep step) { writeSetting(defaults(), Settings::onboardingStep, step); }

bool AppSettings::onboardingPermissionRestartPending() const
{
    return readSetting(defaults(), Settings::onboardingPermissionRestartPending);
}
void AppSettings::setOnboardingPermissionRestartPending(bool pending)
{
    writeSetting(defaults(), Settings::onboardingPermissionRestartPending, pending);
}

// Nothing is emitted here; listeners hear of the reset through keyChanged, for the keys the store
// changes.
void AppSettings::resetOnboarding() { store_.resetOnboarding(); }

// ---- Save folder, style, colours -------------------------------------------------------------

std::optional<QString> AppSettings::saveDirectoryPath() const { return storedSetting(defaults(), Settings::saveDirectoryPath); }
// This method does not check the folder. The getter uses storedSetting, so a path never chosen
// reads as none and not as a default.
void AppSettings::setSaveDirectoryPath(const QString& folder) { writeSetting(defaults(), Settings::saveDirectoryPath, folder); }

ScreenshotStyle AppSettings::screenshotStyle() const { return store_.loadStyle(); }
void AppSettings::setScreenshotStyle(const ScreenshotStyle& style) { store_.saveStyle(style); }

// Reading can also write: migrating an old state stores it anew, so a change signal may follow
// from this const getter.
std::optional<PersistedColorState> AppSettings::colorState() const { return store_.loadColorState(); }
void AppSettings::setColorState(const PersistedColorState& state) { store_.saveColorState(state); }

// ---- Capture ---------------------------------------------------------------------------------

QString AppSettings::defaultCaptureMethod() const
{
    // Read as text and not checked against the known methods: an unknown "abc" comes back as
    // "abc", while an absent key or a stored number gives the fallback.
    return storedText(defaults(), Settings::defaultCaptureMethod.key).value_or(Settings::defaultCaptureMethod.fallback);
}
void AppSettings::setDefaultCaptureMethod(const QString& method)
{
    writeSetting(defaults(), Settings::defaultCaptureMethod, method);
}

std::optional<int> AppSettings::captureDelay() const { return readSetting(defaults(), Settings::captureDelay); }
// An empty value is encoded as the text "none" and does not remove the key, so a chosen lack of
// delay stays distinct from a setting never written.
void AppSettings::setCaptureDelay(std::optional<int> seconds) { writeSetting(defaults(), Settings::captureDelay, seconds); }

bool AppSettings::includeCursor() const { return readSetting(defaults(), Settings::includeCursor); }
void AppSettings::setIncludeCursor(bool include) { writeSetting(defaults(), Settings::includeCursor, include); }

bool AppSettings::excludePinnedImages() const { return readSetting(defaults(), Settings::excludePinnedImages); }
void AppSettings::setExcludePinnedImages(bool exclude) { writeSetting(defaults(), Settings::excludePinnedImages, exclude); }

bool AppSettings::quickRegionCapture() const { return readSetting(defaults(), Settings::quickRegionCapture); }
void AppSettings::setQuickRegionCapture(bool quick) { writeSetting(defaults(), Settings::quickRegionCapture, quick); }

bool AppSettings::windowShadow() const { return readSetting(defaults(), Settings::windowShadow); }
void AppSettings::setWindowShadow(bool shadow) { writeSetting(defaults(), Settings::windowShadow, shadow); }

// ---- Export ----------------------------------------------------------------------------------

ExportSavePreset AppSettings::savePreset() const { return readSetting(defaults(), Settings::savePreset); }
// The getter returns the stored choice even where a capture cannot use it; loadExportPreferences
// falls back to local in its result and leaves the key alone.
void AppSettings::setSavePreset(ExportSavePreset preset) { writeSetting(defaults(), Settings::savePreset, preset); }

// Until loadExportPreferences has run, a stored legacy template comes back here as it is.
QString AppSettings::filenameTemplate() const { return readSetting(defaults(), Settings::filenameTemplate); }
void AppSettings::setFilenameTemplate(const QString& pattern) { writeSetting(defaults(), Settings::filenameTemplate, pattern); }

ExportFileFormat AppSettings::format() const { return readSetting(defaults(), Settings::format); }
void AppSettings::setFormat(ExportFileFormat format) { writeSetting(defaults(), Settings::format, format); }

// The number decoder also accepts integers, so a stored 1 reads as 1.0.
double AppSettings::jpgQuality() const { return readSetting(defaults(), Settings::jpgQuality); }
void AppSettings::setJpgQuality(double quality) { writeSetting(defaults(), Settings::jpgQuality, quality); }

bool AppSettings::copyToClipboard() const { return readSetting(defaults(), Settings::copyToClipboard); }
void AppSettings::setCopyToClipboard(bool copy) { writeSetting(defaults(), Settings::copyToClipboard, copy); }

bool AppSettings::saveToLocal() const { return readSetting(defaults(), Settings::saveToLocal); }
void AppSettings::setSaveToLocal(bool save) { writeSetting(defaults(), Settings::saveToLocal, save); }

bool AppSettings::openAnnotation() const { return readSetting(defaults(), Settings::openAnnotation); }
void AppSettings::setOpenAnnotation(bool open) { writeSetting(defaults(), Settings::openAnnotation, open); }

bool AppSettings::showNotification() const { return readSetting(defaults(), Settings::showNotification); }
void AppSettings::setShowNotification(bool show) { writeSetting(defaults(), Settings::showNotification, show); }

ExportDeviceFrame AppSettings::deviceFrame() const { return loadDeviceFramePreference(defaults()); }
// Once a frame is stored, deviceFrame() no longer consults the older switch.
void AppSettings::setDeviceFrame(ExportDeviceFrame frame) { writeSetting(defaults(), Settings::deviceFrame, frame); }
// Looks for the key alone and does not decode its value.
bool AppSettings::hasStoredDeviceFrame() const { return defaults().contains(Settings::deviceFrame.key); }

// Not const because the migrations may write the format and the template, so a call made to read
// can bring change signals for both.
ExportPreferences AppSettings::exportPreferences(bool isSandboxed)
{
    return loadExportPreferences(defaults(), isSandboxed);
}

// ---- Main window -----------------------------------------------------------------------------

std::optional<QString> AppSettings::selectedNavigationSection() const
{
    // There is no fallback, so the caller decides which section to open when none is stored.
    return storedText(defaults(), Settings::selectedNavigationSection.key);
}
void AppSettings::setSelectedNavigationSection(const QString& section)
{
    writeSetting(defaults(), Settings::selectedNavigationSection, section);
}

// Each of the three pages has its own key, so expanding one leaves the others as they were.
bool AppSettings::captureAdvancedExpanded() const { return readSetting(defaults(), Settings::captureAdvancedExpanded); }
void AppSettings::setCaptureAdvancedExpanded(bool expanded)
{
    writeSetting(defaults(), Settings::captureAdvancedExpanded, expanded);
}

bool AppSettings::dashboardAdvancedExpanded() const { return readSetting(defaults(), Settings::dashboardAdvancedExpanded); }
void AppSettings::setDashboardAdvancedExpanded(bool expanded)
{
    writeSetting(defaults(), Settings::dashboardAdvancedExpanded, expanded);
}

bool AppSettings::exportAdvancedExpanded() const { return readSetting(defaults(), Settings::exportAdvancedExpanded); }
void AppSettings::setExportAdvancedExpanded(bool expanded)
{
    writeSetting(defaults(), Settings::exportAdvancedExpanded, expanded);
}

} // namespace tavrinox
