#pragma once

// The rules of when the program shows a taskbar entry and when it opens its main window. The
// program lives in the tray: by default it has no taskbar entry and no window; a shown main
// window always has one, and closing it returns the program to the tray.

#include <optional>

namespace tavrinox {

// Stand-in for the desktop's application activation policies: `accessory` keeps every window
// of the program out of the taskbar, `regular` gives the main window a normal taskbar entry.
enum class ActivationPolicy { regular, accessory };

// Regular with "--foreground" or the taskbar-entry setting, else accessory.
ActivationPolicy defaultActivationPolicy(bool foregroundArgument, bool showsDockIcon);

struct LaunchState {
    bool isOnboardingPresented = false;
    bool openMainWindowArgument = false;
    bool launchAtLogin = false;
    bool launchAtLoginSilently = false;
    // Whether a tray host shows our icon; without one the main window is the only way in.
    bool trayAvailable = true;
};

// Onboarding, "--open-main-window" or a start that is not a silent login start opens the main
// window; so does a session without a tray host. The rule does not ask whether this start came
// from the login item: with both login flags on, every plain start stays in the tray.
bool shouldOpenMainWindowAtLaunch(const LaunchState& state);

// Whether the program goes back to the tray (accessory) after the main window closed or the
// program lost the focus. `mainWindowVisible` is what the window list says now; `visibilityHint`
// is what the caller knew when it scheduled the check (none when it knew nothing).
bool shouldReturnToTray(ActivationPolicy defaultPolicy, bool mainWindowVisible,
                        std::optional<bool> visibilityHint);

} // namespace tavrinox
