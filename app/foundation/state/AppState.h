#pragma once

// The single observable state of the application: every field the windows and the tray menu
// show, the long-lived services, and the actions that views, menus and hot keys invoke. Lives
// on the GUI thread. Each published field has a getter and a change signal; the actions are
// grouped by topic in the AppState*.cpp files of this folder.

#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <QCoro/QCoroTask>

#include <chrono>
#include <concepts>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

#include "app/capture/FrozenScreenCapture.h"
#include "app/capture/CaptureOrigin.h"
#include "app/capture/flow/CaptureIntegrations.h"
#include "app/foundation/AppSettingsStore.h"
#include "app/foundation/DebugLogStore.h"
#include "app/foundation/localization/AppStrings.h"
#include "app/foundation/memory/IdleMemoryRelease.h"
#include "app/foundation/services/AppServices.h"
#include "app/foundation/errors/AppErrorPresenter.h"
#include "app/foundation/models/AppRecoveryAction.h"
#include "app/foundation/models/CaptureFolderOpening.h"
#include "app/foundation/WindowNotice.h"
#include "app/output/CaptureAction.h"
#include "app/output/CaptureCleanup.h"
#include "app/output/CaptureOutputPipeline.h"
#include "app/permissions/PermissionSnapshot.h"
#include "app/permissions/PermissionStatusController.h"
#include "app/permissions/PermissionWorkflowController.h"
#include "app/permissions/PrivacyPermission.h"
#include "app/settings/OnboardingStep.h"
#include "core/color/ColorModel.h"
#include "core/geometry/Geometry.h"
#include "core/shortcuts/Shortcut.h"
#include "core/shortcuts/ShortcutConflict.h"
#include "core/style/ScreenshotStyle.h"
#include "platform/ApplicationWorkspace.h"
#include "platform/UserNotificationCenter.h"

namespace tavrinox {

class AnnotationOverlayController;
struct AnnotationOverlayResult;
class AppSettings;
struct CaptureEditingContext;
class CaptureFlowController;
class OwnWindowsLeftOut;
class CaptureTask;
struct CaptureTaskSession;
class CaptureExclusionRegistry;
class CaptureOutputPipeline;
class ColorPickerOverlayController;
class FrontmostApplicationRestorer;
class FrozenScreenCaptureService;
class ScreenCaptureWorkflowController;
class ScreenshotOverlayController;
struct ScrollingCaptureControl;
enum class ScrollingCaptureProgressPhase;
class ScrollingCaptureProgressController;
class ScrollingCaptureService;
enum class ScrollingCaptureStopReason;
class ImageExportService;
class LaunchAtLoginController;
class LaunchAtLoginModel;
class CaptureStatusModel;
struct DebugReportBuilder;
class ColorHistoryModel;
class CaptureActions;
class SupportActions;
class CaptureFolders;
class CaptureFolderService;
class NotificationDeliveryController;
class PinnedOverlayController;
class RecentCaptureState;
struct RegionSelection;
class ScreenCaptureKitService;
class SecurityScopedBookmarkStore;
class OnboardingProgress;
class OnboardingService;
class NavigationRequests;
class InterfaceTexts;
class WindowNotices;
class ShortcutBindings;
class ShortcutRuntimeController;
class TextRecognitionWorkflowController;
struct RunningApplication;

// How the process was started.
struct AppStateOptions {
    // The process arguments; "--reset-onboarding" starts onboarding anew.
    QStringList arguments;
    // A sandboxed process keeps its save folder inside the application data folder.
    bool sandboxed = false;

    // The running process: its arguments and "APP_SANDBOX_CONTAINER_ID".
    static AppStateOptions current();
};

class AppState : public QObject {
    Q_OBJECT
public:
    // Switches between a normal taskbar window ("regular", true) and tray only; answers whether
    // the switch was applied. Installed by the program; without one nothing is switched.
    using ActivationPolicyHandler = std::function<bool(bool regular)>;

    static constexpr double kSelectedRegionDefaultX = 200;
    static constexpr double kSelectedRegionDefaultY = 200;
    static constexpr double kSelectedRegionDefaultWidth = 900;
    static constexpr double kSelectedRegionDefaultHeight = 600;

