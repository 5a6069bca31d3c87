#pragma once

// The privacy permissions the guidance knows: where each opens in the settings, whether the
// guidance shows its panel for it, what grants it on this platform, and its title.

#include "app/permissions/SystemSettingsKit/SystemSettingsDestination.h"

#include <QHashFunctions>
#include <QString>

#include <array>
#include <optional>

namespace tavrinox {

// Raw values are the case names; never rename a case.
enum class PermissionFlowPane {
    appManagement, accessibility, bluetooth, calendars, camera, developerTools, fullDiskAccess,
    inputMonitoring, mediaAppleMusic, microphone, reminders, screenRecording,
};

inline constexpr std::array<PermissionFlowPane, 12> kAllPermissionFlowPanes = {
    PermissionFlowPane::appManagement, PermissionFlowPane::accessibility,   PermissionFlowPane::bluetooth,
    PermissionFlowPane::calendars,     PermissionFlowPane::camera,          PermissionFlowPane::developerTools,
    PermissionFlowPane::fullDiskAccess, PermissionFlowPane::inputMonitoring, PermissionFlowPane::mediaAppleMusic,
    PermissionFlowPane::microphone,    PermissionFlowPane::reminders,       PermissionFlowPane::screenRecording,
};

QString rawValue(PermissionFlowPane pane);
// Exact, case-sensitive.
std::optional<PermissionFlowPane> permissionFlowPaneFromRawValue(const QString& raw);

PrivacySecurityAnchor settingsAnchor(PermissionFlowPane pane);
SystemSettingsDestination settingsURL(PermissionFlowPane pane);
// Off for calendars, camera, microphone and reminders: those only open the settings.
bool showsDropPanel(PermissionFlowPane pane);
// Key of the guidance text that says what grants the permission on this platform (a "%@" takes
// the pane's title); it stands where the drag instruction would, and no program card is shown.
QString grantNoteKey(PermissionFlowPane pane);
// Whether the desktop's settings have a page for the permission; off for screen recording,
// which the session grants.
bool hasSettingsPage(PermissionFlowPane pane);
QString titleKey(PermissionFlowPane pane, int majorVersion);
QString englishTitle(PermissionFlowPane pane, int majorVersion);
// The title in the locale (English fallback); only the major version is read.
QString localizedTitle(PermissionFlowPane pane, const std::optional<QString>& localeIdentifier, int majorVersion);

inline size_t qHash(PermissionFlowPane pane, size_t seed = 0) noexcept { return ::qHash(rawValue(pane), seed); }

} // namespace tavrinox
