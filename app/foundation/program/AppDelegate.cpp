/*
 * Drives the program's shell around AppState. The launch waits for the event loop's first turn,
 * then sets policy, icon and tray, lets the state bootstrap and asks the launch rule whether the
 * main window opens. Tray and window commands arrive as enum values and are passed on to AppState,
 * to the window or to the shutdown. activationPolicy_ links the window code: setActivationPolicy
 * stores it and updates a window that exists, and configureMainWindow applies it to one being
 * built or shown. Quitting goes through OrderlyShutdown, whose two signals end the process.
 */
#include "app/foundation/program/AppDelegate.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

#include "app/foundation/ProductInfo.h"
#include "app/foundation/design/ApplicationAppearance.h"
#include "app/foundation/program/OrderlyShutdown.h"
#include "app/foundation/program/MainWindowComposition.h"
#include "app/foundation/state/AppState.h"
#include "app/foundation/tray/TrayIconController.h"
#include "app/settings/AppSettings.h"
#include "app/ui/NavigationSelection.h"
#include "app/ui/components/TavrinoxAppIcon.h"
#include "app/ui/mainwindow/MainWindow.h"
#include "platform/TaskbarPresence.h"
#include "platform/UserDefaults.h"

namespace tavrinox {

namespace {

// Only a starting position: openFallbackMainWindow centres the window right afterwards, so these
// values last only when there is no primary screen.
constexpr int kMainWindowX = 100;
constexpr int kMainWindowY = 180;
constexpr std::chrono::milliseconds kCaptureWarmUpDelay{300};

void applyApplicationIcon()
{
    // Without an image the application keeps the icon it has.
    if (const auto icon = appIconImage(128, 128)) {
        QApplication::setWindowIcon(QIcon(QPixmap::fromImage(*icon)));
    }
}

} // namespace

// Members are built in the order the header declares them, not the order written here: appearance_
// comes before the tray icon and window, and shutdown_ comes last and is destroyed first. An empty
// tray check is replaced by TrayIconController's own, so trayAvailable_ can be called without a
// test.
AppDelegate::AppDelegate(AppState& state, LaunchOptions options, TaskbarPresence& taskbar,
                         TrayAvailability trayAvailable, QObject* parent)
    : QObject(parent), state_(state), options_(options), taskbar_(taskbar),
      trayAvailable_(trayAvailable ? std::move(trayAvailable) : TrayAvailability(&TrayIconController::isTrayAvailable)),
      // Before any window: every window of the program opens in the appearance in force.
      appearance_(std::make_unique<ApplicationAppearanceController>(*state.services().userDefaults,
                                                                    state.services().desktopAppearance.get())),
      shutdown_(std::make_unique<OrderlyShutdown>(OrderlyShutdown::Sources{.captures = state.captureFlow(),
                                                                            .outputs = state.captureOutputPipeline(),
                                                                            .notifications = state.permissionStatusController(),
                                                                            .log = state.debugLogStore()}))
{
    // exit, not quit: quit first asks every window to close, and a pinned panel answers with its
    // animated close, which refuses the request and would leave the program running.
    connect(shutdown_.get(), &OrderlyShutdown::readyToQuit, qApp, [] { QCoreApplication::exit(0); });
    // Settings and log lines are written as they change; nothing else is owed at exit.
    connect(shutdown_.get(), &OrderlyShutdown::mustExitAtOnce, this, [] {
        // _Exit runs no destructors or exit handlers and need not flush C streams, so they are
        // flushed by hand first.
        std::fflush(nullptr);
        std::_Exit(0);
    });
    state_.setActivationPolicyHandler([this](bool regular) {
        const bool applied = setActivationPolicy(regular ? ActivationPolicy::regular : ActivationPolicy::accessory);
        // Turning regular with the window on screen also brings it to the front. Turning accessory
        // leaves stacking and focus alone.
        if (regular && applied && isMainWindowVisible()) {
            activateMainWindow();
        }
        return applied;
    });
    connect(&state_, &AppState::mainWindowRequested, this, &AppDelegate::bringUpMainWindow);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState applicationState) {
        // Losing the focus is a second chance to return to the tray, besides closing the window.
        // There is no hint to give here, so the window list alone decides, and a window still
        // showing keeps the policy.
        if (applicationState != Qt::ApplicationActive && defaultActivationPolicy() == ActivationPolicy::accessory) {
            syncActivationPolicyWithMainWindow(std::nullopt);
        }
    });
}