    // Builds the services' controllers, then reads the persisted state; never fails. Damaged
    // or missing settings fall back to their defaults.
    explicit AppState(AppServices services, AppStateOptions options = {}, QObject* parent = nullptr);
    ~AppState() override;

    // ---- Published fields -----------------------------------------------------------------
    // The setting itself, never a copy: a style written by another hand is the one read here.
    ScreenshotStyle style() const;
    void setStyle(const ScreenshotStyle& style);  // stored under "screenshotStyle"
    ColorEncoding colorEncoding() const;
    void setColorEncoding(ColorEncoding encoding);
    AppLanguage language() const;
    // Stores the language; the texts follow the setting, which refreshes the shortcut texts and
    // relabels a "Ready" status.
    void setLanguage(AppLanguage language);
    bool launchAtLogin() const;
    bool launchAtLoginSilently() const;
    bool showsDockIcon() const;
    // OnboardingProgress publishes them.
    OnboardingStep onboardingStep() const;
    void setOnboardingStep(OnboardingStep step);  // stored under "onboarding.step.v1"
    bool isOnboardingPresented() const;
    bool onboardingPermissionRestartPending() const;
    OnboardingProgress& onboardingProgress() const;
    OnboardingService& onboarding() const { return *onboarding_; }
    // The sidebar sections asked for (help, the end of the setup); the main window follows them.
    NavigationRequests& navigationRequests() const { return *navigation_; }
    // An absolute folder path (CaptureFolderService).
    QString saveDirectory() const;
    void setSaveDirectory(const QString& folder);
    // Global display coordinates.
    const Rect& selectedRegion() const { return selectedRegion_; }
    void setSelectedRegion(const Rect& region);
    const QString& lastStatus() const;
    void setLastStatus(const QString& status);
    // The last saved capture file, and the image a later pin shows (RecentCaptureState).
    const std::optional<QString>& lastResult() const;
    void setLastResult(const std::optional<QString>& file);
    QImage lastPinSourceImage() const;
    bool hasLastPinSourceImage() const;
    bool isLastPinSourceImageCompact() const;
    const std::optional<QString>& lastPinSourceFile() const;
    const std::optional<Rect>& lastPinSourcePlace() const;
    void setLastPinSource(const QImage& image, std::optional<QString> savedFile, std::optional<Rect> place);
    void setLastPinSourceImage(const QImage& image) { setLastPinSource(image, std::nullopt, std::nullopt); }
    const std::optional<ColorSample>& lastColorSample() const;
    void setLastColorSample(const std::optional<ColorSample>& sample);
    // Newest first, at most 8.
    const QList<ColorSample>& recentColorSamples() const;
    void setRecentColorSamples(const QList<ColorSample>& samples);
    std::optional<PrivacyPermission> pendingPermission() const { return pendingPermission_; }
    void setPendingPermission(std::optional<PrivacyPermission> permission);
    std::optional<AppRecoveryAction> pendingRecoveryAction() const;
    void setPendingRecoveryAction(std::optional<AppRecoveryAction> action);
    const PermissionSnapshot& permissionSnapshot() const;
    void setPermissionSnapshot(const PermissionSnapshot& snapshot);
    NotificationAuthorizationStatus notificationAuthorizationStatus() const;
    // By action identifier; ShortcutBindings publishes them.
    const QHash<QString, ShortcutConflictReport>& shortcutReports() const;
    const QHash<QString, QString>& hotkeyProbeMessages() const;
    const QHash<QString, QString>& shortcutUpdateErrors() const;
    const QSet<QString>& shortcutRegistrationFailures() const;
    const ShortcutMap& shortcuts() const;
    const AppStrings& strings() const;

    // ---- Derived values --------------------------------------------------------------------
    // The save folder with the home folder written "~".
    QString saveDirectoryDisplayPath() const;
    bool hasSaveDirectoryBookmark() const;
    // Captures can be saved there: the folder, or the folder it would be created in, is
    // writable. On Linux nothing else needs granting.
    bool isSaveDirectoryWritable() const;
    bool isOnboardingStepRequirementMet() const;
    bool didBootstrap() const { return didBootstrap_; }
    // Shortcut recorders listening now; hot keys are off while it is above 0.
    int activeShortcutRecorderCount() const;
    // Whether hot keys are registered now.
    bool areHotkeysRegistered() const;

