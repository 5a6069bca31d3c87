// One capture at a time: starting a capture ends whatever ran before and still waits for the
// user, the capture task carries the flow from the permission probe to its end, and only the
// still-active session may change the status line.

#include "app/capture/flow/CaptureFlowController.h"

#include <QCoreApplication>
#include <QThreadPool>

#include "app/capture/CaptureTask.h"
#include "app/capture/FrontmostApplicationRestorer.h"
#include "app/capture/FrozenScreenCaptureService.h"
#include "app/capture/RecentCaptureState.h"
#include "app/capture/ScreenCaptureKitService.h"
#include "app/capture/ScreenCaptureWorkflowController.h"
#include "app/capture/flow/CaptureEditor.h"
#include "app/capture/flow/CaptureFailureLog.h"
#include "app/capture/flow/CaptureFlowResume.h"
#include "app/capture/flow/CaptureFlowSessionParticipants.h"
#include "app/capture/flow/CaptureFlowSteps.h"
#include "app/capture/flow/CaptureSessionStart.h"
#include "app/capture/scrolling/ScrollingCaptureProgressController.h"
#include "app/capture/scrolling/ScrollingCaptureService.h"
#include "app/capture/selection/ScreenshotOverlayController.h"
#include "app/foundation/DebugLogStore.h"
#include "app/foundation/concurrency/TaskCancellation.h"
#include "app/foundation/errors/AppErrorKinds.h"
#include "app/foundation/memory/IdleMemoryRelease.h"
#include "app/foundation/services/AppServices.h"
#include "app/ocr/TextRecognitionFlow.h"
#include "app/ocr/TextRecognitionWorkflowController.h"
#include "app/output/CaptureOutputPipeline.h"
#include "app/output/ExportPreferences.h"
#include "app/output/flows/CompletionSound.h"
#include "app/permissions/PermissionStatusController.h"
#include "app/settings/AppSettings.h"

