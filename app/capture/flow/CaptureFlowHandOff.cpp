// From a captured image to its result: the copy, the hand-off to the editor or straight to the
// outputs, and the editor's result with its retry after a failed output.
// An output that has begun runs to its end even when a newer capture starts meanwhile; it then
// leaves the status line and everything that asks the user to the newer capture.

#include "app/capture/flow/CaptureFlowController.h"

#include "app/capture/RecentCaptureState.h"
#include "app/capture/flow/CaptureEditor.h"
#include "app/foundation/models/CaptureFolders.h"
#include "app/foundation/models/ColorHistoryModel.h"
#include "app/foundation/services/AppServices.h"
#include "app/output/CaptureOutputPipeline.h"

#include <QCoreApplication>
#include <QThreadPool>

#include "core/image/PNGEncoder.h"

#include "app/capture/CaptureLogMetadata.h"
#include "app/capture/ScreenCaptureKitCaptureError.h"
#include "app/capture/ScreenCaptureWorkflowController.h"
#include "app/capture/UserInitiatedWork.h"
#include "app/capture/flow/CaptureEditingContext.h"
#include "app/capture/flow/CaptureFlowResume.h"
#include "app/capture/flow/CaptureFlowSteps.h"
#include "app/foundation/concurrency/TaskCancellation.h"
#include "app/output/CapturedImageLoader.h"
#include "app/output/flows/AnnotatedWindowCapture.h"
#include "app/output/flows/AnnotationOutputFailureAlert.h"
#include "app/output/flows/CaptureFlowTexts.h"
#include "app/output/flows/FlowAvailabilityText.h"
#include "app/settings/AppSettings.h"
#include "core/geometry/DesktopCoordinates.h"
#include "core/style/TransparentImageRenderer.h"

#include <QFileInfo>