    // ---- Services --------------------------------------------------------------------------
    AppServices& services() { return services_; }
    DebugLogStore& debugLogStore() const { return *debugLogStore_; }
    const AppSettingsStore& appSettingsStore() const { return *appSettingsStore_; }
    // The user's settings, typed; what the pages read and write.
    AppSettings& settings() const { return *settings_; }
    // The interface texts; follows the language setting.
    InterfaceTexts& texts() const { return *texts_; }
    ShortcutRuntimeController& shortcutRuntime() const;
    // The capture shortcuts, their checks and the live hot keys; what the pages watch.
    ShortcutBindings& shortcutBindings() const { return *shortcutBindings_; }
    ScreenCaptureKitService& screenCaptureService() const { return *screenCaptureService_; }
    ImageExportService& exportService() const { return *exportService_; }
    FrontmostApplicationRestorer& frontmostApplicationRestorer() const { return *frontmostApplicationRestorer_; }
    SecurityScopedBookmarkStore& saveDirectoryBookmarkStore() const { return *saveDirectoryBookmarkStore_; }
    NotificationDeliveryController& notificationDeliveryController() const { return *notificationDeliveryController_; }
    PermissionStatusController& permissionStatusController() const { return *permissionStatusController_; }
    // The screen-capture guidance; none when the services offer no program launcher.
    PermissionWorkflowController* permissionWorkflowController() const { return permissionWorkflow_.get(); }
    // The desktop's settings program, shared with the guidance; none without a program launcher.
    const std::shared_ptr<SystemSettings>& systemSettings() const { return systemSettings_; }
    const AppErrorPresenter& appErrorPresenter() const { return appErrorPresenter_; }
    // Renders, saves and copies captures; created on first use.
    CaptureOutputPipeline& captureOutputPipeline();

    // ---- Published models and the pages' actions (owned here) ------------------------------
    // The published fields above forward to these; pages hold these, never the state.
    CaptureStatusModel& captureStatus() const { return *captureStatus_; }
    ColorHistoryModel& colorHistory() const { return *colorHistory_; }
    LaunchAtLoginModel& launchAtLoginModel() const { return *launchAtLoginModel_; }
    CaptureActions& captureActions() const { return *captureActions_; }
    SupportActions& supportActions() const { return *supportActions_; }
    CaptureFolders& captureFolders() const;

    void setActivationPolicyHandler(ActivationPolicyHandler handler) { activationPolicyHandler_ = std::move(handler); }

    // ---- Settings with side effects --------------------------------------------------------
    void setShowsDockIcon(bool shows);
    void setPresentationCardEnabled(bool enabled);

    // ---- Main window -----------------------------------------------------------------------
    // Asks the program to bring the main window to the front (mainWindowRequested).
    void openMainWindow();
    // The main window on the About section.
    void openHelp();

    // ---- Start-up --------------------------------------------------------------------------
    // The one-time start-up work; later calls do nothing.
    void bootstrap();

    // ---- Errors and recovery ---------------------------------------------------------------
    // The one handler of every failing flow.
    void handleError(const std::exception_ptr& error);
    template <typename Error>
        requires std::derived_from<Error, std::exception>
    void handleError(const Error& error)
    {
        handleError(std::make_exception_ptr(error));
    }
    // `origin`: where the user asked for it (the dashboard's status card is the program's own window).
    void performRecoveryAction(AppRecoveryAction action, CaptureOrigin origin = CaptureOrigin::elsewhere);
    void logCaptureFailure(const std::exception_ptr& error, const QString& context);

    // ---- Support and save-folder actions (the folders' are CaptureFolderService's) --------
    void copyDebugReport();
    void revealDebugLog();
    void setDebugMode(bool enabled);
    bool isDebugModeEnabled() const;
    void runCaptureDiagnostic();
    bool openSaveDirectory();
    CaptureFolderOpening openCaptureFolder(const QString& folder);
    void createCaptureFolder(const QString& folder);
    void chooseAnotherCaptureFolder();
    void openRecentCapture();
    QCoro::Task<bool> chooseSaveDirectory(bool createsAppSubfolder);
    void moveOldCapturesToTrash(CaptureCleanupPeriod period);

