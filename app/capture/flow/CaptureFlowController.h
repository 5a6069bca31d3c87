#pragma once

// The capture road from the request to the result: one session at a time (a new capture ends
// whatever still waits for the user; an output that has begun runs on to its file), then freeze,
// pick, edit and output for the region, window, full-display and scrolling captures and for the
// text-recognition captures. It reads the settings and the permissions, keeps the recent capture,
// and reports everything else through its signals; it lives on the GUI thread.

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUuid>

#include <QCoro/QCoroTask>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

#include "app/annotation/AnnotationEditRequest.h"
#include "app/capture/FrozenScreenCapture.h"
#include "app/capture/CaptureOrigin.h"
#include "app/capture/OwnWindowsLeftOut.h"
#include "app/capture/flow/CaptureIntegrations.h"
#include "app/capture/flow/CaptureSessionStart.h"
#include "app/capture/flow/CaptureTaskSession.h"
#include "app/capture/scrolling/ScrollingCaptureTypes.h"
#include "app/capture/selection/RegionSelection.h"
#include "app/foundation/DebugLogStore.h"
#include "app/foundation/localization/AppStrings.h"
#include "app/output/CaptureAction.h"
#include "app/output/CaptureOutputPipeline.h"
#include "app/output/ExportPreferences.h"
#include "core/annotation/AnnotationDrawing.h"
#include "core/color/ColorModel.h"
#include "core/geometry/Geometry.h"
#include "core/style/ScreenshotStyle.h"
#include "platform/ApplicationWorkspace.h"

namespace tavrinox {

class AppSettings;
struct AppErrorPresenter;
class AppSettingsStore;
class CaptureExclusionRegistry;
class CaptureFolders;
struct CaptureEditingContext;
class CaptureFlowSteps;
struct CaptureLogTarget;
class CaptureTask;
class ColorHistoryModel;
class CompletionSound;
class FrontmostApplicationRestorer;
class FrozenScreenCaptureService;
class IdleMemoryRelease;
class PermissionStatusController;
class RecentCaptureState;
class ScreenCaptureKitService;
class ScreenCaptureWorkflowController;
class ScreenshotOverlayController;
class ScrollingCaptureProgressController;
class ScrollingCaptureService;
class TextRecognitionFlow;
class TextRecognitionWorkflowController;
struct AppServices;

class CaptureFlowController : public QObject {
    Q_OBJECT
public:
    // `services` and the references must outlive the controller. Without a screen-capture service
    // every capture reports that none is available. The editor opens with the colours of
    // `colorHistory`; saves go to the save folder of `captureFolders`. A failed output's
    // notification repeats the status text `errorPresenter` gives the failure.
    CaptureFlowController(const AppServices& services, DebugLogStore& log, const AppSettingsStore& settingsStore,
                          AppSettings& settings, ScreenCaptureKitService* screenCapture,
                          FrontmostApplicationRestorer* frontmost, PermissionStatusController& permissions,
                          IdleMemoryRelease& idleMemoryRelease, RecentCaptureState& recentCapture,
                          std::shared_ptr<CaptureExclusionRegistry> captureExclusions,
                          CaptureOutputPipeline& pipeline, const ColorHistoryModel& colorHistory,
                          const CaptureFolders& captureFolders, const AppErrorPresenter& errorPresenter,
                          QObject* parent = nullptr);
    ~CaptureFlowController() override;
    // Cancels the flows: a suspended flow resumes into a stopped task and ends without touching
    // this object.
    void endFlows();

