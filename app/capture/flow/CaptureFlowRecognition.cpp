// Text recognition in the application's hands: a dragged region or the latest saved capture onto
// the clipboard, each as the one capture task, and the editor's text panel.

#include "app/capture/flow/CaptureFlowController.h"

#include "app/foundation/memory/IdleMemoryRelease.h"
#include "app/foundation/services/AppServices.h"
#include "app/output/CaptureOutputPipeline.h"
#include "app/permissions/PermissionStatusController.h"

#include "app/capture/RecentCaptureState.h"
#include "app/capture/CaptureLogMetadata.h"
#include "app/capture/CaptureTask.h"
#include "app/capture/FrontmostApplicationRestorer.h"
#include "app/capture/ScreenCaptureKitCaptureError.h"
#include "app/capture/ScreenCaptureWorkflowController.h"
#include "app/capture/flow/CaptureEditingContext.h"
#include "app/capture/flow/CaptureEditor.h"
#include "app/capture/flow/CaptureFlowResume.h"
#include "app/capture/flow/CaptureFlowSteps.h"
#include "app/capture/selection/ScreenshotOverlayController.h"
#include "app/ocr/TextRecognitionError.h"
#include "app/ocr/TextRecognitionFlow.h"
#include "app/ocr/TextRecognitionTexts.h"
#include "app/ocr/TextRecognitionWorkflowController.h"
#include "app/output/ExportPreferences.h"
#include "app/settings/AppSettings.h"

#include <QStringList>
#include <QUrl>