AppDelegate::~AppDelegate()
{
    // The handler captures this and the state outlives the delegate, so it must be cleared here or
    // a later call would reach a destroyed object. The signal connections need no such step: Qt
    // drops them with their receiver.
    state_.setActivationPolicyHandler({});
}

void AppDelegate::applicationWillFinishLaunching() { (void)state_.notificationDeliveryController(); }

void AppDelegate::applicationDidFinishLaunching()
{
    // The delegate is the timer's receiver, so destroying it before the loop turns cancels the
    // launch.
    QTimer::singleShot(0, this, &AppDelegate::runLaunchSequence);
}

void AppDelegate::runLaunchSequence()
{
    const ActivationPolicy policy = defaultActivationPolicy();
    // activationPolicy_ starts as regular, so at first launch this acts only when the default is
    // accessory. With no window built yet the value is just stored.
    if (policy != activationPolicy_) {
        setActivationPolicy(policy);
    }
    applyApplicationIcon();
    installStatusItem();
    state_.bootstrap();

    // Asked once per launch sequence and kept in trayMissing_, which shownWindowPolicy reads on
    // every later show. A tray that appears or goes away afterwards does not change the answer.
    const bool trayAvailable = trayAvailable_();
    trayMissing_ = !trayAvailable;
    if (!trayAvailable) {
        // Without a tray the program would run with no way in; the window stands in for it.
        state_.debugLogStore().log(DebugLogLevel::warning, QStringLiteral("Tray unavailable"),
                                   {{QStringLiteral("fallback"), QStringLiteral("mainWindow")}});
        qWarning("Tavrinox: no system tray is available in this session; opening the main window instead.");
    }
    // The values are matched to LaunchState's fields by position, and all are bools, so a swapped
    // pair would still compile. For example {false, false, true, true, true} stays in the tray,
    // while the same with a last false opens the window.
    const LaunchState launch{state_.isOnboardingPresented(), options_.openMainWindow, state_.launchAtLogin(),
                             state_.launchAtLoginSilently(), trayAvailable};
    if (shouldOpenMainWindowAtLaunch(launch)) {
        bringUpMainWindow();
    }
    // After the tray's first paint, so the icon is not kept waiting.
    QTimer::singleShot(kCaptureWarmUpDelay, &state_, &AppState::warmUpCapture);
}

void AppDelegate::handleLaunchRequests(const QList<LaunchRequest>& requests)
{
    // The order is fixed here whatever the order of the list: onboarding restarts before the
    // window comes up. Asking with contains also makes a repeated request act once.
    if (requests.contains(LaunchRequest::resetOnboarding)) {
        state_.restartOnboarding();
    }
    if (requests.contains(LaunchRequest::openMainWindow)) {
        bringUpMainWindow();
    }
}

ActivationPolicy AppDelegate::defaultActivationPolicy() const
{
    // The qualified name is needed, as the member of the same name would hide the free function.
    // The setting is read on each call, so a change counts from the next question on.
    return tavrinox::defaultActivationPolicy(options_.foreground, state_.showsDockIcon());
}

ActivationPolicy AppDelegate::shownWindowPolicy() const
{
    // Without a tray the window is the only way back in: a minimised window keeps its entry.
    return trayMissing_ ? ActivationPolicy::regular : defaultActivationPolicy();
}

bool AppDelegate::setActivationPolicy(ActivationPolicy policy)
{
    activationPolicy_ = policy;
    if (fallbackWindow_) {
        taskbar_.setSkipsTaskbar(*fallbackWindow_, policy == ActivationPolicy::accessory);
    }
    return true;
}

