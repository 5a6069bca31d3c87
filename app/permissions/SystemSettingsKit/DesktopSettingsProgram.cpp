/*
 * Turns a settings destination into the command line of the desktop's settings program.
 * settingsDesktop picks the desktop, wantedSettingsPanel names the closest page for it,
 * settingsPanelDesktopEntry gives the file that proves the page exists, and settingsProgramCommand
 * joins these into program, arguments and window class. The functions keep no state; what is
 * installed is asked through the catalogue passed in, for which isInstalledSettingsPanel is the
 * lookup on the real machine.
 */
#include "app/permissions/SystemSettingsKit/DesktopSettingsProgram.h"

#include <QStandardPaths>

namespace tavrinox {

namespace {

namespace Pane = SettingsPaneIdentifier;

// An absent anchor becomes an empty string, so the lookup in gnomePanel treats it like an unknown
// text.
QString anchorOf(const SystemSettingsDestination& d) { return d.anchor.value_or(QString()); }

QString gnomePanel(const SystemSettingsDestination& d)
{
    const QString pane = d.paneIdentifier.value_or(QString());
    if (pane == Pane::privacySecurity) {
        // An absent or unknown anchor gives an empty optional, which equals none of the cases
        // below and so ends at the privacy overview. "Privacy_Camera" parses to privacyCamera and
        // gives "camera".
        const auto anchor = anchorFromRawValue<PrivacySecurityAnchor>(anchorOf(d));
        if (anchor == PrivacySecurityAnchor::privacyCamera) {
            return QStringLiteral("camera");
        }
        if (anchor == PrivacySecurityAnchor::privacyMicrophone) {
            return QStringLiteral("microphone");
        }
        if (anchor == PrivacySecurityAnchor::privacyLocationServices) {
            return QStringLiteral("location");
        }
        if (anchor == PrivacySecurityAnchor::privacyScreenCapture) {
            return {};  // the session grants screen capture; no panel lists it
        }
        return QStringLiteral("privacy");  // the privacy overview of GNOME 44 and later
    }
    if (pane == Pane::wallpaper) return QStringLiteral("background");
    if (pane == Pane::displays) return QStringLiteral("display");
    if (pane == Pane::bluetooth) return QStringLiteral("bluetooth");
    if (pane == Pane::wifi) return QStringLiteral("wifi");
    if (pane == Pane::vpn) return QStringLiteral("network");
    if (pane == Pane::accessibility) return QStringLiteral("universal-access");
    if (pane == Pane::loginItems || pane == Pane::extensions) return QStringLiteral("applications");
    if (pane == Pane::notifications) return QStringLiteral("notifications");
    return {};
}

// Looks at the pane only, so an anchor makes no difference here. Privacy, wallpaper and extensions
// have no line of their own and end at the start page.
QString kdeModule(const SystemSettingsDestination& d)
{
    const QString pane = d.paneIdentifier.value_or(QString());
    if (pane == Pane::displays) return QStringLiteral("kcm_kscreen");
    if (pane == Pane::bluetooth) return QStringLiteral("kcm_bluetooth");
    if (pane == Pane::wifi || pane == Pane::vpn) return QStringLiteral("kcm_networkmanagement");
    if (pane == Pane::accessibility) return QStringLiteral("kcm_access");
    if (pane == Pane::loginItems) return QStringLiteral("kcm_autostart");
    if (pane == Pane::notifications) return QStringLiteral("kcm_notifications");
    return {};  // the program's start page
}

} // namespace

std::optional<SettingsDesktop> settingsDesktop(const QString& currentDesktops)
{
    // Whole entries are compared after trimming and upper-casing: in "ubuntu:GNOME" the first
    // entry matches nothing and the second gives gnome, while "GNOME-Classic" alone would give no
    // desktop.
    for (const QString& entry : currentDesktops.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        const QString name = entry.trimmed().toUpper();
        if (name == QLatin1String("GNOME")) return SettingsDesktop::gnome;
        if (name == QLatin1String("KDE")) return SettingsDesktop::kde;
        if (name == QLatin1String("XFCE")) return SettingsDesktop::xfce;
    }
    return std::nullopt;
}

QString wantedSettingsPanel(SettingsDesktop desktop, const SystemSettingsDestination& destination)
{
    switch (desktop) {
    case SettingsDesktop::gnome: return gnomePanel(destination);
    case SettingsDesktop::kde: return kdeModule(destination);
    case SettingsDesktop::xfce: return {};  // one manager window; its dialogs are separate programs
    }
    // Reached only by a value outside the enum, since each case above returns.
    return {};
}

// For example "wifi" becomes "gnome-wifi-panel.desktop" on GNOME. An empty panel would still
// produce a name there, "gnome--panel.desktop", so callers test for emptiness first.
QString settingsPanelDesktopEntry(SettingsDesktop desktop, const QString& panel)
{
    switch (desktop) {
    case SettingsDesktop::gnome: return QStringLiteral("gnome-%1-panel.desktop").arg(panel);
    case SettingsDesktop::kde: return panel + QStringLiteral(".desktop");
    case SettingsDesktop::xfce: return {};
    }
    return {};
}

SettingsProgramCommand settingsProgramCommand(SettingsDesktop desktop, const SystemSettingsDestination& destination,
                                              const QString& kdeSessionVersion,
                                              const SettingsPanelCatalogue& installed)
{
    QStringList arguments;
    // The order of the tests matters: no file name is built for an empty panel, and an empty
    // std::function would throw if called. When one of them fails the arguments stay empty.
    if (const QString panel = wantedSettingsPanel(desktop, destination);
        !panel.isEmpty() && installed && installed(settingsPanelDesktopEntry(desktop, panel))) {
        arguments.append(panel);
    }
    switch (desktop) {
    case SettingsDesktop::gnome:
        return {QStringLiteral("gnome-control-center"), arguments, QStringLiteral("gnome-control-center")};
    case SettingsDesktop::kde: {
        // Only the exact text "5" selects the versioned program; an empty version or "6" runs
        // plain systemsettings. The window class is the same either way, so it can be asked for
        // without knowing the version.
        const QString program = kdeSessionVersion == QLatin1String("5") ? QStringLiteral("systemsettings5")
                                                                          : QStringLiteral("systemsettings");
        return {program, arguments, QStringLiteral("systemsettings")};
    }
    case SettingsDesktop::xfce:
        return {QStringLiteral("xfce4-settings-manager"), {}, QStringLiteral("xfce4-settings-manager")};
    }
    return {};
}

bool isInstalledSettingsPanel(const QString& desktopEntry)
{
    // locate gives an empty path when no applications folder holds the file. The signature fits
    // SettingsPanelCatalogue, so the function can be passed as the catalogue directly.
    return !desktopEntry.isEmpty()
           && !QStandardPaths::locate(QStandardPaths::ApplicationsLocation, desktopEntry).isEmpty();
}

} // namespace tavrinox
