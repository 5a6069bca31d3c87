/*
 * Defines the text keys as consecutive numbers, which lets them serve both as array indexes for
 * their names and as hash keys for the language tables. The enum, kAppStringKeyCount and the name
 * array in AppStringKey.cpp have to change together. Callers go from key to name with rawValue and
 * back with appStringKeyFromRawValue.
 */
#pragma once

// The closed set of keys of the built-in text tables. Raw values are the case names.

#include <QHashFunctions>
#include <QString>

#include <array>
#include <optional>

namespace tavrinox {

// No case may be given an explicit number: the code counts from 0 (appSubtitle) to 131
// (notChecked) and expects no gaps. Insert a new case at the same position in the name array.
enum class AppStringKey {
    appSubtitle,
    ready,
    // AppStrings::actionTitle finds keys by name, so renaming one that matches an action
    // identifier makes the title fall back to the bare identifier.
    region,
    window,
    fullDisplay,
    scrolling,
    macShell,
    color,
    status,
    lastCapture,
    quit,
    primaryWorkflow,
    primaryWorkflowDetail,
    features,
    available,
    exportStyle,
    transparentPNG,
    copiedScreenshot,
    copiedColor,
    captured,
    cancel,
    copy,
    save,
    general,
    capture,
    export_,  // raw value "export"; the name is a C++ keyword
    shortcuts,
    colorPicker,
    permissions,
    debug,
    about,
    advanced,
    system,
    launchAtLogin,
    launchAtLoginEnabled,
    launchAtLoginDisabled,
    language,
    appearance,
    followSystem,
    captureFlow,
    saveLocation,
    chooseFolder,
    annotationSize,
    annotationOpacity,
    annotationFont,
    annotationText,
    annotationOutline,
    annotationNumber,
    undo,
    clear,
    rectangleTool,
    ellipseTool,
    lineTool,
    arrowTool,
    brushTool,
    mosaicTool,
    textTool,
    numberTool,
    highlightTool,
    desktop,
    defaultAction,
    copyAndSave,
    copyOnly,
    saveOnly,
    effects,
    background,
    presentationCard,
    presentationCardDetail,
    usePresentationPreset,
    cornerRadius,
    shadowBlur,
    shadowOffset,
    shadowOpacity,
    colorSpace,
    recheckConflicts,
    screenRecording,
    openSettings,
    grantedAfterRelaunch,
    requiredForCapture,
    screenRecordingDenied,
    runtimeDiagnostics,
    refreshDiagnostics,
    runCaptureDiagnostic,
    runningDiagnostics,
    diagnosticSucceeded,
    copyDebugReport,
    debugReportCopied,
    revealDebugLog,
    clearDebugLogs,
    logFile,
    bundleIdentifier,
    bundlePath,
    executablePath,
    operatingSystem,
    granted,
    notGranted,
    recentLogs,
    noLogs,
    appVersion,
    dashboard,
    overview,
    settings,
    quickActions,
    captureActions,
    permissionStatus,
    appInfo,
    privacy,
    aboutDescription,
    captureFlowDetail,
    shortcutConflictTitle,
    shortcutConflictDetail,
    annotationTools,
    annotationToolsDetail,
    colorSpaceDetail,
    localProcessing,
    localProcessingDetail,
    openSaveFolder,
    openMainWindow,
    openRecentCapture,
    coreCapabilities,
    permissionRestartTitle,
    onboardingPermissionReady,
    onboardingPermissionRestartHint,
    onboardingPermissionRequired,
    setShortcut,
    typeShortcut,
    saveShortcuts,
    shortcutsSaved,
    hotkeyAvailable,
    hotkeyTaken,
    hotkeyProbeFailed,
    notChecked,
};

// Written by hand, so it must stay one more than the last case: notChecked is 131, hence 132. With
// a smaller count, rawValue gives an empty string for the keys beyond it and allAppStringKeys
// leaves them out.
inline constexpr int kAppStringKeyCount = 132;

// Every key in declaration order.
const std::array<AppStringKey, kAppStringKeyCount>& allAppStringKeys();

// The case name, e.g. "ready".
QString rawValue(AppStringKey key);
// None for anything that is not exactly a case name ("Ready" gives none).
std::optional<AppStringKey> appStringKeyFromRawValue(const QString& raw);

// QHash finds this by argument-dependent lookup, so it has to stay in the enum's namespace.
inline size_t qHash(AppStringKey key, size_t seed = 0) noexcept
{
    // The leading :: is needed: a plain qHash would find only this namespace's overloads, and none
    // of them takes an int.
    return ::qHash(static_cast<int>(key), seed);
}

} // namespace tavrinox
