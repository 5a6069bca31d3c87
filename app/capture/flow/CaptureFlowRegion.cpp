// The region flow: delay, frozen screen, a dragged region, then the editor, the quick copy or
// the outputs.

#include "app/capture/flow/CaptureFlowController.h"

#include "app/capture/flow/CaptureEditor.h"
#include "app/foundation/services/AppServices.h"
#include "app/output/CaptureOutputPipeline.h"

#include "app/capture/CaptureLogMetadata.h"
#include "app/capture/ScreenCaptureKitCaptureError.h"
#include "app/capture/flow/CaptureEditingContext.h"
#include "app/capture/flow/CaptureFlowResume.h"
#include "app/capture/flow/CaptureFlowSteps.h"
#include "app/capture/flow/CaptureSessionStart.h"
#include "app/capture/selection/ScreenshotOverlayController.h"
#include "app/output/ExportPreferences.h"
#include "app/settings/AppSettings.h"

#include <QStringList>

namespace tavrinox {

// Takes a region capture from the delay through the frozen screen and the drag to one of three
// ends: the annotation editor, a quick copy to the clipboard, or the general hand-off to the
// outputs. The frozen capture and the selection made on it are passed along to whichever end is
// chosen. The session id and stop token accompany every stage, and the session is checked again
// after each wait before the next stage begins. Failures are not caught here but reach whoever
// awaits the flow.
QCoro::Task<> CaptureFlowController::runRegionCaptureFlow(QUuid sessionID, std::stop_token stopToken)
{
    // Taken before the first wait, since this may be destroyed during any of them and could not be
    // tested afterwards.
    QPointer<CaptureFlowController> self(this);
    if (!captureFlowSteps_) {
        throw ScreenCaptureKitCaptureError::captureFailed(QStringLiteral("No screen-capture service is available."));
    }
    QCoro::Task<> delay = captureFlowSteps_->waitForCaptureDelay(CaptureAction::region, stopToken);
    co_await delay;
    ensureFlowResumable(self, stopToken, sessionID);
    QCoro::Task<FrozenScreenCapture> freezing =
        captureFlowSteps_->captureFrozenScreen(QStringLiteral("region"), takeScreenBeforeMenu(sessionID));
    const FrozenScreenCapture frozen = co_await freezing;
    ensureFlowResumable(self, stopToken, sessionID);
    QCoro::Task<RegionSelection> picking = overlayController_->selectRegion(strings(), frozen);
    const RegionSelection selection = co_await picking;
    ensureFlowResumable(self, stopToken, sessionID);

    emit regionSelected(selection.captureRect);
    LogMetadata metadata = rectLogMetadata(selection.captureRect);
    metadata.insert(QStringLiteral("excludedOverlayWindows"), joinedWindowNumbers(selection.excludedWindowIDs));
    log(DebugLogLevel::info, QStringLiteral("Region selected"), metadata);

    // Read only after the drag, so a setting changed during the delay or the selection still
    // applies to this capture.
    const ExportPreferences preferences = appSettings_.exportPreferences(isAppSandboxed());
    const bool quickCopy = appSettings_.quickRegionCapture();
    // Quick copy wins over the editor: with both settings on, this test is false and the copy
    // branch below runs. With both off, or with no editor present, the image goes to the hand-off
    // at the end.
    if (!quickCopy && preferences.openAnnotation && captureIntegrations_.editor) {
        // The overlay stays up until the editor is on screen.
        QCoro::Task<> editing = runAnnotationEditor(QStringLiteral("region"), selection, frozen, sessionID, stopToken);
        co_await editing;
        co_return;
    }

    overlayController_->dismissIfIdle();
    const QImage image = frozen.croppedImage(selection.appKitRect, desktopUnionFrame(currentWindowSystemScreens()));
    if (quickCopy) {
        // The output is registered before the copy starts. A repeated call for the same id would
        // do nothing.
        beginCaptureOutput(sessionID, QStringLiteral("region"));
        QCoro::Task<> copying = copyCapture(image, {}, QStringLiteral("region"), preferences,
                                            QStringLiteral("Quick region capture copied"), sessionID, {}, stopToken,
                                            selection.appKitRect);
        co_await copying;
        co_return;
    }
    // Last chance to stop before the hand-off; no wait has happened since the session was checked
    // after the drag.
    checkCancellation(stopToken);
    QCoro::Task<> handOff =
        handOffCapturedImage(image, QStringLiteral("region"), selection.appKitRect, 0, true, frozen, {}, sessionID,
                             captureSessionCheck(sessionID, stopToken), stopToken);
    co_await handOff;
}

// Announces the capture, gathers what the editor needs in one context and then runs the editing
// rounds until they end. Parameters are taken by value so that they live in the coroutine frame
// across the wait.
QCoro::Task<> CaptureFlowController::runAnnotationEditor(QString sourceName, RegionSelection selection,
                                            FrozenScreenCapture frozenCapture, QUuid sessionID,
                                            std::stop_token stopToken)
{
    // Comes before the signals and the status line, so that a superseded capture does not clear or
    // overwrite what a newer one shows.
    ensureCaptureSessionActive(&captureTaskSession_, stopToken, sessionID);
    emit pendingPermissionCleared();
    emit pendingRecoveryActionCleared();
    setLastStatus(strings().text(AppStringKey::captured) + QLatin1Char(' ') + sourceName);
    LogMetadata metadata = rectLogMetadata(selection.appKitRect);
    metadata.insert(QStringLiteral("source"), sourceName);
    log(DebugLogLevel::info, QStringLiteral("Annotation overlay presented"), metadata);
    checkCancellation(stopToken);

    QPointer<CaptureFlowController> self(this);
    auto context = std::make_shared<EditingContext>();
    context->selectionRect = selection.appKitRect;
    context->sourceName = sourceName;
    context->isSelectionEditable = true;
    context->selection = selection;
    // Moves only this coroutine's own copy; the caller's frozen capture is const and stays intact.
    context->frozenCapture = std::move(frozenCapture);
    // Holds a weak pointer, because the context is shared and may outlive the controller.
    context->onPresented = [self] {
        if (self && self->overlayController_) {
            self->overlayController_->dismissIfIdle();
        }
    };
    context->isFinalImage = true;
    context->sessionID = sessionID;
    QCoro::Task<> rounds = runEditingRounds(context, captureSessionCheck(sessionID, stopToken), stopToken);
    co_await rounds;
}

} // namespace tavrinox