namespace tavrinox {

// Runs text recognition from three sources: a newly dragged region, the file of the latest result,
// and an area chosen in the open editor. The first two open a capture session, pass its id to a
// coroutine started through startCaptureTask, and catch failures there so that the session is
// closed in one place. The editor path opens no session; it returns the text and lets exceptions
// reach its caller. All three give the recognition flow a callback that tells whether the request
// is still current. This setup has to run before them, because they dereference the flow without a
// null check.
void CaptureFlowController::setUpTextRecognition()
{
    // Nothing heavy happens here: the engines load on the first request.
    textRecognitionWorkflowController_ = makeTextRecognitionWorkflowController(
        services_.textRecognizer, [&settings = appSettings_] { return settings.textRecognitionEngine(); });
    // Built second, because it takes the controller created just above.
    textRecognitionFlow_ = std::make_unique<TextRecognitionFlow>(*textRecognitionWorkflowController_, appSettings_,
                                                                  &debugLogStore_, *services_.pasteboard);
    connect(textRecognitionFlow_.get(), &TextRecognitionFlow::statusChanged, this,
            &CaptureFlowController::statusChanged);
    // A copied text is announced by both a notification and a sound. Passing this as the context
    // object ends the connection when the controller is destroyed, so the lambda can't run on a
    // dead object.
    connect(textRecognitionFlow_.get(), &TextRecognitionFlow::textCopied, this,
            [this](const QString& title, const QString& body) {
                deliverNotification(title, body);
                playCompletionSound();
            });
}

// Prepares everything that must happen before the first wait, then leaves the rest to
// runSelectionRecognitionTask. The order matters: own windows are left out and the frontmost
// application is noted before the session and its task start.
void CaptureFlowController::recognizeSelection(CaptureOrigin origin)
{
    // Shared ownership lets the task keep this state alive after this method has returned.
    std::shared_ptr<OwnWindowsLeftOut> hidden = leaveOutOwnWindows(origin);
    log(DebugLogLevel::info, QStringLiteral("Selection OCR requested"));
    setLastStatus(textRecognitionText(TextRecognitionText::selectionWaitingForDrag, strings().language));
    // The recogniser loads while the user drags, so that the first recognition does not wait.
    if (textRecognitionWorkflowController_) {
        textRecognitionWorkflowController_->prepare();
    }
    // Stays empty when there is no restorer; the task passes it on to endCaptureTask either way.
    std::optional<RunningApplication> app;
    if (frontmostApplicationRestorer_) {
        app = frontmostApplicationRestorer_->rememberFrontmostApplication();
    }
    const QUuid id = beginCaptureSession();
    QPointer<CaptureFlowController> self(this);
    // The lambda is not a coroutine itself. It passes its captures as by-value parameters, which
    // are copied into the coroutine frame and so outlive the lambda.
    startCaptureTask(id, [self, id, app, hidden](std::stop_token stopToken) {
        return runSelectionRecognitionTask(self, id, app, hidden, stopToken);
    });
}

// Waits for the windows, freezes the screen, lets the user drag, crops and recognises. The
// controller may be destroyed during any wait, so it is reached through a QPointer instead of
// this, and checked again after each one.
QCoro::Task<> CaptureFlowController::runSelectionRecognitionTask(QPointer<CaptureFlowController> self, QUuid id,
                                                    std::optional<RunningApplication> app,
                                                    std::shared_ptr<OwnWindowsLeftOut> hidden,
                                                    std::stop_token stopToken)
{
    if (!self) {
        co_return;
    }
    // The failure is stored and dealt with after the try block, so success, error and cancellation
    // all leave through the same endCaptureTask call. It stays null on success.
    std::exception_ptr failure;
    try {
        checkCancellation(stopToken);
        QCoro::Task<> uncovering = waitForOwnWindowsUncovered(self, hidden, stopToken);
        co_await uncovering;
        // Repeated after each wait in this block that is followed by more use of self: by then the
        // session may have been replaced, the task stopped or the controller destroyed.
        ensureFlowResumable(self, stopToken, id);
        self->permissionStatusController_.probeScreenCapturePermission(QStringLiteral("selectionOCR"));
        if (!self->captureFlowSteps_) {
            throw ScreenCaptureKitCaptureError::captureFailed(QStringLiteral("No screen-capture service is available."));
        }
        QCoro::Task<FrozenScreenCapture> freezing =
            self->captureFlowSteps_->captureFrozenScreen(QStringLiteral("selectionOCR"));
        // The same frozen capture serves the drag and the crop below, so the recognised pixels are
        // those the user selected on, even if the screen has changed since.
        const FrozenScreenCapture frozen = co_await freezing;
        ensureFlowResumable(self, stopToken, id);
        QCoro::Task<RegionSelection> picking = self->overlayController_->selectRegion(self->strings(), frozen);
        const RegionSelection selection = co_await picking;
        ensureFlowResumable(self, stopToken, id);

        emit self->regionSelected(selection.captureRect);
        LogMetadata metadata = rectLogMetadata(selection.captureRect);
        metadata.insert(QStringLiteral("excludedOverlayWindows"), joinedWindowNumbers(selection.excludedWindowIDs));
        self->log(DebugLogLevel::info, QStringLiteral("Selection OCR region selected"), metadata);
        // The crop uses the AppKit rectangle together with the union of the current screens, while
        // the signal and the log above use captureRect. The two rectangles must not be swapped
        // here.
        const QImage region =
            frozen.croppedImage(selection.appKitRect, desktopUnionFrame(currentWindowSystemScreens()));
        self->dismissIdleSelectionOverlay();
        // The callback tests the pointer before the session, so it answers false once the
        // controller is gone or another session has become active.
        QCoro::Task<> recognition = self->textRecognitionFlow_->recognizeSelection(
            region, [self, id] { return self && self->captureTaskSession_.isActiveCaptureSession(id); });
        co_await recognition;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    self->endCaptureTask(id, failure, app);
    hidden.reset();  // the windows show again once the last capture holding them is done
}

// Without an earlier result no session is begun: the user is offered a region capture instead, and
// a running capture is not replaced by this call.
void CaptureFlowController::recognizeLatestCapture()
{
    const std::optional<QString> lastResult = recentCapture_.lastResult();
    if (!lastResult) {
        emit regionCaptureRecoveryOffered();
        setLastStatus(textRecognitionText(TextRecognitionText::latestCaptureNone, strings().language));
        return;
    }
    emit pendingRecoveryActionCleared();
    setLastStatus(textRecognitionText(TextRecognitionText::latestCaptureRecognizing, strings().language));
    const QUuid id = beginCaptureSession();
    QPointer<CaptureFlowController> self(this);
    // The path is copied into the task, so a later change of the recent capture does not alter
    // which file is read.
    startCaptureTask(id, [self, id, file = *lastResult](std::stop_token stopToken) {
        return runLatestCaptureRecognitionTask(self, id, file, stopToken);
    });
}

QCoro::Task<> CaptureFlowController::runLatestCaptureRecognitionTask(QPointer<CaptureFlowController> self, QUuid id, QString file,
                                                        std::stop_token stopToken)
{
    if (!self) {
        co_return;
    }
    std::exception_ptr failure;
    try {
        checkCancellation(stopToken);
        QCoro::Task<> recognition = self->textRecognitionFlow_->recognizeLatestCapture(
            QUrl::fromLocalFile(file), [self, id] { return self && self->captureTaskSession_.isActiveCaptureSession(id); });
        co_await recognition;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    // Reached after success, failure and cancellation alike, and even when a newer session has
    // taken over.
    self->idleMemoryRelease_.schedule();
    // A failure is shown only while this session is the active one; a superseded recognition ends
    // silently.
    if (failure && self->captureTaskSession_.isActiveCaptureSession(id)) {
        self->handleError(failure);
    }
    // The task handle is dropped only if this id really closed a session, because captureTask_ may
    // otherwise belong to a newer capture.
    if (self->captureTaskSession_.finishCaptureSession(id)) {
        self->captureTask_.reset();
    }
}

// Returns the text to the editor's panel. A missing controller and a missing image are both
// reported as no text found, whereas a closed or replaced editor ends in a cancellation.
QCoro::Task<QString> CaptureFlowController::recognizeTextInAnnotationSelection(QPointer<CaptureFlowController> self,
                                                                  std::shared_ptr<EditingContext> context,
                                                                  QList<quint32> windowNumbers, Rect rect)
{
    if (!self) {
        throw TextRecognitionError::noTextFound(TextRecognitionError::Subject::image);
    }
    const QString label = context->sourceName + QStringLiteral("-ocr");
    // The editor that asked: once it has closed (saved, copied, cancelled, replaced) the
    // recognition is dropped and writes no status, which now belongs to the editor's output.
    std::optional<QUuid> editorSession;
    // With no editor or no active editor session the id stays empty, and the check below then
    // answers false.
    if (const std::shared_ptr<CaptureEditor>& editor = self->captureIntegrations_.editor) {
        if (const std::shared_ptr<OverlayCancellableSession>& session = editor->sessions().activeSession()) {
            editorSession = session->id();
        }
    }
    // The editor is looked up anew on each call. If session A asked and session B is active by the
    // time of the check, isActive(A) is false and the result is dropped.
    const CancellationCheck isCurrent = [self, editorSession] {
        const std::shared_ptr<CaptureEditor> editor = self ? self->captureIntegrations_.editor : nullptr;
        return editor && editorSession && editor->sessions().isActive(*editorSession);
    };
    QList<std::uint32_t> excluded;
    for (const quint32 number : windowNumbers) {
        excluded.append(number);
    }
    // The default stop token can never request a stop; this path relies on isCurrent instead.
    QCoro::Task<std::optional<QImage>> taking =
        imageOfEditorSelection(self, context, rect, excluded, label, false, std::stop_token());
    const std::optional<QImage> taken = co_await taking;
    if (!taken) {
        throw TextRecognitionError::noTextFound(TextRecognitionError::Subject::image);
    }
    const QImage image = *taken;
    // This also protects the use of self below: the check is false for a destroyed controller, and
    // nothing suspends between here and that use.
    if (!isCurrent()) {
        throw CancellationError();
    }
    QCoro::Task<QString> recognition = self->textRecognitionFlow_->recognizeText(image, label, std::nullopt, isCurrent);
    co_return co_await recognition;
}

} // namespace tavrinox