void AppDelegate::showMainWindow(MainWindow& window)
{
    // The taskbar setting decides whether the shown window has an entry, on every show.
    setActivationPolicy(shownWindowPolicy());
    // Must follow setActivationPolicy, because it reads the policy stored there. The reverse order
    // would give the window the taskbar hint of the previous state.
    configureMainWindow(&window);
    // A minimised window already counts as visible to Qt, so show() alone would leave it
    // minimised.
    if (window.isMinimized()) {
        window.showNormal();
    }
    window.show();
    activateMainWindow();
}

void AppDelegate::openFallbackMainWindow()
{
    if (fallbackWindow_) {
        showMainWindow(*fallbackWindow_);
        return;
    }
    fallbackWindow_ = std::make_unique<MainWindow>(mainWindowDependencies(state_),
                                                   [this](MainWindowCommand command) { performMainWindowCommand(command); });
    MainWindow* window = fallbackWindow_.get();
    connect(window, &MainWindow::closed, this, [this, window] { mainWindowWillClose(window); });
    window->move(kMainWindowX, kMainWindowY);
    configureMainWindow(window);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // The frame is read after configure(), so centring uses the size the window has by then.
        // move() places the frame's corner, hence frameGeometry: a 1000x700 frame on an available
        // area of 1920x1040 at the origin lands at (460, 170).
        QRect frame = window->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
    showMainWindow(*window);
}

void AppDelegate::bringUpMainWindow()
{
    if (MainWindow* window = findMainWindow()) {
        showMainWindow(*window);
    } else {
        openFallbackMainWindow();
    }
}

void AppDelegate::configureMainWindow(MainWindow* window)
{
    if (!window) {
        return;
    }
    // Runs when the window is built and again on every show, so configure() has to bear
    // repetition.
    window->configure();
    taskbar_.setSkipsTaskbar(*window, activationPolicy_ == ActivationPolicy::accessory);
}

bool AppDelegate::isMainWindowVisible()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    // Looks the window up by object name rather than through fallbackWindow_. isVisible() stays
    // true for a minimised window, so minimising does not send the program back to the tray.
    return std::any_of(windows.cbegin(), windows.cend(), [](const QWidget* window) {
        return window->objectName() == QLatin1String(kMainWindowIdentifier) && window->isVisible();
    });
}

void AppDelegate::syncActivationPolicyWithMainWindow(std::optional<bool> visibilityHint)
{
    // Can only move the policy to accessory, never to regular; showMainWindow restores the entry
    // where it is due, also in a session without a tray.
    if (shouldReturnToTray(defaultActivationPolicy(), isMainWindowVisible(), visibilityHint)) {
        setActivationPolicy(ActivationPolicy::accessory);
    }
}

void AppDelegate::mainWindowWillClose(MainWindow* window)
{
    if (defaultActivationPolicy() != ActivationPolicy::accessory) {
        return;
    }
    // One turn later, when the close has settled; the window may be gone by then.
    QTimer::singleShot(0, this, [this, closing = QPointer<MainWindow>(window)] {
        // A window shown again within that turn gives true and the policy stays. A hidden window
        // gives false and a destroyed one gives none, and both allow the return to the tray.
        syncActivationPolicyWithMainWindow(closing ? std::optional<bool>(closing->isVisible()) : std::nullopt);
    });
}

void AppDelegate::activateMainWindow()
{
    // Also reached from the policy handler, so a window that is not built or not showing is passed
    // over instead of being shown. raise() changes the stacking and activateWindow() asks for the
    // focus.
    if (MainWindow* window = findMainWindow(); window && window->isVisible()) {
        window->raise();
        window->activateWindow();
    }
}

void AppDelegate::installStatusItem()
{
    // A second launch sequence keeps the existing icon rather than adding another.
    if (statusItem_) {
        return;
    }
    statusItem_ = std::make_unique<TrayIconController>(
        [this] {
            // Built anew each time the controller asks, so language, last result and pin source
            // are those of that moment.
            return TrayMenuState{state_.language(), state_.lastResult().has_value(),
                                 state_.hasLastPinSourceImage()};
        },
        [this](TrayMenuCommand command, std::shared_ptr<const FrozenScreenCapture> screenBeforeMenu) {
            performStatusMenuCommand(command, std::move(screenBeforeMenu));
        },
        [this] { return state_.freezeScreenBeforeMenu(); });
    statusItem_->install();
}

