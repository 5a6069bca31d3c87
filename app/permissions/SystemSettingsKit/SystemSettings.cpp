/*
 * Opens the desktop's settings program at a destination and brings its window forward. The desktop
 * is determined once, in the constructor; open then gets its command from settingsProgramCommand,
 * hands it to the launcher and calls activate, which finds the window by class. On an unknown
 * desktop there is no command and no window class, so open returns false and nothing is activated.
 */
#include "app/permissions/SystemSettingsKit/SystemSettings.h"

namespace tavrinox {

SystemSettings::SystemSettings(Environment environment)
    : environment_(std::move(environment)), desktop_(settingsDesktop(environment_.currentDesktop))
{
}

SystemSettings::Environment SystemSettings::sessionEnvironment(std::shared_ptr<ProgramLauncher> launcher,
                                                               ApplicationWorkspace* workspace,
                                                               std::shared_ptr<ScreenCaptureProvider> windows)
{
    // The variables are read at this call, so later changes to them go unnoticed. An unset desktop
    // variable gives an empty string and thus no known desktop.
    return {std::move(launcher), workspace, std::move(windows), qEnvironmentVariable("XDG_CURRENT_DESKTOP"),
            qEnvironmentVariable("KDE_SESSION_VERSION"), isInstalledSettingsPanel};
}

QString SystemSettings::windowClass() const
{
    // The class depends on the desktop alone, so any destination would do; the empty catalogue
    // avoids a search for the page.
    return desktop_ ? settingsProgramCommand(*desktop_, SystemSettingsDestination::privacySecurity(), {}, {}).windowClass
                    : QString();
}

std::optional<SettingsProgramCommand> SystemSettings::command(const SystemSettingsDestination& destination) const
{
    if (!desktop_) {
        return std::nullopt;
    }
    return settingsProgramCommand(*desktop_, destination, environment_.kdeSessionVersion,
                                  environment_.installedPanels);
}

bool SystemSettings::open(const SystemSettingsDestination& destination)
{
    const std::optional<SettingsProgramCommand> program = command(destination);
    if (!program || !environment_.launcher) {
        return false;
    }
    const bool started = environment_.launcher->startDetached(program->program, program->arguments);
    // Runs whether or not the start succeeded, so a settings window already open is still raised.
    // A program just started may have no window yet, and then nothing is raised; the result tells
    // only about the start.
    activate();
    return started;
}

bool SystemSettings::open(const QString& paneIdentifier, const std::optional<QString>& anchor)
{
    return open(SystemSettingsDestination::make(paneIdentifier, anchor));
}

std::optional<RunningApplication> SystemSettings::runningSettings() const
{
    const QString wanted = windowClass();
    if (wanted.isEmpty() || !environment_.windows) {
        return std::nullopt;
    }
    try {
        const ShareableContent content = environment_.windows->shareableContent();
        for (const CaptureWindow& window : content.windows) {  // front to back
            if (window.ownerName.compare(wanted, Qt::CaseInsensitive) == 0) {
                // The first match is the frontmost settings window, so that is the one activate
                // raises when several are open.
                return RunningApplication{window.ownerPID, window.windowID, window.ownerName};
            }
        }
    } catch (const std::exception&) {
        // No window list: nothing to bring forward.
    }
    return std::nullopt;
}

void SystemSettings::activate()
{
    // The workspace is a plain pointer that this class does not own; with null, open still starts
    // the program.
    if (!environment_.workspace) {
        return;
    }
    if (const std::optional<RunningApplication> settings = runningSettings()) {
        environment_.workspace->activate(*settings);
    }
}

} // namespace tavrinox