namespace tavrinox {

namespace {

QString imageSide(int pixels) { return QString::number(pixels); }

} // namespace

// Draws the annotations, applies the style to that picture, then copies the styled one. The
// annotated picture without the style is kept for pinning. Without a session the capture counts as
// current throughout: it updates the status line and becomes the recent capture unasked.
QCoro::Task<> CaptureFlowController::copyCapture(QImage image, AnnotationDrawing drawing, QString sourceName,
                                    ExportPreferences preferences, QString logMessage, std::optional<QUuid> sessionID,
                                    CaptureSessionCheck sessionCheck, std::stop_token stopToken,
                                    std::optional<Rect> capturePlace)
{
    QPointer<CaptureFlowController> self(this);
    if (!sessionID || isCurrentCapture(*sessionID)) {
        emit pendingRecoveryActionCleared();
    }
    // Runs twice: inside the pipeline's copy and once more after it. It captures by value because
    // it outlives a suspension, and it tests the controller first, since the last check reads one
    // of its members. An empty session check is allowed here.
    const auto finalChecks = [self, sessionCheck, stopToken, sessionID] {
        if (!self) {
            throw TaskCancelledError();
        }
        if (sessionCheck) {
            sessionCheck();
        }
        checkCancellation(stopToken);
        if (sessionID && !self->captureTaskSession_.mayContinue(*sessionID)) {
            throw TaskCancelledError();
        }
    };
    CaptureOutputPipeline& pipeline = captureOutputPipeline_;
    // Settled before the waits, so a settings change during the drawing does not alter this
    // capture.
    const ScreenshotStyle style = CaptureOutputPipeline::effectiveStyle(sourceName, screenshotStyle());

    // The work captures copies of the renderer, image and drawing instead of the controller, so it
    // depends on nothing that could go away while the flow is suspended. The drawing is copied and
    // not moved because the log below counts its annotations.
    QCoro::Task<QImage> annotating = runUserInitiatedWork(
        stopToken, [renderer = pipeline.annotationRenderer, image, drawing] { return renderer.render(image, drawing); });
    const QImage annotated = co_await annotating;
    ensureResumable(self, stopToken);
    QCoro::Task<QImage> styling = runUserInitiatedWork(
        stopToken, [annotated, style] { return TransparentImageRenderer().render(annotated, style); });
    const QImage styled = co_await styling;
    ensureResumable(self, stopToken);
    QCoro::Task<std::optional<QString>> copying = pipeline.copy(styled, sourceName, finalChecks);
    const std::optional<QString> previewURL = co_await copying;
    // The clipboard keeps the capture even when the checks below fail.
    finalChecks();

    // Keeps the picture without the style and with no file, since a copy leaves no saved one. For
    // a window capture handleAnnotationResult then puts the plain window in its place.
    if (!sessionID || claimRecentCapture(*sessionID)) {
        recentCapture_.setPinSource(annotated, std::nullopt, capturePlace);
    }
    const QString status = strings().text(AppStringKey::copiedScreenshot);
    if (!sessionID || isCurrentCapture(*sessionID)) {
        setLastStatus(status);
    }
    // Does not ask whether the capture is current: a superseded one still announces that the
    // clipboard has changed.
    if (preferences.showNotification) {
        deliverNotification(status, copiedCaptureNotificationBody(strings().language));
    }
    playCompletionSound();
    log(DebugLogLevel::info, logMessage,
        {{QStringLiteral("source"), sourceName},
         {QStringLiteral("annotations"), QString::number(drawing.annotations.size())},
         {QStringLiteral("imageWidth"), imageSide(styled.width())},
         {QStringLiteral("imageHeight"), imageSide(styled.height())},
         {QStringLiteral("previewPath"), previewURL.value_or(QStringLiteral("unavailable"))}});
}

// Chooses between two roads with opposite rules. On the editor road the capture gives up its
// output stage and must be current; on the direct road it enters the output stage and may finish
// after being superseded.
QCoro::Task<> CaptureFlowController::handOffCapturedImage(QImage image, QString sourceName, Rect selectionRect,
                                             double backingScaleFactor, bool isFinalImage,
                                             std::optional<FrozenScreenCapture> frozenCapture,
                                             std::function<void()> onPresented, QUuid sessionID,
                                             CaptureSessionCheck sessionCheck, std::stop_token stopToken)
{
    QPointer<CaptureFlowController> self(this);
    const ExportPreferences preferences = appSettings_.exportPreferences(isAppSandboxed());
    // Both the setting and an editor are needed. With the setting on but no editor integrated, the
    // image goes straight to the outputs.
    if (preferences.openAnnotation && captureIntegrations_.editor) {
        // The editor waits for the user: a newer capture ends this one from here on. (A scrolling
        // capture is current by its own session, not the capture task's.)
        endCaptureOutput(sessionID);
        // Follows the end of the output stage because a superseded capture could otherwise still
        // pass the session check, which accepts a running output. It must not open an editor over
        // the newer capture.
        ensureCurrentCapture(sessionID, stopToken);
        sessionCheck();
        emit pendingPermissionCleared();
        emit pendingRecoveryActionCleared();
        setLastStatus(strings().text(AppStringKey::captured) + QLatin1Char(' ') + sourceName);
        LogMetadata metadata = rectLogMetadata(selectionRect);
        metadata.insert(QStringLiteral("source"), sourceName);
        log(DebugLogLevel::info, QStringLiteral("Annotation overlay presented"), metadata);
        // Checked again because code connected to the signals above may have stopped the task in
        // the meantime.
        checkCancellation(stopToken);
        // Shared between the editing rounds and the editor's text recognition callback, so it
        // lives until the last of them lets go.
        auto context = std::make_shared<EditingContext>();
        context->image = image;
        context->selectionRect = selectionRect;
        context->sourceName = sourceName;
        // Without a region selection the output is the image itself; the frozen screens are only
        // what the editor shows around it.
        context->frozenCapture = std::move(frozenCapture);
        context->onPresented = std::move(onPresented);
        context->isFinalImage = isFinalImage;
        context->backingScaleFactor = backingScaleFactor;
        context->sessionID = sessionID;
        QCoro::Task<> rounds = runEditingRounds(context, sessionCheck, stopToken);
        co_await rounds;
        co_return;
    }

    // Must come before the output stage begins: a capture that has already lost its session would
    // otherwise be shielded from the newer one.
    sessionCheck();
    beginCaptureOutput(sessionID, sourceName);
    // A superseded capture's overlay was already ended by the newer one.
    if (onPresented && isCurrentCapture(sessionID)) {
        onPresented();
    }
    checkCancellation(stopToken);
    QImage output = image;
    QImage plain;
    // An image that is not final still needs its window rendering. The pair holds the rendered
    // picture for the outputs and the plain one for a later pin. For a final image the output is
    // the image itself and the plain one stays null, which skips the last step below.
    if (!isFinalImage) {
        QCoro::Task<std::pair<QImage, QImage>> rendering = runUserInitiatedWork(
            stopToken, [image, backingScaleFactor] { return renderAnnotatedWindowCapture(image, {}, backingScaleFactor); });
        std::pair<QImage, QImage> rendered = co_await rendering;
        ensureResumable(self, stopToken);
        output = std::move(rendered.first);
        plain = std::move(rendered.second);
    }
    sessionCheck();
    // The drawing is empty because no editor ran. The selection rectangle goes along as the place
    // of the capture, for a later pin.
    QCoro::Task<> finalizing =
        finalizeCapture(output, {}, sourceName, preferences, sessionID, sessionCheck, selectionRect);
    co_await finalizing;
    // finalizeCapture has just stored the rendered picture as the pin image. The controller may
    // have gone during that wait, and the claim is asked again so that this image cannot replace
    // one of a newer capture.
    if (self && !plain.isNull() && claimRecentCapture(sessionID)) {
        // A later pin shows the window without its rendering.
        recentCapture_.replacePinSourceImage(plain);
    }
}

// Each pass opens the editor, waits for its result and carries it out. Success returns; a failed
// output asks the user, who either goes back to the editor with the annotations kept or ends the
// capture. Cancellation and the failure of a superseded capture leave by exception.
QCoro::Task<> CaptureFlowController::runEditingRounds(std::shared_ptr<EditingContext> context, CaptureSessionCheck sessionCheck,
                                         std::stop_token stopToken)
{
    QPointer<CaptureFlowController> self(this);
    // Empty in the first round, and filled only when the user returns after a failed output.
    std::vector<ScreenshotAnnotation> annotations;
    Rect selectionRect = context->selectionRect;
    for (;;) {
        ensureCurrentCapture(context->sessionID, stopToken);
        sessionCheck();
        // A copy of the shared pointer keeps this editor alive through the wait, even if the
        // integrations are replaced meanwhile.
        const std::shared_ptr<CaptureEditor> editor = captureIntegrations_.editor;
        if (!editor) {
            throw TaskCancelledError();
        }
        AnnotationEditRequest request;
        // Each round starts from the untouched image, with earlier annotations passed separately.
        // After a failed save of a picture with two arrows, the next round gets the bare image
        // plus two arrows it can still edit; passing the drawn picture would show them twice.
        request.image = context->image;
        request.selectionRect = selectionRect;
        request.sourceName = context->sourceName;
        request.strings = strings();
        request.isSelectionEditable = context->isSelectionEditable;
        request.initialAnnotations = annotations;
        request.initialColorSample = colorHistory_.lastColorSample();
        request.initialRecentColorSamples = colorHistory_.recentColorSamples();
        request.frozenCapture = context->frozenCapture;
        // The editor's colours are the application's: stored, and offered again after a restart.
        request.onColorSampleSelected = [self](const ColorSample& sample) {
            if (self) {
                emit self->recentColorSampleSelected(sample);
            }
        };
        request.onColorSamplePicked = [self](const ColorSample& sample) {
            if (self) {
                emit self->colorSampleRecorded(sample);
            }
        };
        request.onPresented = context->onPresented;
        // Holds the controller weakly and the context strongly: the editor can call this late
        // without keeping the controller alive, and the context's image is still there.
        request.onRecognizeText = [self, context](QList<quint32> windowNumbers, Rect rect) {
            return recognizeTextInAnnotationSelection(self, context, std::move(windowNumbers), rect);
        };
        QCoro::Task<AnnotationOverlayResult> editing = editor->edit(std::move(request));
        const AnnotationOverlayResult result = co_await editing;
        ensureResumable(self, stopToken);

        // The failure is carried out of the handler because C++ forbids co_await inside a catch
        // block, and the alert below has to be awaited.
        std::exception_ptr failure;
        try {
            QCoro::Task<> handling =
handleAnnotationResult(result, context, sessionCheck, stopToken);
            co_await handling;
        } catch (...) {
            failure = std::current_exception();
        }
        if (!failure) {
            co_return;
        }
        ensureResumable(self, stopToken);
        // A cancellation is no failed output, so it raises no question and travels on unchanged.
        if (isTaskCancellation(failure) || !isCurrentCapture(context->sessionID)) {
            // A superseded capture has nobody to ask: the end of its task reports the failure.
            std::rethrow_exception(failure);
        }
        // The alert waits for the user: a newer capture ends this one from here on.
        endCaptureOutput(context->sessionID);
        // An alert from the integrations takes the place of the built-in one. The answer is true
        // when the user wants to go back to the annotations.
        QCoro::Task<bool> asking = captureIntegrations_.outputFailureAlert
            ? captureIntegrations_.outputFailureAlert(failure, strings())
            : presentAnnotationOutputFailureAlert(failure, strings(), stopToken);
        const bool returnToAnnotations = co_await asking;
        ensureResumable(self, stopToken);
        // With the output stage ended, a capture started while the alert was open supersedes this
        // one, and the editor must not reopen over it.
        ensureCurrentCapture(context->sessionID, stopToken);
        // Ends as a cancellation instead of rethrowing the failure: the user has just been shown
        // the reason and would otherwise be told again.
        if (!returnToAnnotations) {
            throw TaskCancelledError();
        }
        ensureResumable(self, stopToken);
        // Carries the user's work into the next round, including a selection moved or resized in
        // the editor.
        annotations = result.output.drawing.annotations;
        selectionRect = result.output.selectionRect;
    }
}

// Picks one of three sources: the whole image when there is no region selection, a cut from the
// frozen screens, or a new live capture. It is static and tests its own pointer after each wait,
// giving none when the controller has gone and leaving it to the caller to end the flow.
QCoro::Task<std::optional<QImage>> CaptureFlowController::imageOfEditorSelection(
    QPointer<CaptureFlowController> self, std::shared_ptr<EditingContext> context, Rect rect,
    QList<std::uint32_t> excluded, QString label, bool afterCaptureDelay, std::stop_token stopToken)
{
    if (!context->selection) {
        // A window or display capture is used whole.
        if (context->image.isNull()) {
            // An empty picture counts as a failed capture here, before any output could start with
            // it.
            throw ScreenCaptureKitCaptureError::emptyScreenshotOutput();
        }
        std::optional<QImage> whole = context->image;
        co_return whole;
    }
    const Rect desktop = desktopUnionFrame(currentWindowSystemScreens());
    // Two coordinate systems are in play: the signal and the live capture take the flipped
    // rectangle, while the cut from the frozen screens takes the original one together with the
    // desktop frame.
    const Rect global = flippedInDesktop(rect, desktop);
    emit self->regionSelected(global);
    // A frozen picture needs neither the delay nor the list of excluded windows, so both apply to
    // the live road alone.
    if (context->frozenCapture) {
        std::optional<QImage> cut = context->frozenCapture->croppedImage(rect, desktop);
        co_return cut;
    }
    if (afterCaptureDelay) {
        QCoro::Task<> delay = self->captureFlowSteps_->waitForCaptureDelay(CaptureAction::region, stopToken);
        co_await delay;
        // The delay can outlast the controller, and the capture below goes through its members.
        if (!self) {
            co_return std::nullopt;
        }
        checkCancellation(stopToken);
    }
    CaptureLogTarget target = self->captureLogTarget();
    QCoro::Task<QImage> capturing =
        self->screenCaptureWorkflowController_->captureRegion(global, excluded, label, std::move(target));
    std::optional<QImage> captured = co_await capturing;
    // The picture is dropped when the controller went away during the capture, as nothing is left
    // to report it.
    if (!self) {
        co_return std::nullopt;
    }
    co_return captured;
}

// Takes the picture, enters the output stage, gives a window its rendering where needed, then
// copies, saves or pins. An exception from any of these steps reaches runEditingRounds, which
// decides whether to ask the user.
QCoro::Task<> CaptureFlowController::handleAnnotationResult(AnnotationOverlayResult result,
                                                           std::shared_ptr<EditingContext> context,
                                                           CaptureSessionCheck sessionCheck, std::stop_token stopToken)
{
    QPointer<CaptureFlowController> self(this);
    const QString sourceName = context->sourceName;
    const bool isFinalImage = context->isFinalImage;
    const double backingScaleFactor = context->backingScaleFactor;
    const QUuid sessionID = context->sessionID;
    sessionCheck();
    // Read after the editor has closed, so export settings changed while it was open apply to this
    // output.
    const ExportPreferences preferences = appSettings_.exportPreferences(isAppSandboxed());

    QCoro::Task<std::optional<QImage>> taking = imageOfEditorSelection(self, context, result.output.selectionRect, {},
                                                                       sourceName, true, stopToken);
    const std::optional<QImage> taken = co_await taking;
    ensureResumable(self, stopToken);
    const QImage base = *taken;
    checkCancellation(stopToken);
    // The picture and the user's choice are in hand: a newer capture no longer stops this one.
    beginCaptureOutput(sessionID, sourceName);

    QImage output = base;
    AnnotationDrawing toDraw = result.output.drawing;
    QImage keepForPinning;
    // A pin shows the window without its rendering, so it skips this step and draws on the base
    // picture itself.
    if (result.kind != AnnotationOverlayResult::Kind::pin && !isFinalImage) {
        QCoro::Task<std::pair<QImage, QImage>> rendering =
            runUserInitiatedWork(stopToken, [base, drawing = result.output.drawing, backingScaleFactor] {
                return renderAnnotatedWindowCapture(base, drawing, backingScaleFactor);
            });
        std::pair<QImage, QImage> rendered = co_await rendering;
        ensureResumable(self, stopToken);
        output = std::move(rendered.first);
        keepForPinning = std::move(rendered.second);
        // The rendering has already drawn the annotations. With three of them, the output now
        // contains all three and the drawing is emptied, so copying or saving does not draw them a
        // second time. For a final image this step is skipped and the three are still drawn later.
        toDraw = {};
    }
    sessionCheck();

    switch (result.kind) {
    case AnnotationOverlayResult::Kind::copy: {
        QCoro::Task<> copying = copyCapture(output, toDraw, sourceName, preferences,
                                            QStringLiteral("Annotated capture copied"), sessionID, sessionCheck,
                                            stopToken, result.output.selectionRect);
        co_await copying;
        // copyCapture has stored the picture with the window rendering for pinning; the plain one
        // replaces it, unless a newer capture's output has taken the place.
        if (self && !keepForPinning.isNull() && claimRecentCapture(sessionID)) {
            recentCapture_.setPinSource(keepForPinning, std::nullopt, result.output.selectionRect);
        }
        co_return;
    }
    case AnnotationOverlayResult::Kind::save: {
        if (isCurrentCapture(sessionID)) {
            emit pendingRecoveryActionCleared();
        }
        // The style is passed on for the pipeline to apply, together with whatever annotations are
        // still to be drawn.
        QCoro::Task<CaptureSaveOutput> saving = captureOutputPipeline_.save(output, toDraw, sourceName, screenshotStyle(),
                                                                             captureFolders_.saveDirectory(), preferences, sessionCheck);
        const CaptureSaveOutput saved = co_await saving;
        ensureResumable(self, stopToken);
        sessionCheck();
        // The answer is kept because it is needed twice: for the saved result now, and for the
        // plain window image at the end.
        const bool recent = claimRecentCapture(sessionID);
        if (recent) {
            recentCapture_.setLastResult(saved.url);
            recentCapture_.setPinSource(saved.pinImage, saved.url, result.output.selectionRect, saved.pinPNG);
        }
        if (isCurrentCapture(sessionID)) {
            setLastStatus(savedCaptureStatus(QFileInfo(saved.url).fileName(), strings().language));
        }
        // Announced for a superseded capture too, since its file was written all the same; only
        // the status line above is left to the newer one.
        if (preferences.showNotification) {
            notifySavedCapture(saved.url);
        }
        playCompletionSound();
        log(DebugLogLevel::info, QStringLiteral("Annotated capture saved"),
            {{QStringLiteral("annotations"), QString::number(result.output.drawing.annotations.size())},
             {QStringLiteral("path"), saved.url},
             {QStringLiteral("imageWidth"), imageSide(saved.image.width())},
             {QStringLiteral("imageHeight"), imageSide(saved.image.height())}});
        // Replaces the pin image set above with the plain window and keeps the link to the saved
        // file.
        if (recent && !keepForPinning.isNull()) {
            recentCapture_.setPinSource(keepForPinning, saved.url, result.output.selectionRect);
        }
        co_return;
    }
    case AnnotationOverlayResult::Kind::pin: {
        if (isCurrentCapture(sessionID)) {
            emit pendingRecoveryActionCleared();
        }
        // Draws on the base picture and applies no screenshot style, so the pinned image is the
        // capture with its annotations alone.
        QCoro::Task<QImage> annotating =
            runUserInitiatedWork(stopToken, [renderer = captureOutputPipeline_.annotationRenderer, base,
                                             drawing = result.output.drawing] { return renderer.render(base, drawing); });
        const QImage rendered = co_await annotating;
        ensureResumable(self, stopToken);
        sessionCheck();
        // Done before asking whether a pin can be shown: without that integration the picture is
        // still kept as the recent capture.
        if (claimRecentCapture(sessionID)) {
            recentCapture_.setPinSource(rendered, std::nullopt, result.output.selectionRect);
        }
        // Ends normally and not with an exception, so no failure alert appears. The status line
        // says that pinning is unavailable, and no sound is played.
        if (!captureIntegrations_.showPinnedImage) {
            if (isCurrentCapture(sessionID)) {
                setLastStatus(captureFlowUnavailableText(pinningTitle(strings().language), strings().language));
            }
            co_return;
        }
        // The selection rectangle goes along so that the pin knows where the picture was taken. A
        // superseded capture is pinned as well.
        captureIntegrations_.showPinnedImage(rendered, pinnedCapturePanelTitle(sourceName, strings().language),
                                             result.output.selectionRect);
        if (isCurrentCapture(sessionID)) {
            setLastStatus(pinnedScreenshotStatus(strings().language));
        }
        playCompletionSound();
        log(DebugLogLevel::info, QStringLiteral("Annotated capture pinned"),
            {{QStringLiteral("annotations"), QString::number(result.output.drawing.annotations.size())},
             {QStringLiteral("imageWidth"), imageSide(rendered.width())},
             {QStringLiteral("imageHeight"), imageSide(rendered.height())}});
        co_return;
    }
    }
}

} // namespace tavrinox
