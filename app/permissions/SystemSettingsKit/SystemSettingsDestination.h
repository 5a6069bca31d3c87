#pragma once

// An address of a settings pane, optionally scrolled to a named place inside it. The address
// keeps the pane identifiers of the settings vocabulary; the desktop's own settings program is
// chosen from it when the address is opened (DesktopSettingsProgram.h).

#include "app/permissions/SystemSettingsKit/SettingsAnchors.h"

#include <QHashFunctions>
#include <QString>

#include <optional>

namespace tavrinox {

struct SystemSettingsDestination {
    QString url;
    std::optional<QString> paneIdentifier;
    std::optional<QString> anchor;  // as given, before percent-encoding

    // "x-apple.systempreferences:" + pane, then "?" + the percent-encoded anchor when the anchor
    // encodes to a non-empty text; an empty anchor is kept in `anchor` but adds no "?".
    static SystemSettingsDestination make(const QString& paneIdentifier, const std::optional<QString>& anchor);

    static SystemSettingsDestination wallpaper();
    static SystemSettingsDestination bluetooth();
    static SystemSettingsDestination displays();
    static SystemSettingsDestination displays(DisplaySettingsAnchor anchor);
    static SystemSettingsDestination loginItems();
    static SystemSettingsDestination loginItems(LoginItemsSettingsAnchor anchor);
    static SystemSettingsDestination extensions(const QString& extensionPointIdentifier);
    static SystemSettingsDestination extensions(LoginItemsExtensionPointIdentifier identifier);
    static SystemSettingsDestination wifi();
    static SystemSettingsDestination wifi(WiFiSettingsAnchor anchor);
    static SystemSettingsDestination vpn();
    static SystemSettingsDestination vpn(VPNSettingsAnchor anchor);
    static SystemSettingsDestination accessibility();
    static SystemSettingsDestination accessibility(AccessibilitySettingsAnchor anchor);
    static SystemSettingsDestination accessibility(const QString& anchor);
    static SystemSettingsDestination privacySecurity();
    static SystemSettingsDestination privacySecurity(PrivacySecurityAnchor anchor);
    static SystemSettingsDestination privacySecurity(const QString& anchor);
    static SystemSettingsDestination notifications();

    friend bool operator==(const SystemSettingsDestination&, const SystemSettingsDestination&) = default;
};

inline size_t qHash(const SystemSettingsDestination& d, size_t seed = 0)
{
    return qHashMulti(seed, d.url, d.paneIdentifier.value_or(QString()), d.paneIdentifier.has_value(),
                      d.anchor.value_or(QString()), d.anchor.has_value());
}

namespace SettingsPaneIdentifier {
inline const QString wallpaper = QStringLiteral("com.apple.Wallpaper-Settings.extension");
inline const QString displays = QStringLiteral("com.apple.Displays-Settings.extension");
inline const QString bluetooth = QStringLiteral("com.apple.BluetoothSettings");
inline const QString loginItems = QStringLiteral("com.apple.LoginItems-Settings.extension");
inline const QString extensions = QStringLiteral("com.apple.ExtensionsPreferences");
inline const QString wifi = QStringLiteral("com.apple.wifi-settings-extension");
inline const QString vpn = QStringLiteral("com.apple.NetworkExtensionSettingsUI.NESettingsUIExtension*vpn");
inline const QString accessibility = QStringLiteral("com.apple.Accessibility-Settings.extension");
inline const QString privacySecurity = QStringLiteral("com.apple.settings.PrivacySecurity.extension");
inline const QString notifications = QStringLiteral("com.apple.Notifications-Settings.extension");
} // namespace SettingsPaneIdentifier

inline const QString kSystemSettingsScheme = QStringLiteral("x-apple.systempreferences:");

} // namespace tavrinox