namespace tavrinox {

// Without a capture service, construction stops after the completion sound and text recognition.
// The overlay controller, the flow steps and the other capture helpers then stay null, which is
// why later methods test these pointers before using them.
CaptureFlowController::CaptureFlowController(const AppServices& services, DebugLogStore& log,
                                             const AppSettingsStore& settingsStore, AppSettings& settings,
                                             ScreenCaptureKitService* screenCapture,
                                             FrontmostApplicationRestorer* frontmost,
                                             PermissionStatusController& permissions,
                                             IdleMemoryRelease& idleMemoryRelease, RecentCaptureState& recentCapture,
                                             std::shared_ptr<CaptureExclusionRegistry> captureExclusions,
                                             CaptureOutputPipeline& pipeline, const ColorHistoryModel& colorHistory,
                                             const CaptureFolders& captureFolders,
                                             const AppErrorPresenter& errorPresenter, QObject* parent)
    : QObject(parent),
      services_(services),
      debugLogStore_(log),
      appSettingsStore_(settingsStore),
      appSettings_(settings),
      screenCaptureService_(screenCapture),
      frontmostApplicationRestorer_(frontmost),
      permissionStatusController_(permissions),
      idleMemoryRelease_(idleMemoryRelease),
      recentCapture_(recentCapture),
      captureExclusions_(std::move(captureExclusions)),
      captureOutputPipeline_(pipeline),
      colorHistory_(colorHistory),
      captureFolders_(captureFolders),
      errorPresenter_(errorPresenter)
{
    completionSound_ = new CompletionSound(this);
    setUpTextRecognition();
    if (!screenCaptureService_) {
        return;
    }
    // Holds a reference to the settings, so the cursor choice is looked up at each call and not
    // fixed at construction.
    const auto includeCursor = [&settings = appSettings_] { return settings.includeCursor(); };
    frozenScreenCaptureService_ =
        std::make_unique<FrozenScreenCaptureService>(*screenCaptureService_, includeCursor, captureExclusions_);
    screenCaptureWorkflowController_ =
        std::make_unique<ScreenCaptureWorkflowController>(*screenCaptureService_, appSettings_);
    // Dereferences the hotkey registrar, so one must be present whenever a capture service is.
    overlayController_ =
        std::make_unique<ScreenshotOverlayController>(services_.screenCaptureProvider, *services_.hotkeyRegistrar);
    // Registered after the overlay controller is made, because the callback uses it without a null
    // test.
    idleMemoryRelease_.addRelease([this] { overlayController_->releaseIdleMemory(); });

    CaptureFlowSteps::Hooks hooks;
    // The integration is looked up at each sleep, so one installed later through
    // setCaptureIntegrations() still takes effect. Until then the plain cancellable sleep is used.
    hooks.sleep = [this](std::chrono::nanoseconds duration, std::stop_token stopToken) {
        return captureIntegrations_.sleep ? captureIntegrations_.sleep(duration, stopToken)
                                          : cancellableSleep(duration, stopToken);
    };
    // Must come after the frozen-screen service, which is dereferenced here.
    captureFlowSteps_ = std::make_unique<CaptureFlowSteps>(appSettingsStore_, appSettings_, debugLogStore_,
                                                           *frozenScreenCaptureService_, std::move(hooks));
    connect(captureFlowSteps_.get(), &CaptureFlowSteps::statusChanged, this, &CaptureFlowController::statusChanged);
    connect(captureFlowSteps_.get(), &CaptureFlowSteps::pinnedCaptureExclusionRequested, this, [this](bool excluded) {
        if (captureIntegrations_.setPinnedCaptureExclusion) {
            captureIntegrations_.setPinnedCaptureExclusion(excluded);
        }
    });
    setUpScrollingCapture();
}

// Runs before the members are destroyed, so the cancellation still finds the tasks and the overlay
// controller alive.
CaptureFlowController::~CaptureFlowController()
{
    endFlows();
}

AppStrings CaptureFlowController::strings() const { return AppStrings{appSettings_.language()}; }

ScreenshotStyle CaptureFlowController::screenshotStyle() const { return appSettings_.screenshotStyle(); }

void CaptureFlowController::logCaptureFailure(const std::exception_ptr& failure, const QString& context)
{
    // The qualified name reaches the free function; unqualified, the call would find this member
    // instead. The grant is read now, so the entry shows the state at the time of logging, not at
    // the start of the capture.
    tavrinox::logCaptureFailure(debugLogStore_, failure, context,
                                permissionStatusController_.permissionSnapshot().screenCaptureGranted);
}

void CaptureFlowController::log(DebugLogLevel level, const QString& message, const LogMetadata& metadata)
{
    debugLogStore_.log(level, message, metadata);
}

void CaptureFlowController::deliverNotification(const QString& title, const QString& body,
                                                const std::optional<QString>& revealFile)
{
    permissionStatusController_.deliverNotification(title, body, revealFile);
}

void CaptureFlowController::endFlows()
{
    // A suspended flow resumes into a stopped task and ends without touching this object.
    if (captureTask_) {
        captureTask_->cancel();
    }
    // Scrolling captures run in a task of their own, which cancelling captureTask_ does not reach.
    if (scrollingCaptureTask_) {
        scrollingCaptureTask_->cancel();
    }
    if (overlayController_) {
        overlayController_->cancelActiveSession();
    }
}

void CaptureFlowController::setCaptureIntegrations(CaptureIntegrations integrations)
{
    captureIntegrations_ = std::move(integrations);
}

bool CaptureFlowController::isCaptureRunning() const
{
    // Stays false while a new flow runs up to its first suspension, because startCaptureTask()
    // stores the task after that stretch.
    return captureTask_ && !captureTask_->isFinished();
}

// Scrolling has its own start and leaves before the "Capture requested" entry is written. A value
// that matches none of the three names falls back to a region capture.
void CaptureFlowController::performDefaultCaptureMethod()
{
    const QString method = appSettings_.defaultCaptureMethod();
    if (method == QLatin1String("scrolling")) {
        startScrollingCapture();
        return;
    }
    CaptureAction action = CaptureAction::region;
    if (method == QLatin1String("window")) {
        action = CaptureAction::window;
    } else if (method == QLatin1String("fullDisplay")) {
        action = CaptureAction::fullDisplay;
    }
    log(DebugLogLevel::info, QStringLiteral("Capture requested"), {{QStringLiteral("action"), rawValue(action)}});
    startCapture(action);
}

// Returns null when there is no capture service or nothing was frozen. Otherwise the freeze is
// wrapped in a second shared pointer, whose deleter runs when the last copy goes, whether a
// capture used the freeze or the menu was just closed.
std::shared_ptr<const FrozenScreenCapture> CaptureFlowController::freezeScreenBeforeMenu()
{
    std::shared_ptr<const FrozenScreenCapture> frozen =
        captureFlowSteps_ ? captureFlowSteps_->freezeBeforeMenu() : nullptr;
    if (!frozen) {
        return nullptr;
    }
    // A menu closed without a capture drops its freeze: its memory goes back once idle, as a
    // capture's does.
    const FrozenScreenCapture* capture = frozen.get();
    // The last copy may be dropped after this controller is gone, so the deleter must not hold a
    // plain pointer to it.
    const QPointer<CaptureFlowController> self(this);
    return std::shared_ptr<const FrozenScreenCapture>(capture, [frozen = std::move(frozen), self](const FrozenScreenCapture*) mutable {
        // Given up before the release is scheduled, so the wrapper itself no longer keeps the
        // image alive when the idle release runs.
        frozen.reset();
        // The last holder may let go on another thread. Going through the application object moves
        // the test of self and the schedule call to the GUI thread.
        QMetaObject::invokeMethod(qApp, [self] {
            if (self) {
                self->idleMemoryRelease_.schedule();
            }
        });
    });
}

// Shares one hold on the hidden windows between overlapping captures. The member is a weak
// reference, so the captures themselves keep the windows hidden. A capture from elsewhere joins a
// hold that exists but does not create one: if capture A came from an own window and B starts from
// a hotkey before A ends, B holds the windows too.
std::shared_ptr<OwnWindowsLeftOut> CaptureFlowController::leaveOutOwnWindows(CaptureOrigin origin)
{
    std::shared_ptr<OwnWindowsLeftOut> hidden = ownWindowsLeftOut_.lock();
    if (!hidden && origin == CaptureOrigin::ownWindow) {
        hidden = std::make_shared<OwnWindowsLeftOut>(services_.screenCaptureProvider.get());
        ownWindowsLeftOut_ = hidden;
    }
    return hidden;
}

// Takes the controller as a weak pointer because it may be destroyed during the wait. With no hold
// there is nothing to wait for, and no entry is logged.
QCoro::Task<> CaptureFlowController::waitForOwnWindowsUncovered(QPointer<CaptureFlowController> self,
                                                                std::shared_ptr<OwnWindowsLeftOut> hidden,
                                                                std::stop_token stopToken)
{
    if (!hidden) {
        co_return;
    }
    QCoro::Task<OwnWindowsLeftOut::Uncovering> waiting = hidden->waitUntilUncovered(stopToken);
    const OwnWindowsLeftOut::Uncovering uncovering = co_await waiting;
    if (!self) {
        co_return;
    }
    self->log(DebugLogLevel::info, QStringLiteral("Own windows left out"),
        {{QStringLiteral("windows"), QString::number(uncovering.windows)},
         {QStringLiteral("waitedMs"), QString::number(uncovering.waited.count())},
         {QStringLiteral("repainted"), uncovering.repainted ? QStringLiteral("true") : QStringLiteral("false")}});
}

// Hands the frozen screen over once: the exchange empties the field, so a second call gets null. A
// request from another session also gets null and leaves the stored freeze where it is.
std::shared_ptr<const FrozenScreenCapture> CaptureFlowController::takeScreenBeforeMenu(const QUuid& sessionID)
{
    if (!screenBeforeMenu_ || screenBeforeMenu_->sessionID != sessionID) {
        return nullptr;
    }
    return std::exchange(screenBeforeMenu_, std::nullopt)->capture;
}

void CaptureFlowController::startCapture(CaptureAction action, std::shared_ptr<const FrozenScreenCapture> screenBeforeMenu,
                                         CaptureOrigin origin)
{
    // Taken before beginCaptureSession() ends the previous capture. In the other order that
    // capture could drop the last hold, and the windows would show again between the two.
    std::shared_ptr<OwnWindowsLeftOut> hidden = leaveOutOwnWindows(origin);
    setLastStatus(title(action, strings()));
    std::optional<RunningApplication> app;
    if (frontmostApplicationRestorer_) {
        // Remembered before the new session begins; endCaptureTask() brings this application back
        // to the front.
        app = frontmostApplicationRestorer_->rememberFrontmostApplication();
    }
    const QUuid id = beginCaptureSession();
    // Drops a freeze that an earlier capture left untaken, then ties the new one to this session's
    // id so that takeScreenBeforeMenu() gives it to no other session.
    screenBeforeMenu_.reset();
    if (screenBeforeMenu) {
        screenBeforeMenu_ = ScreenBeforeMenu{id, std::move(screenBeforeMenu)};
    }
    QPointer<CaptureFlowController> self(this);
    // The lambda is not a coroutine itself. It passes its captures by value to runCaptureTask(),
    // whose frame keeps its own copies across suspensions and does not depend on the lambda or on
    // this object staying alive.
    startCaptureTask(id, [self, id, app, action, hidden](std::stop_token stopToken) {
        return runCaptureTask(self, id, app, action, hidden, stopToken);
    });
}

// The body runs up to its first suspension inside CaptureTask::start(), so on return the flow may
// already be finished or replaced. The task is stored only if its session is still active and it
// has not finished; otherwise captureTask_ would be overwritten with a stale task.
void CaptureFlowController::startCaptureTask(QUuid id, std::function<QCoro::Task<>(std::stop_token)> body)
{
    std::shared_ptr<CaptureTask> task = CaptureTask::start(std::move(body));
    if (!captureTaskSession_.isActiveCaptureSession(id)) {
        // Replaced before its first suspension (a capture started from inside this one's start);
        // one already in its output stage runs on.
        if (!captureTaskSession_.isOutputRunning(id)) {
            task->cancel();
        }
        return;
    }
    // A flow that ended before its first suspension has already cleared the field.
    if (!task->isFinished()) {
        captureTask_ = std::move(task);
        captureTaskID_ = id;
    }
}

QUuid CaptureFlowController::beginCaptureSession()
{
    SessionParticipants participants(*this);
    // Qualified to call the free function and not this method again. The participants object lives
    // on the stack for this one call.
    return tavrinox::beginCaptureSession(captureTaskSession_, participants);
}

// Makes a check that a flow can run after each suspension. Once the controller is gone it passes a
// null session instead of touching freed memory.
CaptureSessionCheck CaptureFlowController::captureSessionCheck(QUuid sessionID, std::stop_token stopToken)
{
    QPointer<CaptureFlowController> self(this);
    return [self, sessionID, stopToken] {
        ensureCaptureMayContinue(self ? &self->captureTaskSession_ : nullptr, stopToken, sessionID);
    };
}

// Carries one capture from start to end. It works through a weak pointer because the controller
// may be destroyed at any suspension. Whatever the flow throws is caught and given to
// endCaptureTask(), so success, failure and cancellation share the same ending as long as the
// controller exists.
QCoro::Task<> CaptureFlowController::runCaptureTask(QPointer<CaptureFlowController> self, QUuid id, std::optional<RunningApplication> app,
                                       CaptureAction action, std::shared_ptr<OwnWindowsLeftOut> hidden,
                                       std::stop_token stopToken)
{
    if (!self) {
        co_return;
    }
    std::exception_ptr failure;
    try {
        checkCancellation(stopToken);
        QCoro::Task<> uncovering = waitForOwnWindowsUncovered(self, hidden, stopToken);
        co_await uncovering;
        // Must stand between the wait and the first use of self: during the wait the controller
        // may have gone or a newer capture may have taken over.
        ensureFlowResumable(self, stopToken, id);
        switch (action) {
        case CaptureAction::region: {
            // Probed before the flow starts, with the action's name as the context; the window and
            // full-display branches do the same.
            self->permissionStatusController_.probeScreenCapturePermission(QStringLiteral("region"));
            QCoro::Task<> flow = self->runRegionCaptureFlow(id, stopToken);
            co_await flow;
            break;
        }
        case CaptureAction::window: {
            self->permissionStatusController_.probeScreenCapturePermission(QStringLiteral("window"));
            QCoro::Task<> flow = self->runWindowCaptureFlow(id, stopToken);
            co_await flow;
            break;
        }
        case CaptureAction::fullDisplay: {
            self->permissionStatusController_.probeScreenCapturePermission(QStringLiteral("fullDisplay"));
            QCoro::Task<> flow = self->runFullDisplayCaptureFlow(id, stopToken);
            co_await flow;
            break;
        }
        // Other actions have no flow here. They are announced by signal, and the task then ends
        // without a failure.
        default:
            emit self->captureActionRequested(action);
            break;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // Tested again because the flow suspended. If the controller is gone there is no state to
    // tidy, and the frame drops its hold on the windows by itself.
    if (!self) {
        co_return;
    }
    self->endCaptureTask(id, failure, app);
    hidden.reset();  // the windows show again once the last capture holding them is done
}

void CaptureFlowController::warmUpCapture()
{
    // The panels are prepared on the calling thread, before the provider test, so they are made
    // ready even when there is no provider to warm up.
    if (overlayController_) {
        overlayController_->preparePanels();
    }
    const std::shared_ptr<ScreenCaptureProvider> provider = services_.screenCaptureProvider;
    if (!provider) {
        return;
    }
    // A few pixels through the whole grab path (connection, extensions, window list, shared
    // memory, conversion) on the thread the freezes run on; the buffer goes back with the next
    // idle release, so nothing screen-sized is kept.
    const QPointer<CaptureFlowController> self(this);
    // The job holds the provider by shared pointer and may therefore outlive the controller. It
    // merely carries self along; the pointer is tested later, on the GUI thread.
    QThreadPool::globalInstance()->start([provider, self] {
        try {
            (void)provider->shareableContent();
            (void)provider->captureImageInRect(Rect(0, 0, 16, 16));
        } catch (const std::exception&) {
            // The first real capture reports what is wrong.
        }
        // Reached after a failed grab too, since the exception was swallowed above.
        QMetaObject::invokeMethod(qApp, [self] {
            if (self) {
                self->idleMemoryRelease_.schedule();
            }
        });
    });
}

void CaptureFlowController::dismissIdleSelectionOverlay()
{
    if (overlayController_) {
        overlayController_->dismissIfIdle();
    }
}

// Ends a capture that may or may not still be the active one. Failures are reported first, then
// the session is finished, and only if that succeeds are the previous application and the task
// field dealt with.
void CaptureFlowController::endCaptureTask(QUuid id, std::exception_ptr failure, const std::optional<RunningApplication>& app)
{
    // Read before anything below can change it: finishing the session would make the answer
    // useless for the reports.
    const bool current = captureTaskSession_.isActiveCaptureSession(id);
    idleMemoryRelease_.schedule();
    // endCaptureOutput() must stay first in this chain, because it has to run on success as well;
    // behind the failure test it would be skipped. With output running and no failure the result
    // is false; with output running and a failure that is not the user's cancellation it is true.
    const bool outputFailed = endCaptureOutput(id) && failure && !isUserCancellation(failure);
    // A capture that has been replaced fails silently here, so it cannot disturb the newer
    // capture's overlay or messages.
    if (failure && current) {
        dismissIdleSelectionOverlay();
        handleError(failure);
    }
    // Also reached for a replaced capture whose output failed. When the session is still current
    // both reports run, and the second argument tells the callee so.
    if (outputFailed) {
        reportFailedOutput(failure, current);
    }
    // On refusal the previous application is not activated either, which would take the focus away
    // from the newer capture.
    if (!captureTaskSession_.finishCaptureSession(id)) {
        return;  // a newer capture owns the state
    }
    ApplicationWorkspace* workspace = services_.applicationWorkspace.get();
    // An application that quit during the capture is left alone, as is the case where none was
    // remembered.
    if (app && workspace && !workspace->isTerminated(*app)) {
        workspace->activate(*app);
    }
    // Reached only once this session was finished successfully, so the task of a newer capture is
    // not dropped here.
    captureTask_.reset();
}

// Makes a log target that may outlive this object: the owner is weak, and both callbacks test a
// weak pointer of their own before they log. A capture that completes late then goes unlogged.
CaptureLogTarget CaptureFlowController::captureLogTarget()
{
    QPointer<CaptureFlowController> self(this);
    return CaptureLogTarget{QPointer<QObject>(this),
                            [self](DebugLogLevel level, const QString& message, const LogMetadata& metadata) {
                                if (self) {
                                    self->log(level, message, metadata);
                                }
                            },
                            [self](std::exception_ptr error, const QString& context) {
                                if (self) {
                                    self->logCaptureFailure(error, context);
                                }
                            }};
}

} // namespace tavrinox