    // ---- Actions ---------------------------------------------------------------------------
    // `screenBeforeMenu`: the screen frozen as the menu the capture was chosen from opened; the
    // capture uses it instead of freezing what the closing menu leaves behind. A capture asked
    // for from the program's own windows leaves them out (OwnWindowsLeftOut).
    void startCapture(CaptureAction action, std::shared_ptr<const FrozenScreenCapture> screenBeforeMenu = nullptr,
                      CaptureOrigin origin = CaptureOrigin::elsewhere);
    // For a menu that starts captures, as it opens: waits for the freeze; none without capture
    // flows, with a capture delay set, or when the freeze fails.
    std::shared_ptr<const FrozenScreenCapture> freezeScreenBeforeMenu();
    void performDefaultCaptureMethod();
    void startScrollingCapture(std::shared_ptr<const FrozenScreenCapture> screenBeforeMenu = nullptr,
                               CaptureOrigin origin = CaptureOrigin::elsewhere);
    // Recognises the text of a dragged region, or of the latest saved capture, onto the clipboard.
    void recognizeSelection(CaptureOrigin origin = CaptureOrigin::elsewhere);
    void recognizeLatestCapture();
    void requestDeviceFrameExport();
    void playCompletionSound();
    // Once the tray is up: the overlay's panels and fonts, and one small grab through the capture
    // layer, so the first capture does not pay for them; no frame is kept.
    void warmUpCapture();

    // The program's windows hidden for a capture asked for from them: new ones for `ownWindow`,
    // else those a running capture hid, which stay hidden until the last capture holding them
    // ends; none when none are hidden. Taken before the capture's session begins.
    std::shared_ptr<OwnWindowsLeftOut> leaveOutOwnWindows(CaptureOrigin origin);
    // A capture's first step when it holds hidden windows: waits until their place has been
    // repainted, and logs how long that took.
    static QCoro::Task<> waitForOwnWindowsUncovered(QPointer<CaptureFlowController> self,
                                                    std::shared_ptr<OwnWindowsLeftOut> hidden,
                                                    std::stop_token stopToken);

    // ---- Sessions --------------------------------------------------------------------------
    void setCaptureIntegrations(CaptureIntegrations integrations);
    const CaptureIntegrations& captureIntegrations() const { return captureIntegrations_; }
    // Ends whatever capture, overlay or picker still waits for the user (a capture in its output
    // stage runs on) and opens a new session; returns its identifier.
    QUuid beginCaptureSession();
    CaptureTaskSession& captureTaskSession() { return captureTaskSession_; }
    // A capture task started and not yet ended.
    bool isCaptureRunning() const;
    // What the program waits for before it quits: the captures in their output stage (their
    // sources, oldest first).
    QStringList runningCaptureOutputs() const { return captureTaskSession_.runningOutputSources(); }
    // Ends what waits for the user (delay, overlay, editor, colour picker, scrolling capture) and
    // leaves the outputs running; no session stays active. For the program's end.
    void endCapturesAwaitingTheUser();
    // A throwing check that the task still runs and its session is still the active one, or its
    // output stage runs.
    CaptureSessionCheck captureSessionCheck(QUuid sessionID, std::stop_token stopToken);

    // ---- Parts -----------------------------------------------------------------------------
    // None without a screen-capture layer.
    ScreenshotOverlayController* overlayController() const { return overlayController_.get(); }
    ScreenCaptureWorkflowController* screenCaptureWorkflowController() const
    {
        return screenCaptureWorkflowController_.get();
    }
    TextRecognitionWorkflowController& textRecognitionWorkflowController() const
    {
        return *textRecognitionWorkflowController_;
    }
    TextRecognitionFlow& textRecognitionFlow() const { return *textRecognitionFlow_; }
    // None without a screen-capture layer, like the steps that freeze through it.
    FrozenScreenCaptureService* frozenScreenCaptureService() const { return frozenScreenCaptureService_.get(); }
    CaptureFlowSteps* captureFlowSteps() const { return captureFlowSteps_.get(); }
    // The running capture task of the active session; none between captures.
    const std::shared_ptr<CaptureTask>& captureTask() const { return captureTask_; }
    // Ends the selection overlay when no selection waits on it; nothing without one.
    void dismissIdleSelectionOverlay();

