#pragma once

// The Diagnostics page: the debug-mode switch, a few runtime facts (version, save folder name,
// the log file's path, build kind, screen-recording permission) and, while
// debug mode is on, the recent log lines with four actions. It is built anew whenever AppState
// publishes a change or the debug-mode setting changes; it does not follow the log itself, so
// new lines show at the next rebuild.

#include "app/ui/components/ObservingPage.h"

namespace tavrinox {

class AppState;

class DesignedDebugPage : public ObservingPage {
public:
    explicit DesignedDebugPage(AppState& state, QWidget* parent = nullptr);

    // The log file's path as the page shows it: whole, the home folder written "~". Only what
    // leaves the computer (the copied report, the log lines) is redacted.
    static QString displayedLogFilePath(const QString& path, const QString& home);

private:
    QWidget* build() override;
    void setDebugMode(bool enabled);

    AppState& state_;
};

} // namespace tavrinox
