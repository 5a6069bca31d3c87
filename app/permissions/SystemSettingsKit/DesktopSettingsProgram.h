#pragma once

// The desktop's own settings program, chosen by the desktop the session names
// (XDG_CURRENT_DESKTOP): its fixed program, the arguments that open the page closest to a
// settings destination, and the window class its windows carry. Desktops outside the table
// have none. A page is asked for only when the installed program has it: panels come and go
// between versions (GNOME 43 has no "privacy" panel, for one), and an unknown panel name
// opens an error instead of the program; without the page the program opens at its start.

#include "app/permissions/SystemSettingsKit/SystemSettingsDestination.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tavrinox {

enum class SettingsDesktop { gnome, kde, xfce };

struct SettingsProgramCommand {
    QString program;          // looked up on PATH, never run through a shell
    QStringList arguments;
    QString windowClass;      // WM_CLASS class of its windows, compared without case

    friend bool operator==(const SettingsProgramCommand&, const SettingsProgramCommand&) = default;
};

// Whether the installed settings program has the page whose desktop entry is named, e.g.
// "gnome-camera-panel.desktop" or "kcm_kscreen.desktop".
using SettingsPanelCatalogue = std::function<bool(const QString& desktopEntry)>;

// From the colon-separated desktop list, e.g. "ubuntu:GNOME"; the first known entry wins.
std::optional<SettingsDesktop> settingsDesktop(const QString& currentDesktops);
// The page closest to the destination, by the desktop's own name ("camera", "kcm_kscreen");
// empty when none comes close.
QString wantedSettingsPanel(SettingsDesktop desktop, const SystemSettingsDestination& destination);
// The desktop entry the settings program installs for one of its pages.
QString settingsPanelDesktopEntry(SettingsDesktop desktop, const QString& panel);
// `kdeSessionVersion` is KDE_SESSION_VERSION ("5" runs systemsettings5). The page is passed
// only when `installed` knows it.
SettingsProgramCommand settingsProgramCommand(SettingsDesktop desktop, const SystemSettingsDestination& destination,
                                              const QString& kdeSessionVersion,
                                              const SettingsPanelCatalogue& installed);
// The pages installed on this machine: their desktop entries in the XDG application folders.
bool isInstalledSettingsPanel(const QString& desktopEntry);

} // namespace tavrinox
