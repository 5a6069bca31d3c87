#pragma once

// Opens the desktop's settings program at the page closest to a destination, and brings its
// window to the front. The program and its arguments come from a fixed table per desktop
// (DesktopSettingsProgram.h), a page only when the installed program has it; on a desktop
// outside the table nothing is started.

#include "app/permissions/SystemSettingsKit/DesktopSettingsProgram.h"
#include "platform/ApplicationWorkspace.h"
#include "platform/ProgramLauncher.h"
#include "platform/ScreenCaptureProvider.h"

#include <memory>

namespace tavrinox {

class SystemSettings {
public:
    struct Environment {
        std::shared_ptr<ProgramLauncher> launcher;
        // Brings the settings window forward; none: activation does nothing.
        ApplicationWorkspace* workspace = nullptr;
        // The on-screen windows, to find the settings program's.
        std::shared_ptr<ScreenCaptureProvider> windows;
        QString currentDesktop;       // XDG_CURRENT_DESKTOP
        QString kdeSessionVersion;    // KDE_SESSION_VERSION
        // The pages the installed settings program has.
        SettingsPanelCatalogue installedPanels = isInstalledSettingsPanel;
    };

    explicit SystemSettings(Environment environment);
    // From the process environment.
    static Environment sessionEnvironment(std::shared_ptr<ProgramLauncher> launcher, ApplicationWorkspace* workspace,
                                          std::shared_ptr<ScreenCaptureProvider> windows);

    bool isAvailable() const { return desktop_.has_value(); }
    // The settings windows' class; empty when this desktop has no settings program we know.
    QString windowClass() const;
    std::optional<SettingsProgramCommand> command(const SystemSettingsDestination& destination) const;

    // Starts the program for the destination, then brings a running settings window forward.
    // Whether the program could be started; false at once without a settings program.
    bool open(const SystemSettingsDestination& destination);
    bool open(const QString& paneIdentifier, const std::optional<QString>& anchor);
    void activate();
    // The settings program's frontmost on-screen window, if one is shown.
    std::optional<RunningApplication> runningSettings() const;

private:
    Environment environment_;
    std::optional<SettingsDesktop> desktop_;
};

} // namespace tavrinox
