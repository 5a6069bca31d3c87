#pragma once

// The dashboard: header, the status card while a recovery is pending, the save location, the
// quick actions (quick capture switch and six capture buttons), three common settings, the
// card of further settings with the cleanup of old captures, and the current shortcuts. Captures
// start through the capture controller, other actions through the program's action object; every
// setting is a typed setting or a value the program publishes in a model.

#include <QPointer>

#include <functional>
#include <optional>

#include "app/output/CaptureAction.h"
#include "app/output/CaptureCleanup.h"
#include "app/ui/components/DesignedAlertSheet.h"
#include "app/ui/components/ObservingPage.h"

namespace tavrinox {

class CaptureActions;
class CaptureFlowController;
class CaptureFolders;
class CaptureStatusModel;
class DebugLogStore;
class LaunchAtLoginModel;
class ShortcutBindings;

// What the dashboard shows of the program besides the settings, and the actions it starts there.
// The objects must outlive the page.
struct DashboardPageSources {
    CaptureFlowController& captures;
    DebugLogStore& log;
    // The status card: the status line and the recovery pending.
    CaptureStatusModel& status;
    LaunchAtLoginModel& launchAtLogin;
    CaptureFolders& folders;
    CaptureActions& actions;
    // The shortcut overview.
    const ShortcutBindings& shortcuts;
};

class DesignedDashboardPage : public ObservingPage {
public:
    static constexpr int kSettingsRowHeight = 75;
    static constexpr int kSaveRowHeight = 90;

    DesignedDashboardPage(AppSettings& settings, DashboardPageSources sources, QWidget* parent = nullptr);

    // A period chosen in the cleanup menu and not yet confirmed or cancelled.
    std::optional<CaptureCleanupPeriod> pendingCleanupPeriod() const { return pendingCleanupPeriod_; }
    // The confirmation on screen, or null.
    DesignedAlertSheet* cleanupConfirmation() const { return confirmation_; }

    // Logs the request and starts the capture, whatever the default capture method says.
    void requestDashboardCapture(CaptureAction action);

protected:
    QWidget* build() override;

private:
    QWidget* buildStatusCard();
    QWidget* buildSaveLocationRow();
    QWidget* buildQuickActions();
    QWidget* buildCommonSettings();
    QWidget* buildAdvancedSettings();
    QWidget* buildShortcutOverview();
    QWidget* buildShortcutRow(int offset, CaptureAction action);
    void chooseCleanupPeriod(CaptureCleanupPeriod period);
    void finishCleanupConfirmation(bool confirmed);
    QString onOff(bool on) const;

    DashboardPageSources sources_;
    std::optional<CaptureCleanupPeriod> pendingCleanupPeriod_;
    // The period of the last cleanup confirmed on this page, marked in the cleanup menu.
    std::optional<CaptureCleanupPeriod> lastCleanupPeriod_;
    QPointer<DesignedAlertSheet> confirmation_;
};

} // namespace tavrinox
