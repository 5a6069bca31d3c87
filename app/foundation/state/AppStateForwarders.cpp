// The capture members that moved out of the application state, forwarded to where they live
// now: CaptureFlowController, its CaptureFlowSteps and the text recognition flow. Nothing here
// does work of its own.

#include "app/foundation/state/AppState.h"

#include "app/annotation/AnnotationEditRequest.h"
#include "app/capture/ScreenCaptureKitCaptureError.h"
#include "app/capture/flow/CaptureEditingContext.h"
#include "app/capture/flow/CaptureFlowController.h"
#include "app/capture/flow/CaptureFlowSteps.h"
#include "app/capture/selection/RegionSelection.h"
#include "app/capture/flow/AnnotationCaptureEditor.h"
#include "app/ocr/TextRecognitionFlow.h"

namespace tavrinox {

namespace {

// The flows' own answer when there is no screen-capture layer to freeze or wait through.
CaptureFlowSteps& requireCaptureFlowSteps(const CaptureFlowController& flow)
{
    if (!flow.captureFlowSteps()) {
        throw ScreenCaptureKitCaptureError::captureFailed(QStringLiteral("No screen-capture service is available."));
    }
    return *flow.captureFlowSteps();
}

} // namespace

ScreenCaptureWorkflowController* AppState::screenCaptureWorkflowController() const
{
    return captureFlow_->screenCaptureWorkflowController();
}

FrozenScreenCaptureService* AppState::frozenScreenCaptureService() const
{
    return captureFlow_->frozenScreenCaptureService();
}

ScrollingCaptureService* AppState::scrollingCaptureService() const { return captureFlow_->scrollingCaptureService(); }

TextRecognitionWorkflowController& AppState::textRecognitionWorkflowController() const
{
    return captureFlow_->textRecognitionWorkflowController();
}

AnnotationOverlayController* AppState::annotationOverlayController() const
{
    auto* editor = dynamic_cast<AnnotationCaptureEditor*>(programCaptureIntegrations_.editor.get());
    return editor ? &editor->controller() : nullptr;
}

AnnotationRenderer& AppState::annotationRenderer() { return captureOutputPipeline().annotationRenderer; }

const std::shared_ptr<CaptureTask>& AppState::captureTask() const { return captureFlow_->captureTask(); }

const std::shared_ptr<CaptureTask>& AppState::scrollingCaptureTask() const
{
    return captureFlow_->scrollingCaptureTask();
}

const std::shared_ptr<ScrollingCaptureControl>& AppState::scrollingCaptureControl() const
{
    return captureFlow_->scrollingCaptureControl();
}

QCoro::Task<> AppState::runRegionCaptureFlow(QUuid sessionID, std::stop_token stopToken)
{
    return captureFlow_->runRegionCaptureFlow(sessionID, std::move(stopToken));
}

QCoro::Task<> AppState::runWindowCaptureFlow(QUuid sessionID, std::stop_token stopToken)
{
    return captureFlow_->runWindowCaptureFlow(sessionID, std::move(stopToken));
}

QCoro::Task<> AppState::runFullDisplayCaptureFlow(QUuid sessionID, std::stop_token stopToken)
{
    return captureFlow_->runFullDisplayCaptureFlow(sessionID, std::move(stopToken));
}

QCoro::Task<> AppState::runAnnotationEditor(QString sourceName, RegionSelection selection,
                                            FrozenScreenCapture frozenCapture, QUuid sessionID,
                                            std::stop_token stopToken)
{
    return captureFlow_->runAnnotationEditor(std::move(sourceName), std::move(selection), std::move(frozenCapture),
                                             sessionID, std::move(stopToken));
}

QCoro::Task<> AppState::copyCapture(QImage image, AnnotationDrawing annotations, QString sourceName,
                                    ExportPreferences preferences, QString logMessage, std::optional<QUuid> sessionID,
                                    CaptureSessionCheck sessionCheck, std::stop_token stopToken,
                                    std::optional<Rect> capturePlace)
{
    return captureFlow_->copyCapture(std::move(image), std::move(annotations), std::move(sourceName),
                                     std::move(preferences), std::move(logMessage), sessionID,
                                     std::move(sessionCheck), std::move(stopToken), capturePlace);
}

QCoro::Task<> AppState::handOffCapturedImage(QImage image, QString sourceName, Rect selectionRect,
                                             double backingScaleFactor, bool isFinalImage,
                                             std::optional<FrozenScreenCapture> frozenCapture,
                                             std::function<void()> onPresented, QUuid sessionID,
                                             CaptureSessionCheck sessionCheck, std::stop_token stopToken)
{
    return captureFlow_->handOffCapturedImage(std::move(image), std::move(sourceName), selectionRect,
                                              backingScaleFactor, isFinalImage, std::move(frozenCapture),
                                              std::move(onPresented), sessionID, std::move(sessionCheck),
                                              std::move(stopToken));
}

QCoro::Task<> AppState::handleAnnotationResult(AnnotationOverlayResult result,
                                               std::shared_ptr<CaptureEditingContext> context,
                                               CaptureSessionCheck sessionCheck, std::stop_token stopToken)
{
    return captureFlow_->handleAnnotationResult(std::move(result), std::move(context), std::move(sessionCheck),
                                                std::move(stopToken));
}

QCoro::Task<> AppState::finalizeCapture(QImage image, AnnotationDrawing annotations,
                                        QString sourceName, ExportPreferences preferences, QUuid sessionID,
                                        CaptureSessionCheck sessionCheck, std::optional<Rect> capturePlace)
{
    return captureFlow_->finalizeCapture(std::move(image), std::move(annotations), std::move(sourceName),
                                         std::move(preferences), sessionID, std::move(sessionCheck), capturePlace);
}

void AppState::notifySavedCapture(const QString& file) { captureFlow_->notifySavedCapture(file); }

QCoro::Task<> AppState::waitForCaptureDelay(CaptureAction action, std::stop_token stopToken) const
{
    return requireCaptureFlowSteps(*captureFlow_).waitForCaptureDelay(action, std::move(stopToken));
}

QCoro::Task<FrozenScreenCapture> AppState::captureFrozenScreen(
    QString context, std::shared_ptr<const FrozenScreenCapture> seenBeforeMenu) const
{
    return requireCaptureFlowSteps(*captureFlow_).captureFrozenScreen(std::move(context), std::move(seenBeforeMenu));
}

QCoro::Task<> AppState::runScrollingCaptureFlow(QUuid sessionID, std::optional<RunningApplication> previousApplication,
                                                std::shared_ptr<ScrollingCaptureControl> control,
                                                std::stop_token stopToken)
{
    return CaptureFlowController::runScrollingCaptureFlow(captureFlow_.get(), sessionID,
                                                          std::move(previousApplication), std::move(control), nullptr,
                                                          std::move(stopToken));
}

void AppState::requestScrollingCaptureFinish(QUuid sessionID)
{
    captureFlow_->requestScrollingCaptureFinish(sessionID);
}

void AppState::cancelScrollingCapture(QUuid sessionID) { captureFlow_->cancelScrollingCapture(sessionID); }

void AppState::reportScrollingCaptureProgress(int frameCount, int outputHeight, int maximumOutputHeight,
                                              ScrollingCaptureProgressPhase phase, QUuid sessionID)
{
    captureFlow_->reportScrollingCaptureProgress(frameCount, outputHeight, maximumOutputHeight, phase, sessionID);
}

std::optional<QString> AppState::scrollingCaptureStopMessage(ScrollingCaptureStopReason reason) const
{
    return captureFlow_->scrollingCaptureStopMessage(reason);
}

void AppState::finishScrollingCapture(QUuid sessionID, const std::optional<RunningApplication>& previousApplication)
{
    captureFlow_->finishScrollingCapture(sessionID, previousApplication);
}

QCoro::Task<QString> AppState::recognizeTextInAnnotationSelection(std::shared_ptr<CaptureEditingContext> context,
                                                                  QList<quint32> windowNumbers, Rect rect)
{
    return CaptureFlowController::recognizeTextInAnnotationSelection(captureFlow_.get(), std::move(context),
                                                                     std::move(windowNumbers), rect);
}

QCoro::Task<QString> AppState::recognizeText(QImage image, QString source, std::optional<QString> status,
                                             std::function<bool()> isCurrent)
{
    return captureFlow_->textRecognitionFlow().recognizeText(std::move(image), std::move(source), std::move(status),
                                                              std::move(isCurrent));
}

void AppState::dismissIdleSelectionOverlay() { captureFlow_->dismissIdleSelectionOverlay(); }

} // namespace tavrinox
