#pragma once

// The Diagnostics page: the debug-mode switch, a few runtime facts (version, save folder name,
// the log file's path, build kind, screen-recording permission) and, while
// debug mode is on, the recent log lines with four actions. It is built anew whenever the save
// folder, the permission snapshot, the status line or the debug-mode setting changes; it does not
// follow the log itself, so new lines show at the next rebuild.

#include <functional>

#include "app/foundation/ChangeNotice.h"
#include "app/ui/components/ObservingPage.h"

namespace tavrinox {

class DebugLogStore;
class PermissionStatusController;

// What the Diagnostics page reads of the program and the actions it starts there.
struct DebugPageLinks {
    // Stores the switch and says so on the status line; off also clears the log.
    std::function<void(bool)> setDebugMode;
    // The save folder in use, an absolute path.
    std::function<QString()> saveDirectory;
    // The user's home folder, written "~" in the log file's path.
    std::function<QString()> homeFolder;
    std::function<void()> revealDebugLog;
    std::function<void()> copyDebugReport;
    // The save folder, the status line or the pending recovery changed.
    ChangeNotice changed;
};

class DesignedDebugPage : public ObservingPage {
public:
    // `log` and `permissions` must outlive the page.
    DesignedDebugPage(AppSettings& settings, DebugLogStore& log, PermissionStatusController& permissions,
                      DebugPageLinks links, QWidget* parent = nullptr);

    // The log file's path as the page shows it: whole, the home folder written "~". Only what
    // leaves the computer (the copied report, the log lines) is redacted.
    static QString displayedLogFilePath(const QString& path, const QString& home);

private:
    QWidget* build() override;
    void setDebugMode(bool enabled);

    DebugLogStore& log_;
    PermissionStatusController& permissions_;
    DebugPageLinks links_;
};

} // namespace tavrinox