void AppDelegate::requestCapture(CaptureAction action, std::shared_ptr<const FrozenScreenCapture> screenBeforeMenu,
                                 CaptureOrigin origin)
{
    // Region, window and full display captures from the tray and the main window pass here and are
    // logged before they start. Scrolling captures and text recognition go straight to AppState
    // without this entry.
    state_.debugLogStore().log(DebugLogLevel::info, QStringLiteral("Capture requested"),
                               {{QStringLiteral("action"), rawValue(action)}});
    state_.startCapture(action, std::move(screenBeforeMenu), origin);
}

void AppDelegate::performStatusMenuCommand(TrayMenuCommand command,
                                           std::shared_ptr<const FrozenScreenCapture> screenBeforeMenu)
{
    // There is no default branch, so a compiler with switch warnings on points out a new command
    // left unhandled. The frozen screen is handed to the four capture commands; the others leave
    // it unused.
    switch (command) {
    case TrayMenuCommand::openMainWindow: bringUpMainWindow(); return;
    case TrayMenuCommand::openSettings:
        // Stored first, so the section is already in the settings when the window is built or
        // shown.
        state_.settings().setSelectedNavigationSection(rawValue(AppNavigationSection::general));
        bringUpMainWindow();
        return;
    case TrayMenuCommand::openSaveDirectory: state_.openSaveDirectory(); return;
    case TrayMenuCommand::captureRegion: requestCapture(CaptureAction::region, screenBeforeMenu); return;
    case TrayMenuCommand::captureWindow: requestCapture(CaptureAction::window, screenBeforeMenu); return;
    case TrayMenuCommand::captureFullDisplay: requestCapture(CaptureAction::fullDisplay, screenBeforeMenu); return;
    case TrayMenuCommand::captureScrolling: state_.startScrollingCapture(screenBeforeMenu); return;
    case TrayMenuCommand::openRecentCapture: state_.openRecentCapture(); return;
    case TrayMenuCommand::pinRecentCapture: state_.pinRecentCapture(); return;
    case TrayMenuCommand::recognizeSelection: state_.recognizeSelection(); return;
    case TrayMenuCommand::recognizeLatestCapture: state_.recognizeLatestCapture(); return;
    case TrayMenuCommand::pickColor: state_.requestColorPicker(); return;
    case TrayMenuCommand::quit: requestQuit(QStringLiteral("trayMenu")); return;
    }
}

void AppDelegate::requestQuit(const QString& reason)
{
    shutdown_->request(reason);
}

void AppDelegate::performMainWindowCommand(MainWindowCommand command)
{
    // Every capture asked for here leaves the main window out.
    constexpr CaptureOrigin here = CaptureOrigin::ownWindow;
    // These commands come from the window and not from the tray menu, so there is no screen frozen
    // before a menu and the captures get null.
    switch (command) {
    case MainWindowCommand::captureRegion: requestCapture(CaptureAction::region, nullptr, here); return;
    case MainWindowCommand::captureWindow: requestCapture(CaptureAction::window, nullptr, here); return;
    case MainWindowCommand::captureFullDisplay: requestCapture(CaptureAction::fullDisplay, nullptr, here); return;
    case MainWindowCommand::captureScrolling: state_.startScrollingCapture(nullptr, here); return;
    case MainWindowCommand::recognizeText: state_.recognizeSelection(here); return;
    case MainWindowCommand::refreshDiagnostics: state_.refreshPermissionSnapshot(); return;
    case MainWindowCommand::runCaptureCheck: state_.runCaptureDiagnostic(); return;
    case MainWindowCommand::copyDebugReport: state_.copyDebugReport(); return;
    case MainWindowCommand::revealDebugLog: state_.revealDebugLog(); return;
    case MainWindowCommand::help: state_.openHelp(); return;
    }
}

} // namespace tavrinox
