#pragma once

// Every key the program stores in the user defaults, spelt once. The names are the persisted
// names: never rename one, or stored settings stop being read. Code reads and writes them through
// AppSettings (app/settings); the stores with their own rules (the save folder's bookmark, the
// colour state's migration, the export migrations) use the names from here.

#include <QString>

namespace tavrinox {

namespace SettingsKeys {
// General
inline const QString language = QStringLiteral("general.language.v1");
inline const QString showsDockIcon = QStringLiteral("general.showsDockIcon.v1");
inline const QString appearance = QStringLiteral("general.appearance.v1");
inline const QString completionSound = QStringLiteral("general.completionSound.v1");
inline const QString textRecognitionEngine = QStringLiteral("general.textRecognitionEngine.v1");
inline const QString launchAtLoginSilent = QStringLiteral("launchAtLogin.silent.v1");
inline const QString debugModeEnabled = QStringLiteral("debug.mode.enabled.v1");

// Onboarding
inline const QString onboardingCompleted = QStringLiteral("onboarding.completed.v1");
inline const QString onboardingStep = QStringLiteral("onboarding.step.v1");
inline const QString onboardingPermissionRestartPending = QStringLiteral("onboarding.permissionRestartPending.v1");

// Save folder, style and colours
inline const QString saveDirectoryPath = QStringLiteral("saveDirectoryPath");
inline const QString saveDirectoryBookmark = QStringLiteral("saveDirectoryBookmark.v1");
inline const QString screenshotStyle = QStringLiteral("screenshotStyle");
inline const QString colorState = QStringLiteral("color.state.v2");
inline const QString legacyColorState = QStringLiteral("color.state.v1");

// Capture
inline const QString defaultCaptureMethod = QStringLiteral("capture.defaultMethod.v1");
inline const QString captureDelay = QStringLiteral("capture.delay.v1");
inline const QString includeCursor = QStringLiteral("capture.includeCursor.v1");
inline const QString excludePinnedImages = QStringLiteral("capture.excludePinnedImages.v1");
inline const QString quickRegionCapture = QStringLiteral("capture.quickRegionCapture.v1");
inline const QString windowShadow = QStringLiteral("capture.windowShadow.v1");

// Export
inline const QString savePreset = QStringLiteral("export.savePreset.v1");
inline const QString filenameTemplate = QStringLiteral("export.filenameTemplate.v1");
inline const QString format = QStringLiteral("export.format.v1");
inline const QString pngDefaultMigration = QStringLiteral("export.pngDefaultMigration.v1");
inline const QString jpgQuality = QStringLiteral("export.jpgQuality.v1");
inline const QString copyToClipboard = QStringLiteral("export.copyToClipboard.v1");
inline const QString saveToLocal = QStringLiteral("export.saveToLocal.v1");
inline const QString openAnnotation = QStringLiteral("export.openAnnotation.v1");
inline const QString showNotification = QStringLiteral("export.showNotification.v1");
inline const QString deviceFrame = QStringLiteral("export.deviceFrame.v1");
inline const QString legacyMacFrame = QStringLiteral("export.macFrame.v1");

// Main window
inline const QString selectedNavigationSection = QStringLiteral("selectedNavigationSection");
inline const QString captureAdvancedExpanded = QStringLiteral("ui.capture.advancedExpanded.v1");
inline const QString dashboardAdvancedExpanded = QStringLiteral("ui.dashboard.advancedExpanded.v2");
inline const QString exportAdvancedExpanded = QStringLiteral("ui.export.advancedExpanded.v1");
} // namespace SettingsKeys

// The names the settings store and the export preferences have always used.
namespace AppSettingsKeys = SettingsKeys;
namespace ExportPreferenceKeys = SettingsKeys;

} // namespace tavrinox
