#pragma once

// The command-line switches of the program. Each is matched exactly; anything else on the
// command line is ignored, as the desktop passes file and session arguments we do not use.

#include <QStringList>

namespace tavrinox {

struct LaunchOptions {
    static constexpr char kForeground[] = "--foreground";
    static constexpr char kOpenMainWindow[] = "--open-main-window";
    static constexpr char kResetOnboarding[] = "--reset-onboarding";

    // Keeps a taskbar entry for the life of the process.
    bool foreground = false;
    bool openMainWindow = false;
    bool resetOnboarding = false;

    // `arguments` as QCoreApplication::arguments() gives them (the program path first).
    static LaunchOptions fromArguments(const QStringList& arguments);

    friend bool operator==(const LaunchOptions&, const LaunchOptions&) = default;
};

} // namespace tavrinox