    // ---- Capture flows (app/capture/flow: CaptureFlowController) ---------------------------
    // Every entry reports through the status line while its flow is not available.
    // `screenBeforeMenu`: the screen frozen as the menu the capture was chosen from opened
    // (freezeScreenBeforeMenu); the capture uses it instead of freezing what the closing menu
    // leaves behind.
    void startCapture(CaptureAction action, std::shared_ptr<const FrozenScreenCapture> screenBeforeMenu = nullptr,
                      CaptureOrigin origin = CaptureOrigin::elsewhere);
    // For a menu that starts captures, as it opens: waits for the freeze; none without capture
    // flows, with a capture delay set, or when the freeze fails.
    std::shared_ptr<const FrozenScreenCapture> freezeScreenBeforeMenu();
    void performDefaultCaptureMethod();
    void captureRegion() { startCapture(CaptureAction::region); }
    void captureWindow() { startCapture(CaptureAction::window); }
    void captureFullDisplay() { startCapture(CaptureAction::fullDisplay); }
    void startScrollingCapture(std::shared_ptr<const FrozenScreenCapture> screenBeforeMenu = nullptr,
                               CaptureOrigin origin = CaptureOrigin::elsewhere);
    void captureScrollingRegion() { startScrollingCapture(); }
    void requestColorPicker(CaptureOrigin origin = CaptureOrigin::elsewhere);
    void pickColor() { requestColorPicker(); }
    // Recognises the text of a dragged region, or of the latest saved capture, onto the clipboard.
    void recognizeSelection(CaptureOrigin origin = CaptureOrigin::elsewhere);
    void recognizeLatestCapture();
    void pinRecentCapture();
    void requestDeviceFrameExport();
    void playCompletionSound();

    // The capture sessions, flows and outputs.
    CaptureFlowController& captureFlow() const { return *captureFlow_; }
    void setCaptureIntegrations(CaptureIntegrations integrations);
    const CaptureIntegrations& captureIntegrations() const;
    // The parts this program joins to its flows (pinned panels, editor, recognition), installed
    // at construction; a caller that replaces some starts from these.
    const CaptureIntegrations& programCaptureIntegrations() const { return programCaptureIntegrations_; }
    // Our windows every freeze leaves out (the pinned panels while they are excluded).
    const std::shared_ptr<CaptureExclusionRegistry>& captureExclusions() const { return captureExclusions_; }
    PinnedOverlayController& pinnedOverlayController() const { return *pinnedOverlayController_; }
    // Ends whatever capture, overlay or picker still waits for the user (a capture in its output
    // stage runs on) and opens a new session; returns its identifier.
    QUuid beginCaptureSession();
    CaptureTaskSession& captureTaskSession();
    // A capture task started and not yet ended.
    bool isCaptureRunning() const;
    // None without a screen-capture layer.
    ScreenshotOverlayController* overlayController() const;
    // What gives the memory of finished captures back once the program is idle.
    IdleMemoryRelease& idleMemoryRelease() const { return *idleMemoryRelease_; }
    // Once the tray is up: the overlay's panels and fonts, and one small grab through the capture
    // layer, so the first capture does not pay for them; no frame is kept.
    void warmUpCapture();

    // What the program waits for before it quits: the captures in their output stage (their
    // sources, oldest first) and the notifications still on their way.
    QStringList runningCaptureOutputs() const;
    int notificationsInFlight() const;
    // Ends what waits for the user (delay, overlay, editor, colour picker, scrolling capture) and
    // leaves the outputs running; no session stays active. For the program's end.
    void endCapturesAwaitingTheUser();
    // When the program ends before its saves do: keeps each capture whose bytes are all written,
    // gives up the others (CaptureOutputPipeline::settleSavesAtQuit).
    std::vector<SaveInProgress::Settlement> settleCaptureSavesAtQuit();
    QCoro::Task<> pinRecentCaptureFile(QString file);

    // None without a screen-capture layer.
    ScrollingCaptureProgressController* scrollingCaptureProgressController() const;
    const std::optional<QUuid>& scrollingCaptureSessionID() const;

