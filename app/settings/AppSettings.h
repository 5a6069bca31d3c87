#pragma once

// The user's settings as typed values: one getter, one setter and one change signal per stored
// key, over the user defaults. The getters apply each key's read rule (a value stored with
// another type reads as the default, as StoredSettings.h says); the setters write the type the
// program has always written. A change signal fires after every write of its key, whoever wrote it (another
// page, the tray, a test writing the defaults directly). GUI thread.

#include <QObject>
#include <QString>

#include <optional>

#include "app/foundation/AppAppearance.h"
#include "app/foundation/AppSettingsStore.h"
#include "app/foundation/PersistedColorState.h"
#include "app/foundation/localization/AppLanguage.h"
#include "app/output/ExportPreferences.h"
#include "app/settings/OnboardingStep.h"
#include "core/style/ScreenshotStyle.h"
#include "platform/UserDefaults.h"

namespace tavrinox {

class AppSettings : public QObject {
    Q_OBJECT
public:
    explicit AppSettings(AppSettingsStore store, QObject* parent = nullptr);
    explicit AppSettings(UserDefaults& defaults, QObject* parent = nullptr)
        : AppSettings(AppSettingsStore(defaults), parent)
    {
    }
    ~AppSettings() override;

    UserDefaults& defaults() const { return store_.defaults(); }
    // The rules of the values with more than a plain read (save folder, style, colour state).
    const AppSettingsStore& store() const { return store_; }

    // ---- General -------------------------------------------------------------------------
    AppLanguage language() const;  // unknown: system
    void setLanguage(AppLanguage language);
    bool showsDockIcon() const;  // off
    void setShowsDockIcon(bool shows);
    AppAppearance appearance() const;  // unknown or not text: system
    void setAppearance(AppAppearance appearance);
    bool completionSound() const;  // off
    void setCompletionSound(bool on);
    TextRecognitionEngine textRecognitionEngine() const;  // anything but "ppOCRv6Tiny": the system's
    void setTextRecognitionEngine(TextRecognitionEngine engine);
    bool launchAtLoginSilently() const;  // on unless turned off
    void setLaunchAtLoginSilently(bool silently);
    bool debugModeEnabled() const;  // off
    void setDebugModeEnabled(bool enabled);

    // ---- Onboarding ----------------------------------------------------------------------
    bool onboardingCompleted() const;  // off
    // Not completed is stored as no value.
    void setOnboardingCompleted(bool completed);
    OnboardingStep onboardingStep() const;  // unknown: permissions
    void setOnboardingStep(OnboardingStep step);
    bool onboardingPermissionRestartPending() const;  // off
    void setOnboardingPermissionRestartPending(bool pending);
    // Back to the first step, not completed, nothing pending.
    void resetOnboarding();

    // ---- Save folder, style, colours -----------------------------------------------------
    // The stored path as it is; the folder in use is AppSettingsStore::resolveSaveDirectory's.
    std::optional<QString> saveDirectoryPath() const;
    void setSaveDirectoryPath(const QString& folder);
    ScreenshotStyle screenshotStyle() const;
    void setScreenshotStyle(const ScreenshotStyle& style);
    // Migrates a state only the first version stored (and stores it anew).
    std::optional<PersistedColorState> colorState() const;
    void setColorState(const PersistedColorState& state);

    // ---- Capture -------------------------------------------------------------------------
    // A CaptureAction raw value or "scrolling"; "region" when absent.
    QString defaultCaptureMethod() const;
    void setDefaultCaptureMethod(const QString& method);
    // Seconds, 0 to 60; none: no delay.
    std::optional<int> captureDelay() const;
    void setCaptureDelay(std::optional<int> seconds);
    bool includeCursor() const;  // off
    void setIncludeCursor(bool include);
    bool excludePinnedImages() const;  // on
    void setExcludePinnedImages(bool exclude);
    bool quickRegionCapture() const;  // off
    void setQuickRegionCapture(bool quick);
    bool windowShadow() const;  // on
    void setWindowShadow(bool shadow);

    // ---- Export --------------------------------------------------------------------------
    ExportSavePreset savePreset() const;  // unknown: local (availability is the caller's rule)
    void setSavePreset(ExportSavePreset preset);
    // The stored text, even when empty (a capture then uses the default template).
    QString filenameTemplate() const;
    void setFilenameTemplate(const QString& pattern);
    ExportFileFormat format() const;  // unknown: PNG
    void setFormat(ExportFileFormat format);
    double jpgQuality() const;  // 0.9; the encoders clamp it
    void setJpgQuality(double quality);
    bool copyToClipboard() const;  // on
    void setCopyToClipboard(bool copy);
    bool saveToLocal() const;  // on
    void setSaveToLocal(bool save);
    bool openAnnotation() const;  // on
    void setOpenAnnotation(bool open);
    bool showNotification() const;  // on
    void setShowNotification(bool show);
    // A stored frame, else the older Mac-frame switch.
    ExportDeviceFrame deviceFrame() const;
    void setDeviceFrame(ExportDeviceFrame frame);
    // Whether a frame was ever stored (the older switch is read only until then).
    bool hasStoredDeviceFrame() const;
    // Every export setting as the next capture reads it, after the stored-value migrations.
    ExportPreferences exportPreferences(bool isSandboxed);

    // ---- Main window ---------------------------------------------------------------------
    // The stored section identifier; none when absent.
    std::optional<QString> selectedNavigationSection() const;
    void setSelectedNavigationSection(const QString& section);
    bool captureAdvancedExpanded() const;  // off
    void setCaptureAdvancedExpanded(bool expanded);
    bool dashboardAdvancedExpanded() const;  // on
    void setDashboardAdvancedExpanded(bool expanded);
    bool exportAdvancedExpanded() const;  // off
    void setExportAdvancedExpanded(bool expanded);

signals:
    void languageChanged();
    void showsDockIconChanged();
    void appearanceChanged();
    void completionSoundChanged();
    void textRecognitionEngineChanged();
    void launchAtLoginSilentlyChanged();
    void debugModeEnabledChanged();
    void onboardingCompletedChanged();
    void onboardingStepChanged();
    void onboardingPermissionRestartPendingChanged();
    void saveDirectoryPathChanged();
    void screenshotStyleChanged();
    void colorStateChanged();
    void defaultCaptureMethodChanged();
    void captureDelayChanged();
    void includeCursorChanged();
    void excludePinnedImagesChanged();
    void quickRegionCaptureChanged();
    void windowShadowChanged();
    void savePresetChanged();
    void filenameTemplateChanged();
    void formatChanged();
    void jpgQualityChanged();
    void copyToClipboardChanged();
    void saveToLocalChanged();
    void openAnnotationChanged();
    void showNotificationChanged();
    void deviceFrameChanged();
    void selectedNavigationSectionChanged();
    void captureAdvancedExpandedChanged();
    void dashboardAdvancedExpandedChanged();
    void exportAdvancedExpandedChanged();

private:
    void keyChanged(const QString& key);

    AppSettingsStore store_;
    UserDefaults::Observation observation_;
};

} // namespace tavrinox
