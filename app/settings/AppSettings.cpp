#include "app/settings/AppSettings.h"

#include <QHash>

#include "app/foundation/StoredSettings.h"
#include "app/foundation/design/MainWindowAppearanceBridge.h"

namespace tavrinox {

namespace Keys = SettingsKeys;

namespace {

using ChangeSignal = void (AppSettings::*)();

const QHash<QString, ChangeSignal>& changeSignals()
{
    static const QHash<QString, ChangeSignal> table{
        {Keys::language, &AppSettings::languageChanged},
        {Keys::showsDockIcon, &AppSettings::showsDockIconChanged},
        {Keys::appearance, &AppSettings::appearanceChanged},
        {Keys::completionSound, &AppSettings::completionSoundChanged},
        {Keys::textRecognitionEngine, &AppSettings::textRecognitionEngineChanged},
        {Keys::launchAtLoginSilent, &AppSettings::launchAtLoginSilentlyChanged},
        {Keys::debugModeEnabled, &AppSettings::debugModeEnabledChanged},
        {Keys::onboardingCompleted, &AppSettings::onboardingCompletedChanged},
        {Keys::onboardingStep, &AppSettings::onboardingStepChanged},
        {Keys::onboardingPermissionRestartPending, &AppSettings::onboardingPermissionRestartPendingChanged},
        {Keys::saveDirectoryPath, &AppSettings::saveDirectoryPathChanged},
        {Keys::screenshotStyle, &AppSettings::screenshotStyleChanged},
        {Keys::colorState, &AppSettings::colorStateChanged},
        {Keys::defaultCaptureMethod, &AppSettings::defaultCaptureMethodChanged},
        {Keys::captureDelay, &AppSettings::captureDelayChanged},
        {Keys::includeCursor, &AppSettings::includeCursorChanged},
        {Keys::excludePinnedImages, &AppSettings::excludePinnedImagesChanged},
        {Keys::quickRegionCapture, &AppSettings::quickRegionCaptureChanged},
        {Keys::windowShadow, &AppSettings::windowShadowChanged},
        {Keys::savePreset, &AppSettings::savePresetChanged},
        {Keys::filenameTemplate, &AppSettings::filenameTemplateChanged},
        {Keys::format, &AppSettings::formatChanged},
        {Keys::jpgQuality, &AppSettings::jpgQualityChanged},
        {Keys::copyToClipboard, &AppSettings::copyToClipboardChanged},
        {Keys::saveToLocal, &AppSettings::saveToLocalChanged},
        {Keys::openAnnotation, &AppSettings::openAnnotationChanged},
        {Keys::showNotification, &AppSettings::showNotificationChanged},
        // Both keys decide the frame in use.
        {Keys::deviceFrame, &AppSettings::deviceFrameChanged},
        {Keys::legacyMacFrame, &AppSettings::deviceFrameChanged},
        {Keys::selectedNavigationSection, &AppSettings::selectedNavigationSectionChanged},
        {Keys::captureAdvancedExpanded, &AppSettings::captureAdvancedExpandedChanged},
        {Keys::dashboardAdvancedExpanded, &AppSettings::dashboardAdvancedExpandedChanged},
        {Keys::exportAdvancedExpanded, &AppSettings::exportAdvancedExpandedChanged},
    };
    return table;
}

} // namespace

AppSettings::AppSettings(AppSettingsStore store, QObject* parent) : QObject(parent), store_(std::move(store))
{
    observation_ = defaults().observe([this](const QString& key) { keyChanged(key); });
}

AppSettings::~AppSettings() = default;

void AppSettings::keyChanged(const QString& key)
{
    if (const auto found = changeSignals().constFind(key); found != changeSignals().cend()) {
        emit(this->*found.value())();
    }
}

// ---- General ---------------------------------------------------------------------------------

AppLanguage AppSettings::language() const
{
    return appLanguageFromRawValue(storedString(defaults(), Keys::language).value_or(QString()))
        .value_or(AppLanguage::system);
}
void AppSettings::setLanguage(AppLanguage language) { store_.saveLanguage(language); }

bool AppSettings::showsDockIcon() const { return storedBool(defaults(), Keys::showsDockIcon).value_or(false); }
void AppSettings::setShowsDockIcon(bool shows) { defaults().setBool(Keys::showsDockIcon, shows); }

AppAppearance AppSettings::appearance() const { return loadAppAppearance(defaults()); }
void AppSettings::setAppearance(AppAppearance appearance) { defaults().setString(Keys::appearance, rawValue(appearance)); }

bool AppSettings::completionSound() const { return storedBool(defaults(), Keys::completionSound).value_or(false); }
void AppSettings::setCompletionSound(bool on) { defaults().setBool(Keys::completionSound, on); }

TextRecognitionEngine AppSettings::textRecognitionEngine() const
{
    return loadTextRecognitionEnginePreference(defaults());
}
void AppSettings::setTextRecognitionEngine(TextRecognitionEngine engine)
{
    defaults().setString(Keys::textRecognitionEngine, rawValue(engine));
}

bool AppSettings::launchAtLoginSilently() const { return store_.launchAtLoginSilently(); }
void AppSettings::setLaunchAtLoginSilently(bool silently) { store_.setLaunchAtLoginSilently(silently); }

bool AppSettings::debugModeEnabled() const { return storedBool(defaults(), Keys::debugModeEnabled).value_or(false); }
void AppSettings::setDebugModeEnabled(bool enabled) { defaults().setBool(Keys::debugModeEnabled, enabled); }

// ---- Onboarding ------------------------------------------------------------------------------

bool AppSettings::onboardingCompleted() const
{
    return storedBool(defaults(), Keys::onboardingCompleted).value_or(false);
}
void AppSettings::setOnboardingCompleted(bool completed)
{
    if (completed) {
        defaults().setBool(Keys::onboardingCompleted, true);
    } else {
        defaults().removeObject(Keys::onboardingCompleted);
    }
}

OnboardingStep AppSettings::onboardingStep() const
{
    return onboardingStepFromRawValue(storedString(defaults(), Keys::onboardingStep).value_or(QString()))
        .value_or(OnboardingStep::permissions);
}
void AppSettings::setOnboardingStep(OnboardingStep step) { defaults().setString(Keys::onboardingStep, rawValue(step)); }

bool AppSettings::onboardingPermissionRestartPending() const
{
    return storedBool(defaults(), Keys::onboardingPermissionRestartPending).value_or(false);
}
void AppSettings::setOnboardingPermissionRestartPending(bool pending)
{
    defaults().setBool(Keys::onboardingPermissionRestartPending, pending);
}

void AppSettings::resetOnboarding() { store_.resetOnboarding(); }

// ---- Save folder, style, colours -------------------------------------------------------------

std::optional<QString> AppSettings::saveDirectoryPath() const { return storedString(defaults(), Keys::saveDirectoryPath); }
void AppSettings::setSaveDirectoryPath(const QString& folder) { defaults().setString(Keys::saveDirectoryPath, folder); }

ScreenshotStyle AppSettings::screenshotStyle() const { return store_.loadStyle(); }
void AppSettings::setScreenshotStyle(const ScreenshotStyle& style) { store_.saveStyle(style); }

std::optional<PersistedColorState> AppSettings::colorState() const { return store_.loadColorState(); }
void AppSettings::setColorState(const PersistedColorState& state) { store_.saveColorState(state); }

// ---- Capture ---------------------------------------------------------------------------------

QString AppSettings::defaultCaptureMethod() const
{
    return storedString(defaults(), Keys::defaultCaptureMethod).value_or(QStringLiteral("region"));
}
void AppSettings::setDefaultCaptureMethod(const QString& method) { defaults().setString(Keys::defaultCaptureMethod, method); }

std::optional<int> AppSettings::captureDelay() const { return store_.captureDelay(); }
void AppSettings::setCaptureDelay(std::optional<int> seconds)
{
    defaults().setString(Keys::captureDelay, seconds ? QString::number(*seconds) : QStringLiteral("none"));
}

bool AppSettings::includeCursor() const { return loadIncludeCursorPreference(defaults()); }
void AppSettings::setIncludeCursor(bool include) { defaults().setBool(Keys::includeCursor, include); }

bool AppSettings::excludePinnedImages() const { return loadExcludePinnedImagesPreference(defaults()); }
void AppSettings::setExcludePinnedImages(bool exclude) { defaults().setBool(Keys::excludePinnedImages, exclude); }

bool AppSettings::quickRegionCapture() const { return loadQuickRegionCapturePreference(defaults()); }
void AppSettings::setQuickRegionCapture(bool quick) { defaults().setBool(Keys::quickRegionCapture, quick); }

bool AppSettings::windowShadow() const { return loadWindowShadowPreference(defaults()); }
void AppSettings::setWindowShadow(bool shadow) { defaults().setBool(Keys::windowShadow, shadow); }

// ---- Export ----------------------------------------------------------------------------------

ExportSavePreset AppSettings::savePreset() const
{
    return exportSavePresetFromRawValue(storedString(defaults(), Keys::savePreset).value_or(QString()))
        .value_or(ExportSavePreset::local);
}
void AppSettings::setSavePreset(ExportSavePreset preset) { defaults().setString(Keys::savePreset, rawValue(preset)); }

QString AppSettings::filenameTemplate() const
{
    return storedString(defaults(), Keys::filenameTemplate).value_or(kDefaultCaptureFileNameTemplate);
}
void AppSettings::setFilenameTemplate(const QString& pattern) { defaults().setString(Keys::filenameTemplate, pattern); }

ExportFileFormat AppSettings::format() const
{
    return exportFileFormatFromRawValue(storedString(defaults(), Keys::format).value_or(QString()))
        .value_or(ExportFileFormat::png);
}
void AppSettings::setFormat(ExportFileFormat format) { defaults().setString(Keys::format, rawValue(format)); }

double AppSettings::jpgQuality() const { return storedNumber(defaults(), Keys::jpgQuality).value_or(0.9); }
void AppSettings::setJpgQuality(double quality) { defaults().setDouble(Keys::jpgQuality, quality); }

bool AppSettings::copyToClipboard() const { return storedBool(defaults(), Keys::copyToClipboard).value_or(true); }
void AppSettings::setCopyToClipboard(bool copy) { defaults().setBool(Keys::copyToClipboard, copy); }

bool AppSettings::saveToLocal() const { return storedBool(defaults(), Keys::saveToLocal).value_or(true); }
void AppSettings::setSaveToLocal(bool save) { defaults().setBool(Keys::saveToLocal, save); }

bool AppSettings::openAnnotation() const { return storedBool(defaults(), Keys::openAnnotation).value_or(true); }
void AppSettings::setOpenAnnotation(bool open) { defaults().setBool(Keys::openAnnotation, open); }

bool AppSettings::showNotification() const { return storedBool(defaults(), Keys::showNotification).value_or(true); }
void AppSettings::setShowNotification(bool show) { defaults().setBool(Keys::showNotification, show); }

ExportDeviceFrame AppSettings::deviceFrame() const { return loadDeviceFramePreference(defaults()); }
void AppSettings::setDeviceFrame(ExportDeviceFrame frame) { defaults().setString(Keys::deviceFrame, rawValue(frame)); }
bool AppSettings::hasStoredDeviceFrame() const { return defaults().contains(Keys::deviceFrame); }

ExportPreferences AppSettings::exportPreferences(bool isSandboxed)
{
    return loadExportPreferences(defaults(), isSandboxed);
}

// ---- Main window -----------------------------------------------------------------------------

std::optional<QString> AppSettings::selectedNavigationSection() const
{
    return storedString(defaults(), Keys::selectedNavigationSection);
}
void AppSettings::setSelectedNavigationSection(const QString& section)
{
    defaults().setString(Keys::selectedNavigationSection, section);
}

bool AppSettings::captureAdvancedExpanded() const
{
    return storedBool(defaults(), Keys::captureAdvancedExpanded).value_or(false);
}
void AppSettings::setCaptureAdvancedExpanded(bool expanded) { defaults().setBool(Keys::captureAdvancedExpanded, expanded); }

bool AppSettings::dashboardAdvancedExpanded() const
{
    return storedBool(defaults(), Keys::dashboardAdvancedExpanded).value_or(true);
}
void AppSettings::setDashboardAdvancedExpanded(bool expanded)
{
    defaults().setBool(Keys::dashboardAdvancedExpanded, expanded);
}

bool AppSettings::exportAdvancedExpanded() const
{
    return storedBool(defaults(), Keys::exportAdvancedExpanded).value_or(false);
}
void AppSettings::setExportAdvancedExpanded(bool expanded) { defaults().setBool(Keys::exportAdvancedExpanded, expanded); }

} // namespace tavrinox