    // ---- Scrolling capture -----------------------------------------------------------------
    // None without a screen-capture layer.
    ScrollingCaptureService* scrollingCaptureService() const { return scrollingCaptureService_.get(); }
    ScrollingCaptureProgressController* scrollingCaptureProgressController() const
    {
        return scrollingCaptureProgressController_.get();
    }
    const std::optional<QUuid>& scrollingCaptureSessionID() const { return scrollingCaptureSessionID_; }
    const std::shared_ptr<CaptureTask>& scrollingCaptureTask() const { return scrollingCaptureTask_; }
    // The running scrolling capture's finish and cancel requests.
    const std::shared_ptr<ScrollingCaptureControl>& scrollingCaptureControl() const { return scrollingCaptureControl_; }
    bool isScrollingCaptureSessionActive(const QUuid& sessionID) const
    {
        return scrollingCaptureSessionID_ && *scrollingCaptureSessionID_ == sessionID;
    }
    void requestScrollingCaptureFinish(QUuid sessionID);
    void cancelScrollingCapture(QUuid sessionID);
    void reportScrollingCaptureProgress(int frameCount, int outputHeight, int maximumOutputHeight,
                                        ScrollingCaptureProgressPhase phase, QUuid sessionID);
    std::optional<QString> scrollingCaptureStopMessage(ScrollingCaptureStopReason reason) const;
    void finishScrollingCapture(QUuid sessionID, const std::optional<RunningApplication>& previousApplication);

    // ---- Flow steps ------------------------------------------------------------------------
    // What the capture tasks run, one step after another.
    using EditingContext = CaptureEditingContext;
    // The saved-capture notification, which reveals the file. The first for a folder of another
    // user says so.
    void notifySavedCapture(const QString& file);
    QCoro::Task<> runRegionCaptureFlow(QUuid sessionID, std::stop_token stopToken);
    QCoro::Task<> runWindowCaptureFlow(QUuid sessionID, std::stop_token stopToken);
    QCoro::Task<> runFullDisplayCaptureFlow(QUuid sessionID, std::stop_token stopToken);
    QCoro::Task<> runAnnotationEditor(QString sourceName, RegionSelection selection, FrozenScreenCapture frozenCapture,
                                      QUuid sessionID, std::stop_token stopToken);
    // Renders, copies and reports; `sessionID` (when given) must still be active, or in its
    // output stage, at the end. `capturePlace`: where the capture was taken (window-system
    // coordinates), for a later pin.
    QCoro::Task<> copyCapture(QImage image, AnnotationDrawing annotations, QString sourceName,
                              ExportPreferences preferences, QString logMessage, std::optional<QUuid> sessionID,
                              CaptureSessionCheck sessionCheck, std::stop_token stopToken,
                              std::optional<Rect> capturePlace);
    // What a flow does with its image: the editor, or straight to the outputs.
    // `frozenCapture`: the screens as they were frozen for this capture, which the editor shows
    // around the captured image.
    QCoro::Task<> handOffCapturedImage(QImage image, QString sourceName, Rect selectionRect, double backingScaleFactor,
                                       bool isFinalImage, std::optional<FrozenScreenCapture> frozenCapture,
                                       std::function<void()> onPresented, QUuid sessionID,
                                       CaptureSessionCheck sessionCheck, std::stop_token stopToken);
    // Copies, saves or pins what the editor returned.
    QCoro::Task<> handleAnnotationResult(AnnotationOverlayResult result, std::shared_ptr<EditingContext> context,
                                         CaptureSessionCheck sessionCheck, std::stop_token stopToken);
    // Copies and saves by the export settings, then reports.
    QCoro::Task<> finalizeCapture(QImage image, AnnotationDrawing annotations, QString sourceName,
                                  ExportPreferences preferences, QUuid sessionID, CaptureSessionCheck sessionCheck,
                                  std::optional<Rect> capturePlace);
    static QCoro::Task<> runScrollingCaptureFlow(QPointer<CaptureFlowController> self, QUuid sessionID,
                                                 std::optional<RunningApplication> previousApplication,
                                                 std::shared_ptr<ScrollingCaptureControl> control,
                                                 std::shared_ptr<OwnWindowsLeftOut> hidden, std::stop_token stopToken);
    // The editor's text panel: the capture's image, or the edited rectangle of a region.
    static QCoro::Task<QString> recognizeTextInAnnotationSelection(QPointer<CaptureFlowController> self,
                                                                   std::shared_ptr<EditingContext> context,
                                                                   QList<quint32> windowNumbers, Rect rect);

signals:
    // The status line's text.
    void statusChanged(const QString& status);
    // A flow of the active session failed: the one error handling of the program.
    void captureFailed(const std::exception_ptr& failure);
    // runningCaptureOutputs() changed.
    void unfinishedWorkChanged();
    // The region a capture selected (global display coordinates).
    void regionSelected(const Rect& region);
    // A capture went on: what the status line offered to do about an earlier failure goes.
    void pendingPermissionCleared();
    void pendingRecoveryActionCleared();
    // A text recognition of the latest capture found none: a region capture is offered instead.
    void regionCaptureRecoveryOffered();
    // A shortcut action other than the three captures, pressed while the editor was open.
    void captureActionRequested(CaptureAction action);
    // The editor's colour picker sampled a colour, or the editor chose a recent one.
    void colorSampleRecorded(const ColorSample& sample);
    void recentColorSampleSelected(const ColorSample& sample);
    // A new capture ends the application's own colour picker.
    void colorPickerEndRequested();

private:
    struct ScreenBeforeMenu {
        QUuid sessionID;
        std::shared_ptr<const FrozenScreenCapture> capture;
    };

