// The scrolling capture as the user sees it: every other capture ends, the user picks a region
// on the frozen screen, the focus goes back to the application being scrolled, the progress
// panel shows while the loop runs, and the joined image goes to the same hand-off as every
// other capture. Only the newest scrolling session may touch the state.

#include "app/capture/flow/CaptureFlowController.h"

#include "app/capture/flow/CaptureEditor.h"
#include "app/capture/flow/CaptureFlowSessionParticipants.h"
#include "app/foundation/memory/IdleMemoryRelease.h"
#include "app/foundation/services/AppServices.h"
#include "app/output/CaptureOutputPipeline.h"
#include "app/permissions/PermissionStatusController.h"

#include "app/capture/CaptureLogMetadata.h"
#include "app/capture/CaptureTask.h"
#include "app/capture/FrontmostApplicationRestorer.h"
#include "app/capture/ScreenCaptureKitCaptureError.h"
#include "app/capture/ScreenCaptureKitService.h"
#include "app/capture/flow/CaptureFlowSteps.h"
#include "app/capture/scrolling/ScrollingCaptureProgressController.h"
#include "app/capture/scrolling/ScrollingCaptureService.h"
#include "app/capture/scrolling/ScrollingCaptureTexts.h"
#include "app/capture/scrolling/ScrollingFrameGrabber.h"
#include "app/capture/selection/ScreenshotOverlayController.h"
#include "app/foundation/concurrency/TaskCancellation.h"
#include "app/foundation/errors/AppErrorKinds.h"