    // ---- Where the documented capture members live now (AppStateForwarders.cpp) ------------
    // The capture work moved into CaptureFlowController, its CaptureFlowSteps and the text
    // recognition flow; these one-line forwarders keep every member findable from here.
    // Services and tasks; a pointer is none when the part is not there (no screen-capture
    // layer, no editor wired, no launch-at-login support).
    ScreenCaptureWorkflowController* screenCaptureWorkflowController() const;
    FrozenScreenCaptureService* frozenScreenCaptureService() const;
    ScrollingCaptureService* scrollingCaptureService() const;
    TextRecognitionWorkflowController& textRecognitionWorkflowController() const;
    LaunchAtLoginController* launchAtLoginService() const;
    AnnotationOverlayController* annotationOverlayController() const;
    const DebugReportBuilder& debugReportBuilder() const;
    // The output pipeline's; creates the pipeline on first use.
    AnnotationRenderer& annotationRenderer();
    const std::shared_ptr<CaptureTask>& captureTask() const;
    const std::shared_ptr<CaptureTask>& scrollingCaptureTask() const;
    const std::shared_ptr<ScrollingCaptureControl>& scrollingCaptureControl() const;
    // Flow steps, with the controller's signatures. The two steps of CaptureFlowSteps throw the
    // flows' own error when there is no screen-capture layer.
    QCoro::Task<> runRegionCaptureFlow(QUuid sessionID, std::stop_token stopToken);
    QCoro::Task<> runWindowCaptureFlow(QUuid sessionID, std::stop_token stopToken);
    QCoro::Task<> runFullDisplayCaptureFlow(QUuid sessionID, std::stop_token stopToken);
    QCoro::Task<> runAnnotationEditor(QString sourceName, RegionSelection selection, FrozenScreenCapture frozenCapture,
                                      QUuid sessionID, std::stop_token stopToken);
    QCoro::Task<> copyCapture(QImage image, AnnotationDrawing annotations, QString sourceName,
                              ExportPreferences preferences, QString logMessage, std::optional<QUuid> sessionID,
                              CaptureSessionCheck sessionCheck, std::stop_token stopToken,
                              std::optional<Rect> capturePlace);
    QCoro::Task<> handOffCapturedImage(QImage image, QString sourceName, Rect selectionRect, double backingScaleFactor,
                                       bool isFinalImage, std::optional<FrozenScreenCapture> frozenCapture,
                                       std::function<void()> onPresented, QUuid sessionID,
                                       CaptureSessionCheck sessionCheck, std::stop_token stopToken);
    QCoro::Task<> handleAnnotationResult(AnnotationOverlayResult result, std::shared_ptr<CaptureEditingContext> context,
                                         CaptureSessionCheck sessionCheck, std::stop_token stopToken);
    QCoro::Task<> finalizeCapture(QImage image, AnnotationDrawing annotations, QString sourceName,
                                  ExportPreferences preferences, QUuid sessionID, CaptureSessionCheck sessionCheck,
                                  std::optional<Rect> capturePlace);
    void notifySavedCapture(const QString& file);
    QCoro::Task<> waitForCaptureDelay(CaptureAction action, std::stop_token stopToken) const;
    QCoro::Task<FrozenScreenCapture> captureFrozenScreen(
        QString context, std::shared_ptr<const FrozenScreenCapture> seenBeforeMenu = nullptr) const;
    // The controller's static coroutines take it as `self`; these pass the one owned here.
    QCoro::Task<> runScrollingCaptureFlow(QUuid sessionID, std::optional<RunningApplication> previousApplication,
                                          std::shared_ptr<ScrollingCaptureControl> control, std::stop_token stopToken);
    void requestScrollingCaptureFinish(QUuid sessionID);
    void cancelScrollingCapture(QUuid sessionID);
    void reportScrollingCaptureProgress(int frameCount, int outputHeight, int maximumOutputHeight,
                                        ScrollingCaptureProgressPhase phase, QUuid sessionID);
    std::optional<QString> scrollingCaptureStopMessage(ScrollingCaptureStopReason reason) const;
    void finishScrollingCapture(QUuid sessionID, const std::optional<RunningApplication>& previousApplication);
    QCoro::Task<QString> recognizeTextInAnnotationSelection(std::shared_ptr<CaptureEditingContext> context,
                                                            QList<quint32> windowNumbers, Rect rect);
    // `isCurrent` is a CancellationCheck, spelt out to keep its header out of this one.
    QCoro::Task<QString> recognizeText(QImage image, QString source, std::optional<QString> status,
                                       std::function<bool()> isCurrent = {});
    void dismissIdleSelectionOverlay();

