/*
 * Ties each text key to its name through one array indexed by the enum's number. rawValue reads
 * that array directly; appStringKeyFromRawValue uses a hash built once from allAppStringKeys and
 * rawValue, so the reverse lookup follows the same array. The array and the enum must therefore
 * keep the same order.
 */
#include "app/foundation/localization/AppStringKey.h"

#include <QHash>

namespace tavrinox {

namespace {

// Entry i names the key whose number is i, so a new name goes at the same position as its enum
// case. A name put in the wrong place shifts the ones after it. Leaving one out still compiles,
// because the array's tail is filled with null pointers; one too many does not compile.
constexpr const char* kRawValues[kAppStringKeyCount] = {
    "appSubtitle",
    "ready",
    "region",
    "window",
    "fullDisplay",
    "scrolling",
    "macShell",
    "color",
    "status",
    "lastCapture",
    "quit",
    "primaryWorkflow",
    "primaryWorkflowDetail",
    "features",
    "available",
    "exportStyle",
    "transparentPNG",
    "copiedScreenshot",
    "copiedColor",
    "captured",
    "cancel",
    "copy",
    "save",
    "general",
    "capture",
    "export",
    "shortcuts",
    "colorPicker",
    "permissions",
    "debug",
    "about",
    "advanced",
    "system",
    "launchAtLogin",
    "launchAtLoginEnabled",
    "launchAtLoginDisabled",
    "language",
    "appearance",
    "followSystem",
    "captureFlow",
    "saveLocation",
    "chooseFolder",
    "annotationSize",
    "annotationOpacity",
    "annotationFont",
    "annotationText",
    "annotationOutline",
    "annotationNumber",
    "undo",
    "clear",
    "rectangleTool",
    "ellipseTool",
    "lineTool",
    "arrowTool",
    "brushTool",
    "mosaicTool",
    "textTool",
    "numberTool",
    "highlightTool",
    "desktop",
    "defaultAction",
    "copyAndSave",
    "copyOnly",
    "saveOnly",
    "effects",
    "background",
    "presentationCard",
    "presentationCardDetail",
    "usePresentationPreset",
    "cornerRadius",
    "shadowBlur",
    "shadowOffset",
    "shadowOpacity",
    "colorSpace",
    "recheckConflicts",
    "screenRecording",
    "openSettings",
    "grantedAfterRelaunch",
    "requiredForCapture",
    "screenRecordingDenied",
    "runtimeDiagnostics",
    "refreshDiagnostics",
    "runCaptureDiagnostic",
    "runningDiagnostics",
    "diagnosticSucceeded",
    "copyDebugReport",
    "debugReportCopied",
    "revealDebugLog",
    "clearDebugLogs",
    "logFile",
    "bundleIdentifier",
    "bundlePath",
    "executablePath",
    "operatingSystem",
    "granted",
    "notGranted",
    "recentLogs",
    "noLogs",
    "appVersion",
    "dashboard",
    "overview",
    "settings",
    "quickActions",
    "captureActions",
    "permissionStatus",
    "appInfo",
    "privacy",
    "aboutDescription",
    "captureFlowDetail",
    "shortcutConflictTitle",
    "shortcutConflictDetail",
    "annotationTools",
    "annotationToolsDetail",
    "colorSpaceDetail",
    "localProcessing",
    "localProcessingDetail",
    "openSaveFolder",
    "openMainWindow",
    "openRecentCapture",
    "coreCapabilities",
    "permissionRestartTitle",
    "onboardingPermissionReady",
    "onboardingPermissionRestartHint",
    "onboardingPermissionRequired",
    "setShortcut",
    "typeShortcut",
    "saveShortcuts",
    "shortcutsSaved",
    "hotkeyAvailable",
    "hotkeyTaken",
    "hotkeyProbeFailed",
    "notChecked",
};

} // namespace

const std::array<AppStringKey, kAppStringKeyCount>& allAppStringKeys()
{
    // Filled on the first call and shared afterwards, so the returned reference stays valid while
    // the program runs.
    static const std::array<AppStringKey, kAppStringKeyCount> keys = [] {
        std::array<AppStringKey, kAppStringKeyCount> all{};
        for (int i = 0; i < kAppStringKeyCount; ++i) {
            // The cast works because the enum counts up from 0 without gaps: 0 is appSubtitle, 1
            // is ready.
            all[i] = static_cast<AppStringKey>(i);
        }
        return all;
    }();
    return keys;
}

QString rawValue(AppStringKey key)
{
    const int index = static_cast<int>(key);
    // Guards the array against numbers cast to the enum: 131 is the last valid index, and 132 or
    // -1 gives a null string.
    if (index < 0 || index >= kAppStringKeyCount) {
        return {};
    }
    // The names are plain ASCII, so Latin-1 decoding yields them unchanged.
    return QString::fromLatin1(kRawValues[index]);
}

std::optional<AppStringKey> appStringKeyFromRawValue(const QString& raw)
{
    // Built on the first lookup, then only read. Equal names would overwrite each other here, so
    // each name must be unique.
    static const QHash<QString, AppStringKey> byRawValue = [] {
        QHash<QString, AppStringKey> map;
        map.reserve(kAppStringKeyCount);
        for (AppStringKey key : allAppStringKeys()) {
            map.insert(rawValue(key), key);
        }
        return map;
    }();
    // constFind tells an unknown name apart from a stored key; value() would return a default key,
    // which is appSubtitle.
    const auto it = byRawValue.constFind(raw);
    if (it == byRawValue.constEnd()) {
        return std::nullopt;
    }
    return *it;
}

} // namespace tavrinox
