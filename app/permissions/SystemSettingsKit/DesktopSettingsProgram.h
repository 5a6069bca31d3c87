#pragma once

// The desktop's own settings program, chosen by the desktop the session names
// (XDG_CURRENT_DESKTOP): its fixed program, the arguments that open the page closest to a
// settings destination, and the window class its windows carry. Desktops outside the table
// have none.

#include "app/permissions/SystemSettingsKit/SystemSettingsDestination.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tavrinox {

enum class SettingsDesktop { gnome, kde, xfce };

struct SettingsProgramCommand {
    QString program;          // looked up on PATH, never run through a shell
    QStringList arguments;
    QString windowClass;      // WM_CLASS class of its windows, compared without case

    friend bool operator==(const SettingsProgramCommand&, const SettingsProgramCommand&) = default;
};

// From the colon-separated desktop list, e.g. "ubuntu:GNOME"; the first known entry wins.
std::optional<SettingsDesktop> settingsDesktop(const QString& currentDesktops);
// `kdeSessionVersion` is KDE_SESSION_VERSION ("5" runs systemsettings5).
SettingsProgramCommand settingsProgramCommand(SettingsDesktop desktop, const SystemSettingsDestination& destination,
                                              const QString& kdeSessionVersion = {});

} // namespace tavrinox