    // ---- Colour picker (AppStateColor.cpp) -------------------------------------------------
    // The picker of the pick-colour action; made on first use.
    ColorPickerOverlayController& colorPickerOverlayController();
    // A confirmed pick of the current session: recorded, its hex text on the clipboard.
    void handlePickedColorSample(const ColorSample& sample);
    // Makes the sample current, first among the recent colours, and stores the colour state.
    void recordColorSample(const ColorSample& sample);
    // Makes a sample current without reordering the recent colours or touching the clipboard.
    void selectRecentColorSample(const ColorSample& sample);
    void persistColorState();

    // ---- Shortcuts -------------------------------------------------------------------------
    void updateShortcut(const QString& actionID, const Shortcut& shortcut);
    void registerHotkeys();
    void refreshShortcutReports();
    // Every recorder reports its start (true) and its end (false) exactly once; hot keys are
    // registered again only when the last recorder has ended.
    void setShortcutRecording(bool recording);
    void performCaptureAction(CaptureAction action);

    // ---- Onboarding ------------------------------------------------------------------------
    void markOnboardingPermissionRestartPending();
    void openOnboardingPermissionGuidance();
    QCoro::Task<void> checkOnboardingPermission(bool force);
    void updateOnboardingPermissionStep();
    void advanceOnboarding();
    void completeOnboarding();
    void restartOnboarding();

    // ---- Launch at login -------------------------------------------------------------------
    void setLaunchAtLogin(bool enabled);
    void setLaunchAtLoginSilently(bool silently);
    void refreshLaunchAtLoginState();

    // ---- Permissions and notifications -----------------------------------------------------
    void probeScreenCapturePermission(const QString& context);
    void refreshPermissionSnapshot();
    void openPermissionFlowGuidance();
    void refreshNotificationAuthorizationStatus();
    void requestNotificationPermission();
    void deliverNotification(const QString& title, const QString& body);
    void deliverNotification(const QString& title, const QString& body, const std::optional<QString>& revealFile);

    // ---- Notices for the main window -------------------------------------------------------
    // The oldest notice the main window has not shown yet, taken off the list: each is told once.
    std::optional<WindowNotice> takeWindowNotice();
    // The notices waiting for the main window.
    WindowNotices& windowNotices() const { return *windowNotices_; }

signals:
    void styleChanged();
    void colorEncodingChanged();
    void languageChanged();
    void stringsChanged();
    void launchAtLoginChanged();
    void launchAtLoginSilentlyChanged();
    void showsDockIconChanged();
    void onboardingStepChanged();
    void isOnboardingPresentedChanged();
    void onboardingPermissionRestartPendingChanged();
    void saveDirectoryChanged();
    void selectedRegionChanged();
    void lastStatusChanged();
    void lastResultChanged();
    void lastColorSampleChanged();
    void recentColorSamplesChanged();
    void pendingPermissionChanged();
    void pendingRecoveryActionChanged();
    void permissionSnapshotChanged();
    void notificationAuthorizationStatusChanged();
    void shortcutReportsChanged();
    void hotkeyProbeMessagesChanged();
    void shortcutUpdateErrorsChanged();
    void shortcutsChanged();
    void activeShortcutRecorderCountChanged();
    // runningCaptureOutputs() or notificationsInFlight() changed.
    void unfinishedWorkChanged();
    // A notice waits for the main window (takeWindowNotice).
    void windowNoticeAdded();

