/*
 * Answers questions about a privacy permission from one table: its raw name, its settings anchor,
 * whether it gets a drop panel, what grants it and its title. Each public function looks up the
 * row of the pane anew and keeps no state, so the calls need no order. The accessibility title is
 * the exception: it is picked by system version outside the table. For a localized title, the key
 * and the English text are worked out separately and handed together to the resource lookup.
 */
#include "app/permissions/PermissionFlow/PermissionFlowPane.h"

#include "app/permissions/PermissionFlow/PermissionFlowResources.h"

namespace tavrinox {

namespace {

// One row of the table. Rows are filled by position, so the order of the fields matters; a row
// that stops after the title takes the defaults of the last two fields.
struct PaneFacts {
    const char* raw;
    PrivacySecurityAnchor anchor;
    bool dropPanel;
    const char* titleKey;  // none for accessibility: it depends on the version
    const char* title;
    // What grants the permission here, in the panel's place of the drag instruction: no Linux
    // settings program keeps a list that programs are added to.
    const char* grantNoteKey = "permission_flow.panel.no_program_list";
    // The session, not a settings page, grants screen capture: nothing there to open.
    bool hasSettingsPage = true;
};

// The switch has no default case, which lets a compiler warn when a new pane has no row. The
// return after it serves only values outside the enum; its null title pointers become null strings
// in fromLatin1.
PaneFacts facts(PermissionFlowPane pane)
{
    using P = PermissionFlowPane;
    using A = PrivacySecurityAnchor;
    switch (pane) {
    case P::appManagement: return {"appManagement", A::privacyAppBundles, true, "permission_flow.pane.app_management", "App Management"};
    case P::accessibility: return {"accessibility", A::privacyAccessibility, true, nullptr, nullptr};
    case P::bluetooth: return {"bluetooth", A::privacyBluetooth, true, "permission_flow.pane.bluetooth", "Bluetooth"};
    case P::calendars: return {"calendars", A::privacyCalendars, false, "permission_flow.pane.calendars", "Calendars"};
    case P::camera: return {"camera", A::privacyCamera, false, "permission_flow.pane.camera", "Camera"};
    case P::developerTools: return {"developerTools", A::privacyDevTools, true, "permission_flow.pane.developer_tools", "Developer Tools"};
    case P::fullDiskAccess: return {"fullDiskAccess", A::privacyAllFiles, true, "permission_flow.pane.full_disk_access", "Full Disk Access"};
    case P::inputMonitoring: return {"inputMonitoring", A::privacyListenEvent, true, "permission_flow.pane.input_monitoring", "Input Monitoring"};
    // The pane names another vendor's music service; the title says what it guards.
    case P::mediaAppleMusic: return {"mediaAppleMusic", A::privacyMedia, true, "permission_flow.pane.media_apple_music", "Media & Music"};
    case P::microphone: return {"microphone", A::privacyMicrophone, false, "permission_flow.pane.microphone", "Microphone"};
    case P::reminders: return {"reminders", A::privacyReminders, false, "permission_flow.pane.reminders", "Reminders"};
    // The one row that replaces both defaults: it has its own grant note, and no settings page,
    // which also keeps the panel's gear button hidden.
    case P::screenRecording:
        return {"screenRecording", A::privacyScreenCapture, true, "permission_flow.pane.screen_recording",
                "Screen Capture", "permission_flow.panel.screen_recording_session", false};
    }
    return {"", A::privacyScreenCapture, false, nullptr, nullptr};
}

} // namespace

QString rawValue(PermissionFlowPane pane) { return QString::fromLatin1(facts(pane).raw); }

std::optional<PermissionFlowPane> permissionFlowPaneFromRawValue(const QString& raw)
{
    // Searches the list of all panes and not the table, so a new pane must also be added to that
    // array, or its raw name gives none here.
    for (PermissionFlowPane pane : kAllPermissionFlowPanes) {
        if (rawValue(pane) == raw) {
            return pane;
        }
    }
    return std::nullopt;
}

PrivacySecurityAnchor settingsAnchor(PermissionFlowPane pane) { return facts(pane).anchor; }

SystemSettingsDestination settingsURL(PermissionFlowPane pane)
{
    return SystemSettingsDestination::privacySecurity(settingsAnchor(pane));
}

bool showsDropPanel(PermissionFlowPane pane) { return facts(pane).dropPanel; }

QString grantNoteKey(PermissionFlowPane pane) { return QString::fromLatin1(facts(pane).grantNoteKey); }

bool hasSettingsPage(PermissionFlowPane pane) { return facts(pane).hasSettingsPage; }

QString titleKey(PermissionFlowPane pane, int majorVersion)
{
    // Must come before the table lookup, since the accessibility row holds no key.
    if (pane == PermissionFlowPane::accessibility) {
        return PermissionFlowResources::accessibilityTitleKey(majorVersion);
    }
    return QString::fromLatin1(facts(pane).titleKey);
}

QString englishTitle(PermissionFlowPane pane, int majorVersion)
{
    if (pane == PermissionFlowPane::accessibility) {
        // Version 26 gives "Accessibility", 27 the longer title; a caller that passes 0 gets the
        // first. The key for the same version comes from accessibilityTitleKey, so the two have to
        // change together.
        return majorVersion < 27 ? QStringLiteral("Accessibility") : QStringLiteral("Device Control and Data Access");
    }
    return QString::fromLatin1(facts(pane).title);
}

QString localizedTitle(PermissionFlowPane pane, const std::optional<QString>& localeIdentifier, int majorVersion)
{
    return PermissionFlowResources::localizedString(titleKey(pane, majorVersion), englishTitle(pane, majorVersion),
                                                    localeIdentifier);
}

} // namespace tavrinox
