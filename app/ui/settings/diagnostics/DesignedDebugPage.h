#pragma once

// The Diagnostics page: the debug-mode switch, a few runtime facts (version, save folder name,
// the log file's path, build kind, screen-recording permission) and, while
// debug mode is on, the recent log lines with four actions. It is built anew whenever the save
// folder, the permission snapshot, the status line or the debug-mode setting changes; it does not
// follow the log itself, so new lines show at the next rebuild.

#include "app/ui/components/ObservingPage.h"

namespace tavrinox {

class CaptureFolders;
class CaptureStatusModel;
class DebugLogStore;
class PermissionStatusController;
class SupportActions;

// What the Diagnostics page reads of the program and the actions it starts there; the objects
// must outlive the page.
struct DebugPageSources {
    DebugLogStore& log;
    PermissionStatusController& permissions;
    // The page is built anew when the status line or the pending recovery changes.
    CaptureStatusModel& status;
    CaptureFolders& folders;
    SupportActions& actions;
};

class DesignedDebugPage : public ObservingPage {
public:
    DesignedDebugPage(AppSettings& settings, DebugPageSources sources, QWidget* parent = nullptr);

    // The log file's path as the page shows it: whole, the home folder written "~". Only what
    // leaves the computer (the copied report, the log lines) is redacted.
    static QString displayedLogFilePath(const QString& path, const QString& home);

private:
    QWidget* build() override;
    void setDebugMode(bool enabled);

    DebugPageSources sources_;
};

} // namespace tavrinox