    // Requests to the program's windows. The main window comes to the front as a normal
    // taskbar window, whatever the Dock-icon setting.
    void mainWindowRequested();
    // The main window's sidebar section to show ("about", "general", ...).
    void navigationSectionRequested(const QString& section);
    // The screen-recording guidance panel.
    void permissionGuidanceRequested(const PermissionGuidanceRequest& request);

private:
    void readPersistedState(const AppStateOptions& options);
    void setUpPublishedModels();
    void announceRecentColorSample(const ColorSample& sample);
    // After the language setting changed: the signals, the shortcut texts, a "Ready" status.
    void followLanguage(AppLanguage previous);
    void reportFlowUnavailable(const QString& flow, const QString& title);
    void log(DebugLogLevel level, const QString& message, const LogMetadata& metadata = {});
    QCoro::Task<void> runCaptureDiagnosticTask();
    QCoro::Task<void> removeStaleStagingFilesTask();
    // The settings file and the autostart entry as found at start, and the first change of the
    // settings that does not reach the file: in the status line and the debug log, and told once
    // in the main window.
    void reportStartupProblems();
    void reportSettingsWriteProblem();
    void addWindowNotice(const WindowNotice& notice);
    void setUpCaptureFlows();
    void setUpPinnedPanels();
    void setUpShortcutBindings();
    void setUpOnboarding();
    void setUpPermissionGuidance();
    void openScreenRecordingGuide(const PermissionGuidanceRequest& request);
    void followScreenCaptureGrant();
    // The taskbar presence and its log entry, after any write of the setting.
    void applyShowsDockIcon();
    void setUpProgramIntegrations();
    void endCaptureFlows();
    QCoro::Task<void> runColorPick(QUuid session, std::optional<RunningApplication> remembered,
                                   std::shared_ptr<OwnWindowsLeftOut> hidden);

    AppServices services_;
    // First, so that they outlive every service that reports to them.
    std::unique_ptr<CaptureStatusModel> captureStatus_;
    std::unique_ptr<ColorHistoryModel> colorHistory_;
    std::unique_ptr<IdleMemoryRelease> idleMemoryRelease_;
    std::unique_ptr<DebugLogStore> debugLogStore_;
    std::unique_ptr<AppSettingsStore> appSettingsStore_;
    std::unique_ptr<AppSettings> settings_;
    std::unique_ptr<InterfaceTexts> texts_;
    std::unique_ptr<ScreenCaptureKitService> screenCaptureService_;
    std::unique_ptr<ImageExportService> exportService_;
    std::unique_ptr<FrontmostApplicationRestorer> frontmostApplicationRestorer_;
    std::unique_ptr<NotificationDeliveryController> notificationDeliveryController_;
    std::unique_ptr<PermissionStatusController> permissionStatusController_;
    std::shared_ptr<SystemSettings> systemSettings_;
    std::unique_ptr<PermissionWorkflowController> permissionWorkflow_;
    std::unique_ptr<SecurityScopedBookmarkStore> saveDirectoryBookmarkStore_;
    std::unique_ptr<LaunchAtLoginModel> launchAtLoginModel_;
    std::unique_ptr<ShortcutBindings> shortcutBindings_;
    std::unique_ptr<NavigationRequests> navigation_;
    std::unique_ptr<OnboardingService> onboarding_;
    std::unique_ptr<CaptureOutputPipeline> captureOutputPipeline_;
    std::shared_ptr<CaptureExclusionRegistry> captureExclusions_;
    std::unique_ptr<PinnedOverlayController> pinnedOverlayController_;
    CaptureIntegrations programCaptureIntegrations_;
    std::unique_ptr<RecentCaptureState> recentCapture_;
    AppErrorPresenter appErrorPresenter_;
    // After the services it runs on, so that it goes first.
    std::unique_ptr<CaptureFlowController> captureFlow_;
    std::unique_ptr<CaptureActions> captureActions_;
    std::unique_ptr<SupportActions> supportActions_;
    std::unique_ptr<CaptureFolderService> captureFolders_;
    ActivationPolicyHandler activationPolicyHandler_;

    // The last snapshot's answer, to see access arrive.
    bool screenCaptureGranted_ = false;
    Rect selectedRegion_;
    std::optional<PrivacyPermission> pendingPermission_;
    bool didBootstrap_ = false;
    std::unique_ptr<WindowNotices> windowNotices_;
    UserDefaults::Observation settingsWrites_;
    bool toldOfSettingsWriteProblem_ = false;
    // The pick whose result still counts.
    std::optional<QUuid> colorPickSession_;
    // Last, so that they go before the services their Escape grabs use: the application's
    // colour picker and the editor's own.
    std::shared_ptr<ColorPickerOverlayController> colorPickerOverlayController_;
    std::shared_ptr<ColorPickerOverlayController> editorColorPickerOverlayController_;
};

} // namespace tavrinox
