#pragma once

// The support actions of the Diagnostics and About pages, the menu bar and the error recovery:
// the copied debug report, the debug log in the file manager and the debug-mode switch. Each
// says on the status line what it did.

#include <QObject>

#include "app/foundation/models/DebugReportBuilder.h"

namespace tavrinox {

class AppSettings;
class CaptureStatusModel;
class DebugLogStore;
class FileRevealer;
class Pasteboard;
class PermissionStatusController;

class SupportActions : public QObject {
    Q_OBJECT
public:
    // Every reference must outlive this object; without a pasteboard nothing is copied, without
    // a revealer nothing is shown.
    SupportActions(AppSettings& settings, DebugLogStore& log, PermissionStatusController& permissions,
                   CaptureStatusModel& status, Pasteboard* pasteboard, FileRevealer* revealer,
                   QObject* parent = nullptr);

    const DebugReportBuilder& debugReportBuilder() const { return reportBuilder_; }

public slots:
    // Stores the switch and says so on the status line; on also takes a permission snapshot into
    // the fresh log, off clears the log.
    void setDebugMode(bool enabled);
    void revealDebugLog();
    // The report replaces whatever the clipboard held.
    void copyDebugReport();

private:
    AppSettings& settings_;
    DebugLogStore& log_;
    PermissionStatusController& permissions_;
    CaptureStatusModel& status_;
    Pasteboard* pasteboard_;
    FileRevealer* revealer_;
    DebugReportBuilder reportBuilder_;
};

} // namespace tavrinox