namespace tavrinox {

namespace {

constexpr int kRestoreAttempts = 40;
constexpr std::chrono::nanoseconds kRestoreDelay{25'000'000};
// Longest wait for the progress panel to reach the screen before the first frame.
constexpr std::chrono::milliseconds kPanelShowLimit{2000};
// Longest wait for the region to show again what the selection overlay covered.
constexpr std::chrono::milliseconds kRepaintLimit{1000};

// Throws TaskCancelledError when the state is gone, the task stopped or a newer session began
// before the capture reached its output stage.
void ensureScrollingCaptureSessionActive(const QPointer<CaptureFlowController>& self, const QUuid& sessionID,
                                         const std::stop_token& stopToken)
{
    if (!self || stopToken.stop_requested()
        || (!self->isScrollingCaptureSessionActive(sessionID)
            && !self->captureTaskSession().isOutputRunning(sessionID))) {
        throw TaskCancelledError();
    }
}

} // namespace

void CaptureFlowController::setUpScrollingCapture()
{
    QPointer<CaptureFlowController> self(this);
    // The pause goes through the capture integrations so that tests can replace the clock.
    auto sleep = [self](std::chrono::nanoseconds duration, std::stop_token stopToken) -> QCoro::Task<> {
        if (!self) {
            throw TaskCancelledError();
        }
        return self->captureIntegrations_.sleep ? self->captureIntegrations_.sleep(duration, stopToken)
                                                : cancellableSleep(duration, stopToken);
    };
    scrollingCaptureService_ = std::make_unique<ScrollingCaptureService>(
        ScrollingCaptureConfiguration{}, makeScrollingFrameGrabber(*screenCaptureService_), std::move(sleep));
    scrollingCaptureProgressController_ = std::make_unique<ScrollingCaptureProgressController>(
        *services_.hotkeyRegistrar, services_.floatingWindowHints, captureExclusions_);
    // The panel shows for the active scrolling session only: a new session dismisses it first.
    connect(scrollingCaptureProgressController_.get(), &ScrollingCaptureProgressController::cancelRequested, this,
            [this] {
                if (scrollingCaptureSessionID_) {
                    cancelScrollingCapture(*scrollingCaptureSessionID_);
                }
            });
    connect(scrollingCaptureProgressController_.get(), &ScrollingCaptureProgressController::finishRequested, this,
            [this] {
                if (scrollingCaptureSessionID_) {
                    requestScrollingCaptureFinish(*scrollingCaptureSessionID_);
                }
            });
}

void CaptureFlowController::startScrollingCapture(std::shared_ptr<const FrozenScreenCapture> screenBeforeMenu,
                                                  CaptureOrigin origin)
{
    std::shared_ptr<OwnWindowsLeftOut> hidden = leaveOutOwnWindows(origin);
    // Ends every other capture; the region flows can no longer act.
    SessionParticipants participants(*this, true);
    tavrinox::beginCaptureSession(captureTaskSession_, participants);
    captureTaskSession_.activeID.reset();

    setLastStatus(strings().text(AppStringKey::scrolling));
    log(DebugLogLevel::info, QStringLiteral("Capture requested"), {{QStringLiteral("action"), QStringLiteral("scrolling")}});
    std::optional<RunningApplication> app;
    if (frontmostApplicationRestorer_) {
        app = frontmostApplicationRestorer_->rememberFrontmostApplication();
    }

    const QUuid id = QUuid::createUuid();
    screenBeforeMenu_.reset();
    if (screenBeforeMenu) {
        screenBeforeMenu_ = ScreenBeforeMenu{id, std::move(screenBeforeMenu)};
    }
    auto control = std::make_shared<ScrollingCaptureControl>();
    scrollingCaptureSessionID_ = id;
    scrollingCaptureControl_ = control;
    QPointer<CaptureFlowController> self(this);
    std::shared_ptr<CaptureTask> task = CaptureTask::start([self, id, app, control, hidden](std::stop_token stopToken) {
        return runScrollingCaptureFlow(self, id, app, control, hidden, stopToken);
    });
    if (isScrollingCaptureSessionActive(id) && !task->isFinished()) {
        scrollingCaptureTask_ = std::move(task);
    } else if (!isScrollingCaptureSessionActive(id)) {
        task->cancel();
    }
}

QCoro::Task<> CaptureFlowController::runScrollingCaptureFlow(QPointer<CaptureFlowController> self, QUuid sessionID,
                                                std::optional<RunningApplication> previousApplication,
                                                std::shared_ptr<ScrollingCaptureControl> control,
                                                std::shared_ptr<OwnWindowsLeftOut> hidden, std::stop_token stopToken)
{
    if (!self) {
        co_return;
    }
    std::exception_ptr failure;
    try {
        QCoro::Task<> uncovering = waitForOwnWindowsUncovered(self, hidden, stopToken);
        co_await uncovering;
        ensureScrollingCaptureSessionActive(self, sessionID, stopToken);
        self->permissionStatusController_.probeScreenCapturePermission(QStringLiteral("scrolling"));
        if (!self->captureFlowSteps_ || !self->overlayController_ || !self->scrollingCaptureService_) {
            throw ScreenCaptureKitCaptureError::captureFailed(QStringLiteral("No screen-capture service is available."));
        }
        QCoro::Task<FrozenScreenCapture> freezing = self->captureFlowSteps_->captureFrozenScreen(
            QStringLiteral("scrolling-selection"), self->takeScreenBeforeMenu(sessionID));
        const FrozenScreenCapture frozen = co_await freezing;
        ensureScrollingCaptureSessionActive(self, sessionID, stopToken);
        QCoro::Task<RegionSelection> picking = self->overlayController_->selectRegion(self->strings(), frozen);
        const RegionSelection selection = co_await picking;
        ensureScrollingCaptureSessionActive(self, sessionID, stopToken);

        const Rect captureRect = selection.captureRect;
        emit self->regionSelected(captureRect);
        self->log(DebugLogLevel::info, QStringLiteral("Scrolling region selected"), rectLogMetadata(captureRect));
        self->overlayController_->dismissIfIdle();

        if (self->frontmostApplicationRestorer_) {
            QCoro::Task<bool> restoring = self->frontmostApplicationRestorer_->restore(
                previousApplication, kRestoreAttempts, kRestoreDelay, stopToken);
            co_await restoring;
            ensureScrollingCaptureSessionActive(self, sessionID, stopToken);
        }

        // The first frame is the region as the user picked it, not the overlay's last image of it.
        try {
            QCoro::Task<> repainting = awaitRegionShowing(makeScrollingFrameGrabber(*self->screenCaptureService_),
                                                          captureRect, frozen.imageOfRect(captureRect), kRepaintLimit,
                                                          stopToken);
            co_await repainting;
        } catch (const FrozenScreenCaptureError&) {
            // The region lies on no frozen display: nothing to wait for.
        }
        ensureScrollingCaptureSessionActive(self, sessionID, stopToken);

        self->setLastStatus(scrollingWhileScrollingStatus(self->strings().language));
        ScrollingCaptureProgressController& panel = *self->scrollingCaptureProgressController_;
        panel.show(self->strings(), captureRect);
        // The panel is left out of every frame once the capture layer lists it: the first
        // frame waits for it to reach the screen.
        QCoro::Task<> showing = panel.whenShown(kPanelShowLimit);
        co_await showing;
        ensureScrollingCaptureSessionActive(self, sessionID, stopToken);
        QList<std::uint32_t> excluded;
        if (const std::uint32_t panelWindow = panel.windowNumber()) {
            excluded.append(panelWindow);
        }
        auto progress = [self, sessionID](int frameCount, int outputHeight, int maximum,
                                          ScrollingCaptureProgressPhase phase) {
            if (self) {
                self->reportScrollingCaptureProgress(frameCount, outputHeight, maximum, phase, sessionID);
            }
        };
        QCoro::Task<ScrollingCaptureResult> capturing =
            self->scrollingCaptureService_->capture(captureRect, excluded, control, progress, stopToken);
        const ScrollingCaptureResult result = co_await capturing;

        if (self && self->isScrollingCaptureSessionActive(sessionID)) {
            // The pages are taken: a newer capture no longer stops this one.
            self->beginCaptureOutput(sessionID, QStringLiteral("scrolling"));
            self->scrollingCaptureProgressController_->dismiss();
            LogMetadata metadata = imageSizeLogMetadata(result.image);
            metadata.insert(QStringLiteral("frameCount"), QString::number(result.frameCount));
            metadata.insert(QStringLiteral("stopReason"), stopReasonName(result.stopReason));
            self->log(DebugLogLevel::info, QStringLiteral("Scrolling capture succeeded"), metadata);
            // A capture that ended before the user finished says why where the user looks once
            // its image shows (the editor, or the outputs): the status line is in the main window.
            std::function<void()> tellStop;
            if (const std::optional<QString> message = self->scrollingCaptureStopMessage(result.stopReason)) {
                self->setLastStatus(*message);
                auto told = std::make_shared<bool>(false);  // the editor may show again after a failed output
                tellStop = [self, message = *message, told] {
                    if (self && !*told) {
                        *told = true;
                        self->deliverNotification(scrollingEndedEarlyTitle(self->strings().language), message);
                    }
                };
            }
            const Rect windowSystemRect =
                flippedInDesktop(captureRect, desktopUnionFrame(currentWindowSystemScreens()));
            const Rect placement = placementFrame(result.image, windowSystemRect);
            CaptureSessionCheck sessionCheck = [self, sessionID, stopToken] {
                ensureScrollingCaptureSessionActive(self, sessionID, stopToken);
            };
            QCoro::Task<> handOff = self->handOffCapturedImage(result.image, QStringLiteral("scrolling"), placement, 0,
                                                               true, frozen, tellStop, sessionID, sessionCheck,
                                                               stopToken);
            co_await handOff;
            if (result.stopReason == ScrollingCaptureStopReason::ambiguousShift && self
                && self->isScrollingCaptureSessionActive(sessionID)) {
                // The outputs' own status would hide that the image ends before where the user
                // scrolled to.
                self->setLastStatus(*self->scrollingCaptureStopMessage(result.stopReason));
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    const bool current = self->isScrollingCaptureSessionActive(sessionID);
    const bool outputFailed = self->endCaptureOutput(sessionID) && failure && !isUserCancellation(failure);
    if (outputFailed) {
        self->reportFailedOutput(failure, current);
    }
    if (failure && current) {
        if (isTaskCancellation(failure)) {
            self->setLastStatus(scrollingStoppedStatus(self->strings().language));
            self->log(DebugLogLevel::info, QStringLiteral("Scrolling capture cancelled"));
        } else {
            if (self->overlayController_) {
                self->overlayController_->dismissIfIdle();
            }
            self->handleError(failure);
        }
    }
    self->finishScrollingCapture(sessionID, previousApplication);
    hidden.reset();  // the windows show again once the last capture holding them is done
}

void CaptureFlowController::finishScrollingCapture(QUuid sessionID, const std::optional<RunningApplication>& previousApplication)
{
    idleMemoryRelease_.schedule();
    if (!isScrollingCaptureSessionActive(sessionID)) {
        return;
    }
    if (scrollingCaptureProgressController_) {
        scrollingCaptureProgressController_->dismiss();
    }
    ApplicationWorkspace* workspace = services_.applicationWorkspace.get();
    if (previousApplication && workspace && !workspace->isTerminated(*previousApplication)) {
        workspace->activate(*previousApplication);
    }
    scrollingCaptureTask_.reset();
    scrollingCaptureSessionID_.reset();
    scrollingCaptureControl_.reset();
}

void CaptureFlowController::requestScrollingCaptureFinish(QUuid sessionID)
{
    if (!isScrollingCaptureSessionActive(sessionID)) {
        return;
    }
    if (scrollingCaptureControl_) {
        scrollingCaptureControl_->isFinishRequested = true;
    }
    setLastStatus(scrollingFinishingStatus(strings().language));
}

void CaptureFlowController::cancelScrollingCapture(QUuid sessionID)
{
    if (!isScrollingCaptureSessionActive(sessionID)) {
        return;
    }
    if (scrollingCaptureTask_) {
        scrollingCaptureTask_->cancel();
    }
    setLastStatus(scrollingStoppingStatus(strings().language));
}

void CaptureFlowController::reportScrollingCaptureProgress(int frameCount, int outputHeight, int maximumOutputHeight,
                                              ScrollingCaptureProgressPhase phase, QUuid sessionID)
{
    if (isScrollingCaptureSessionActive(sessionID) && scrollingCaptureProgressController_) {
        scrollingCaptureProgressController_->update(frameCount, outputHeight, maximumOutputHeight, phase);
    }
}

std::optional<QString> CaptureFlowController::scrollingCaptureStopMessage(ScrollingCaptureStopReason reason) const
{
    return scrollingStopMessage(reason, strings().language);
}

} // namespace tavrinox
