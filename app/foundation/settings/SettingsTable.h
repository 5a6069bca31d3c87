#pragma once

// Every setting the program stores, described once: its name in the code, the key it is stored
// under, the value it holds, its default and the signal AppSettings fires when it changes. The
// keys are the persisted names: never rename one, or stored settings stop being read.
//
//   SETTING(name, stored key, value, default, change signal of AppSettings)
//   STORED(name, stored key, value)  a key kept by a store with rules of its own
//
// A value is bool, double (any stored number), Text, Data (bytes), an enumeration stored by its
// raw value, or a text with a rule of its own (CaptureMethod, NavigationSection, CaptureDelay);
// app/settings/SettingValue.h says how each is read, checked and written. The rows are expanded
// where those types are known; from them come the key names (SettingsKeys.h), the typed settings
// and their one reader and writer (app/settings/Settings.h), the check of every stored value
// (unusableStoredSettings) and AppSettings' change signals.
//
// Adding a setting: a row here, its change signal in AppSettings.h (moc reads only what is
// spelt there), and the code that uses it.

#define TAVRINOX_SETTINGS(SETTING, STORED)                                                                       \
    /* General */                                                                                                \
    SETTING(language, "general.language.v1", AppLanguage, AppLanguage::system, languageChanged)                  \
    SETTING(showsDockIcon, "general.showsDockIcon.v1", bool, false, showsDockIconChanged)                        \
    SETTING(appearance, "general.appearance.v1", AppAppearance, AppAppearance::system, appearanceChanged)        \
    SETTING(completionSound, "general.completionSound.v1", bool, false, completionSoundChanged)                  \
    SETTING(textRecognitionEngine, "general.textRecognitionEngine.v1", TextRecognitionEngine,                    \
            TextRecognitionEngine::appleVision, textRecognitionEngineChanged)                                    \
    SETTING(launchAtLoginSilent, "launchAtLogin.silent.v1", bool, true, launchAtLoginSilentlyChanged)            \
    SETTING(debugModeEnabled, "debug.mode.enabled.v1", bool, false, debugModeEnabledChanged)                     \
    /* Onboarding */                                                                                             \
    SETTING(onboardingCompleted, "onboarding.completed.v1", bool, false, onboardingCompletedChanged)             \
    SETTING(onboardingStep, "onboarding.step.v1", OnboardingStep, OnboardingStep::permissions,                   \
            onboardingStepChanged)                                                                               \
    SETTING(onboardingPermissionRestartPending, "onboarding.permissionRestartPending.v1", bool, false,           \
            onboardingPermissionRestartPendingChanged)                                                           \
    /* Save folder, style and colours */                                                                         \
    SETTING(saveDirectoryPath, "saveDirectoryPath", Text, QString(), saveDirectoryPathChanged)                   \
    STORED(saveDirectoryBookmark, "saveDirectoryBookmark.v1", Data)                                              \
    SETTING(screenshotStyle, "screenshotStyle", Data, QByteArray(), screenshotStyleChanged)                      \
    SETTING(colorState, "color.state.v2", Data, QByteArray(), colorStateChanged)                                 \
    STORED(legacyColorState, "color.state.v1", Data)                                                             \
    /* Capture */                                                                                                \
    SETTING(defaultCaptureMethod, "capture.defaultMethod.v1", CaptureMethod, QStringLiteral("region"),           \
            defaultCaptureMethodChanged)                                                                         \
    SETTING(captureDelay, "capture.delay.v1", CaptureDelay, std::nullopt, captureDelayChanged)                   \
    SETTING(includeCursor, "capture.includeCursor.v1", bool, false, includeCursorChanged)                        \
    SETTING(excludePinnedImages, "capture.excludePinnedImages.v1", bool, true, excludePinnedImagesChanged)       \
    SETTING(quickRegionCapture, "capture.quickRegionCapture.v1", bool, false, quickRegionCaptureChanged)         \
    SETTING(windowShadow, "capture.windowShadow.v1", bool, true, windowShadowChanged)                            \
    /* Export */                                                                                                 \
    SETTING(savePreset, "export.savePreset.v1", ExportSavePreset, ExportSavePreset::local, savePresetChanged)    \
    SETTING(filenameTemplate, "export.filenameTemplate.v1", Text, kDefaultCaptureFileNameTemplate,              \
            filenameTemplateChanged)                                                                             \
    SETTING(format, "export.format.v1", ExportFileFormat, ExportFileFormat::png, formatChanged)                  \
    STORED(pngDefaultMigration, "export.pngDefaultMigration.v1", bool)                                           \
    SETTING(jpgQuality, "export.jpgQuality.v1", double, 0.9, jpgQualityChanged)                                  \
    SETTING(copyToClipboard, "export.copyToClipboard.v1", bool, true, copyToClipboardChanged)                    \
    SETTING(saveToLocal, "export.saveToLocal.v1", bool, true, saveToLocalChanged)                                \
    SETTING(openAnnotation, "export.openAnnotation.v1", bool, true, openAnnotationChanged)                       \
    SETTING(showNotification, "export.showNotification.v1", bool, true, showNotificationChanged)                 \
    SETTING(deviceFrame, "export.deviceFrame.v1", ExportDeviceFrame, ExportDeviceFrame::none, deviceFrameChanged) \
    /* The older switch decides the frame until one is stored. */                                                \
    SETTING(legacyMacFrame, "export.macFrame.v1", bool, false, deviceFrameChanged)                               \
    /* Main window */                                                                                            \
    SETTING(selectedNavigationSection, "selectedNavigationSection", NavigationSection, QString(),                \
            selectedNavigationSectionChanged)                                                                    \
    SETTING(captureAdvancedExpanded, "ui.capture.advancedExpanded.v1", bool, false, captureAdvancedExpandedChanged) \
    SETTING(dashboardAdvancedExpanded, "ui.dashboard.advancedExpanded.v2", bool, true,                          \
            dashboardAdvancedExpandedChanged)                                                                    \
    SETTING(exportAdvancedExpanded, "ui.export.advancedExpanded.v1", bool, false, exportAdvancedExpandedChanged)