    AppStrings strings() const;
    // The style the outputs draw the capture with.
    ScreenshotStyle screenshotStyle() const;
    void logCaptureFailure(const std::exception_ptr& failure, const QString& context);
    void setLastStatus(const QString& status) { emit statusChanged(status); }
    void handleError(const std::exception_ptr& failure) { emit captureFailed(failure); }
    void log(DebugLogLevel level, const QString& message, const LogMetadata& metadata = {});
    void deliverNotification(const QString& title, const QString& body,
                             const std::optional<QString>& revealFile = std::nullopt);
    void setUpScrollingCapture();
    void setUpTextRecognition();
    // Log calls of the live capture layer that end quietly once this controller is gone.
    CaptureLogTarget captureLogTarget();
    // Hands it over once, to its own session only.
    std::shared_ptr<const FrozenScreenCapture> takeScreenBeforeMenu(const QUuid& sessionID);
    // What every new capture ends first: capture task, scrolling capture, overlays, picker.
    class SessionParticipants;
    // Starts a flow as the one capture task of session `id`.
    void startCaptureTask(QUuid id, std::function<QCoro::Task<>(std::stop_token)> body);
    // The end of a capture task: the error of a still-active session is handled, and only the
    // active session closes, reactivates the remembered application and clears the task.
    void endCaptureTask(QUuid id, std::exception_ptr failure, const std::optional<RunningApplication>& app);
    // From here the capture of `id` asks nothing more of the user: a newer capture leaves it
    // running to its end. Ended by the end of its task, or before it waits for the user again.
    void beginCaptureOutput(const QUuid& id, const QString& source);
    // True when the capture was in its output stage.
    bool endCaptureOutput(const QUuid& id);
    // Its session, or its scrolling session, is still the active one: only then does it change
    // the status line, dismiss overlays or ask the user anything.
    bool isCurrentCapture(const QUuid& id) const;
    // Throws TaskCancelledError unless the capture is current and its task still runs.
    void ensureCurrentCapture(const QUuid& id, const std::stop_token& stopToken) const;
    // A finished output becomes the recent capture (last result, pin image) unless a newer
    // capture's output already did.
    bool claimRecentCapture(const QUuid& id);
    // A failed output that no alert asks about: a notification with the reason. A superseded
    // capture's failure is also logged here, since no error handling follows for it.
    void reportFailedOutput(const std::exception_ptr& failure, bool current);

