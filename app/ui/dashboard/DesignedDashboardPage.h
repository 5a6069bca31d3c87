#pragma once

// The dashboard: header, the status card while a recovery is pending, the save location, the
// quick actions (quick capture switch and six capture buttons), three common settings, the
// card of further settings with the cleanup of old captures, and the current shortcuts. Captures
// start through the capture controller, other actions through the program's links; every setting
// is a typed setting or a value the program publishes.

#include <QPointer>

#include <functional>
#include <optional>

#include "app/foundation/ChangeNotice.h"
#include "app/foundation/state/AppRecoveryAction.h"
#include "app/foundation/state/CaptureFolderOpening.h"
#include "app/output/CaptureAction.h"
#include "app/output/CaptureCleanup.h"
#include "app/ui/components/DesignedAlertSheet.h"
#include "app/ui/components/ObservingPage.h"
#include "core/shortcuts/Shortcut.h"
#include "platform/UserFolders.h"

namespace tavrinox {

class CaptureFlowController;
class DebugLogStore;

// What the dashboard reads of the program besides the settings, and the actions it starts there.
struct DashboardPageLinks {
    std::function<std::optional<AppRecoveryAction>()> pendingRecoveryAction;
    std::function<void(AppRecoveryAction)> performRecoveryAction;
    std::function<QString()> lastStatus;
    // The save folder in use, an absolute path, and the user's folders (none: unknown).
    std::function<QString()> saveDirectory;
    std::function<std::optional<UserFolders>()> userFolders;
    // Opens the folder captures go to; a missing one is asked about (MissingFolderSheet).
    std::function<CaptureFolderOpening(const QString& folder)> openCaptureFolder;
    std::function<void(const QString& folder)> createCaptureFolder;
    std::function<void()> chooseAnotherCaptureFolder;
    std::function<bool()> launchAtLogin;
    std::function<void(bool)> setLaunchAtLogin;
    std::function<bool()> presentationCardEnabled;
    // Stores the style with the card switched.
    std::function<void(bool)> setPresentationCardEnabled;
    std::function<void()> requestColorPicker;
    std::function<void()> openRecentCapture;
    // Starts moving the save folder's old captures to the trash; the outcome goes to the status line.
    std::function<void(CaptureCleanupPeriod)> moveOldCapturesToTrash;
    std::function<const ShortcutMap&()> shortcuts;
    // The pending recovery, the save folder, the login item, the style or the shortcuts changed.
    ChangeNotice changed;
    ChangeNotice lastStatusChanged;
};

class DesignedDashboardPage : public ObservingPage {
public:
    static constexpr int kSettingsRowHeight = 75;
    static constexpr int kSaveRowHeight = 90;

    // Without `onOpenShortcuts` the page selects the Shortcuts section itself. `captures` and `log`
    // must outlive the page.
    DesignedDashboardPage(AppSettings& settings, CaptureFlowController& captures, DebugLogStore& log,
                          DashboardPageLinks links, std::function<void()> onOpenShortcuts = {},
                          QWidget* parent = nullptr);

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
    void openCaptureFolder(const QString& folder, const QString& shownPath);
    QWidget* buildQuickActions();
    QWidget* buildCommonSettings();
    QWidget* buildAdvancedSettings();
    QWidget* buildShortcutOverview();
    QWidget* buildShortcutRow(int offset, CaptureAction action);
    void chooseCleanupPeriod(CaptureCleanupPeriod period);
    void finishCleanupConfirmation(bool confirmed);
    QString onOff(bool on) const;

    CaptureFlowController& captures_;
    DebugLogStore& log_;
    DashboardPageLinks links_;
    std::function<void()> onOpenShortcuts_;
    std::optional<CaptureCleanupPeriod> pendingCleanupPeriod_;
    // The period of the last cleanup confirmed on this page, marked in the cleanup menu.
    std::optional<CaptureCleanupPeriod> lastCleanupPeriod_;
    QPointer<DesignedAlertSheet> confirmation_;
};

} // namespace tavrinox
