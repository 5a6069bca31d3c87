#pragma once

// The program shell around AppState: the launch sequence, the tray icon and its menu, the main
// window (built on first use and kept), the taskbar stand-in for the application activation
// policy, and the return to the tray when the main window closes. GUI thread only.

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

#include "app/capture/CaptureOrigin.h"
#include "app/capture/FrozenScreenCapture.h"
#include "app/foundation/program/LaunchOptions.h"
#include "app/foundation/program/LaunchRequest.h"
#include "app/foundation/program/LaunchRule.h"
#include "app/foundation/tray/TrayMenuModel.h"
#include "app/output/CaptureAction.h"
#include "app/ui/mainwindow/MainWindowMenu.h"

namespace tavrinox {

class AppState;
class ApplicationAppearanceController;
class MainWindow;
class OrderlyShutdown;
class TrayIconController;
class TaskbarPresence;

class AppDelegate : public QObject {
    Q_OBJECT
public:
    // Asked at launch whether a tray shows our icon.
    using TrayAvailability = std::function<bool()>;

    // `state` and `taskbar` must outlive the delegate. Without a tray check the session's tray
    // is asked.
    AppDelegate(AppState& state, LaunchOptions options, TaskbarPresence& taskbar,
                TrayAvailability trayAvailable = {}, QObject* parent = nullptr);
    ~AppDelegate() override;

    // Before the event loop runs: the notification service exists from the start.
    void applicationWillFinishLaunching();
    // Queues the launch sequence for the first turn of the event loop and returns.
    void applicationDidFinishLaunching();
    // The launch sequence itself: policy, icon, tray, bootstrap, the main window if the rule says so.
    void runLaunchSequence();
    // A later start of the program handed its requests over.
    void handleLaunchRequests(const QList<LaunchRequest>& requests);

    ActivationPolicy defaultActivationPolicy() const;
    // The policy while the main window shows: the default, or regular when no tray shows our icon.
    ActivationPolicy shownWindowPolicy() const;
    ActivationPolicy activationPolicy() const { return activationPolicy_; }
    // Always applied here; the answer is for AppState's log.
    bool setActivationPolicy(ActivationPolicy policy);

    // The main window when one was built (shown or not).
    MainWindow* findMainWindow() const { return fallbackWindow_.get(); }
    void showMainWindow(MainWindow& window);
    void openFallbackMainWindow();
    // findMainWindow and show it, or build it.
    void bringUpMainWindow();
    void configureMainWindow(MainWindow* window);
    void syncActivationPolicyWithMainWindow(std::optional<bool> visibilityHint);
    static bool isMainWindowVisible();

    TrayIconController* statusItem() const { return statusItem_.get(); }
    void installStatusItem();
    // `screenBeforeMenu`: for capture commands, the screen as it was before their menu opened.
    void performStatusMenuCommand(TrayMenuCommand command,
                                  std::shared_ptr<const FrozenScreenCapture> screenBeforeMenu = nullptr);
    // Ends the program in order (see OrderlyShutdown); `reason` names the request in the log.
    void requestQuit(const QString& reason);
    void performMainWindowCommand(MainWindowCommand command);

private:
    void mainWindowWillClose(MainWindow* window);
    void requestCapture(CaptureAction action, std::shared_ptr<const FrozenScreenCapture> screenBeforeMenu,
                        CaptureOrigin origin = CaptureOrigin::elsewhere);
    void activateMainWindow();

    AppState& state_;
    LaunchOptions options_;
    TaskbarPresence& taskbar_;
    TrayAvailability trayAvailable_;
    ActivationPolicy activationPolicy_ = ActivationPolicy::regular;
    bool trayMissing_ = false;
    std::unique_ptr<ApplicationAppearanceController> appearance_;
    std::unique_ptr<TrayIconController> statusItem_;
    std::unique_ptr<MainWindow> fallbackWindow_;
    std::unique_ptr<OrderlyShutdown> shutdown_;
};

} // namespace tavrinox