    static QCoro::Task<> runCaptureTask(QPointer<CaptureFlowController> self, QUuid id,
                                        std::optional<RunningApplication> app, CaptureAction action,
                                        std::shared_ptr<OwnWindowsLeftOut> hidden, std::stop_token stopToken);
    QCoro::Task<> runEditingRounds(std::shared_ptr<EditingContext> context, CaptureSessionCheck sessionCheck,
                                   std::stop_token stopToken);
    // The image of the editor's selection `rect` (window-system coordinates), which also becomes
    // the selected region: cut from the frozen screens, else captured live now (after the capture
    // delay when asked), leaving out `excluded`. None once this controller is gone.
    static QCoro::Task<std::optional<QImage>> imageOfEditorSelection(QPointer<CaptureFlowController> self,
                                                                     std::shared_ptr<EditingContext> context,
                                                                     Rect rect, QList<std::uint32_t> excluded,
                                                                     QString label, bool afterCaptureDelay,
                                                                     std::stop_token stopToken);
    // Reports a finalised capture; a superseded one (see isCurrentCapture) leaves the status line.
    void finalizeCaptureResult(const CaptureFinalizeOutput& output, const ExportPreferences& preferences,
                               const QString& sourceName, qsizetype annotationCount, const QUuid& sessionID,
                               const std::optional<Rect>& capturePlace);
    static QCoro::Task<> runSelectionRecognitionTask(QPointer<CaptureFlowController> self, QUuid id,
                                                     std::optional<RunningApplication> app,
                                                     std::shared_ptr<OwnWindowsLeftOut> hidden,
                                                     std::stop_token stopToken);
    static QCoro::Task<> runLatestCaptureRecognitionTask(QPointer<CaptureFlowController> self, QUuid id, QString file,
                                                         std::stop_token stopToken);

    const AppServices& services_;
    DebugLogStore& debugLogStore_;
    const AppSettingsStore& appSettingsStore_;
    AppSettings& appSettings_;
    ScreenCaptureKitService* screenCaptureService_;
    FrontmostApplicationRestorer* frontmostApplicationRestorer_;
    PermissionStatusController& permissionStatusController_;
    IdleMemoryRelease& idleMemoryRelease_;
    RecentCaptureState& recentCapture_;
    std::shared_ptr<CaptureExclusionRegistry> captureExclusions_;
    CaptureOutputPipeline& captureOutputPipeline_;
    const ColorHistoryModel& colorHistory_;
    const CaptureFolders& captureFolders_;
    const AppErrorPresenter& errorPresenter_;
    CompletionSound* completionSound_ = nullptr;
    std::unique_ptr<FrozenScreenCaptureService> frozenScreenCaptureService_;
    std::unique_ptr<ScreenCaptureWorkflowController> screenCaptureWorkflowController_;
    std::unique_ptr<CaptureFlowSteps> captureFlowSteps_;
    std::unique_ptr<ScreenshotOverlayController> overlayController_;
    std::unique_ptr<TextRecognitionWorkflowController> textRecognitionWorkflowController_;
    std::unique_ptr<TextRecognitionFlow> textRecognitionFlow_;
    CaptureIntegrations captureIntegrations_;
    CaptureTaskSession captureTaskSession_;
    std::shared_ptr<CaptureTask> captureTask_;
    QUuid captureTaskID_;  // the session of captureTask_
    quint64 recentCaptureOrder_ = 0;  // the output order of the recent capture
    QSet<QString> ownerCheckedFolders_;  // folders whose owner a saved notification looked at
    std::unique_ptr<ScrollingCaptureService> scrollingCaptureService_;
    std::unique_ptr<ScrollingCaptureProgressController> scrollingCaptureProgressController_;
    std::shared_ptr<CaptureTask> scrollingCaptureTask_;
    std::optional<QUuid> scrollingCaptureSessionID_;
    std::shared_ptr<ScrollingCaptureControl> scrollingCaptureControl_;
    // The screen frozen before the menu that started the capture of this session opened.
    std::optional<ScreenBeforeMenu> screenBeforeMenu_;
    // Held by the captures that run while the program's windows are hidden.
    std::weak_ptr<OwnWindowsLeftOut> ownWindowsLeftOut_;
};

} // namespace tavrinox
