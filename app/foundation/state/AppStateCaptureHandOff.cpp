// From a captured image to its result: the copy, the hand-off to the editor or straight to the
// outputs, the editor's result with its retry after a failed output, and the recent-capture pin.
// An output that has begun runs to its end even when a newer capture starts meanwhile; it then
// leaves the status line and everything that asks the user to the newer capture.

#include "app/foundation/state/AppState.h"

#include <QCoreApplication>
#include <QThreadPool>

#include "core/image/PNGEncoder.h"

#include "app/foundation/concurrency/TaskCancellation.h"
#include "app/capture/ScreenCaptureKitCaptureError.h"
#include "app/capture/ScreenCaptureWorkflowController.h"
#include "app/foundation/state/CaptureEditingContext.h"
#include "app/foundation/state/CaptureFlowResume.h"
#include "app/foundation/state/FlowAvailabilityText.h"
#include "app/output/CaptureFlowSteps.h"
#include "app/output/CaptureLogMetadata.h"
#include "app/output/CapturedImageLoader.h"
#include "app/output/UserInitiatedWork.h"
#include "app/output/flows/AnnotatedWindowCapture.h"
#include "app/output/flows/AnnotationOutputFailureAlert.h"
#include "app/output/flows/CaptureFlowTexts.h"
#include "core/style/TransparentImageRenderer.h"

#include <QFileInfo>

namespace tavrinox {

namespace {

QString imageSide(int pixels) { return QString::number(pixels); }

QString pinningTitle(AppLanguage language)
{
    return LocalizedText{"Pinning", "钉图", "ピン留め", "Fijar capturas", "고정"}.in(language);
}

} // namespace

// Draws the annotations, applies the style and puts the result on the clipboard, in that order,
// then records what a later pin may show. A call without a session ID counts as the current
// capture throughout: it sets the status line and the pin source unconditionally.
QCoro::Task<> AppState::copyCapture(QImage image, std::vector<ScreenshotAnnotation> annotations, QString sourceName,
                                    ExportPreferences preferences, QString logMessage, std::optional<QUuid> sessionID,
                                    CaptureSessionCheck sessionCheck, std::stop_token stopToken,
                                    std::optional<Rect> capturePlace)
{
    QPointer<AppState> self(this);
    if (!sessionID || isCurrentCapture(*sessionID)) {
        setPendingRecoveryAction(std::nullopt);
    }
    // Handed to the pipeline and run once more after the copy. The test of self comes first
    // because the session is reached through it, and the object may be destroyed while this
    // coroutine is suspended.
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
    CaptureOutputPipeline& pipeline = captureOutputPipeline();
    // Taken before the first suspension, so a style changed while the annotations are being drawn
    // does not affect this copy.
    const ScreenshotStyle style = CaptureOutputPipeline::effectiveStyle(sourceName, style_);

    // The worker gets its own captures and never reaches into this object, which belongs to
    // another thread and may be gone before the drawing ends.
    QCoro::Task<QImage> annotating = runUserInitiatedWork(
        stopToken, [renderer = pipeline.annotationRenderer, image, annotations] { return renderer.render(image, annotations); });
    const QImage annotated = co_await annotating;
    // Members may be used again only after this check, because the state can be destroyed or the
    // task stopped during the wait. The same check follows the other waits here that lead back to
    // members.
    ensureResumable(self, stopToken);
    QCoro::Task<QImage> styling = runUserInitiatedWork(
        stopToken, [annotated, style] { return TransparentImageRenderer().render(annotated, style); });
    const QImage styled = co_await styling;
    ensureResumable(self, stopToken);
    QCoro::Task<std::optional<QString>> copying = pipeline.copy(styled, sourceName, finalChecks);
    const std::optional<QString> previewURL = co_await copying;
    // The clipboard keeps the capture even when the checks below fail.
    finalChecks();

    // The pin source is the annotated image from before the styling, so a later pin shows the
    // capture without the style that went to the clipboard.
    if (!sessionID || claimRecentCapture(*sessionID)) {
        setLastPinSource(annotated, std::nullopt, capturePlace);
    }
    const QString status = strings_.text(AppStringKey::copiedScreenshot);
    if (!sessionID || isCurrentCapture(*sessionID)) {
        setLastStatus(status);
    }
    // Notification and sound do not depend on the capture still being current: the copy did take
    // place, and only the status line is left to a newer capture.
    if (preferences.showNotification) {
        deliverNotification(status, copiedCaptureNotificationBody(strings_.language));
    }
    playCompletionSound();
    log(DebugLogLevel::info, logMessage,
        {{QStringLiteral("source"), sourceName},
         {QStringLiteral("annotations"), QString::number(annotations.size())},
         {QStringLiteral("imageWidth"), imageSide(styled.width())},
         {QStringLiteral("imageHeight"), imageSide(styled.height())},
         {QStringLiteral("previewPath"), previewURL.value_or(QStringLiteral("unavailable"))}});
}

// Takes one of two ways. When the preferences ask for annotation and an editor is present, the
// image goes through runEditingRounds and the editor's result decides the output; otherwise it is
// rendered if needed and passed to finalizeCapture without a question.
QCoro::Task<> AppState::handOffCapturedImage(QImage image, QString sourceName, Rect selectionRect,
                                             double backingScaleFactor, bool isFinalImage,
                                             std::optional<FrozenScreenCapture> frozenCapture,
                                             std::function<void()> onPresented, QUuid sessionID,
                                             CaptureSessionCheck sessionCheck, std::stop_token stopToken)
{
    QPointer<AppState> self(this);
    const ExportPreferences preferences = loadExportPreferences(*services_.userDefaults, isAppSandboxed());
    if (preferences.openAnnotation && captureIntegrations_.editor) {
        // The editor waits for the user: a newer capture ends this one from here on. (A scrolling
        // capture is current by its own session, not the capture task's.)
        endCaptureOutput(sessionID);
        // Has to follow the end of the output state above: a capture that has been superseded in
        // the meantime should stop here, before it touches the status line or opens an editor over
        // the newer one.
        ensureCurrentCapture(sessionID, stopToken);
        sessionCheck();
        setPendingPermission(std::nullopt);
        setPendingRecoveryAction(std::nullopt);
        setLastStatus(strings_.text(AppStringKey::captured) + QLatin1Char(' ') + sourceName);
        LogMetadata metadata = rectLogMetadata(selectionRect);
        metadata.insert(QStringLiteral("source"), sourceName);
        log(DebugLogLevel::info, QStringLiteral("Annotation overlay presented"), metadata);
        checkCancellation(stopToken);
        // Shared because the editing rounds and the text recognition callback given to the editor
        // both hold it, so the images live as long as either needs them.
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

    sessionCheck();
    // Comes before the first wait on this path, so that a newer capture arriving during the
    // rendering finds the output already begun and lets it finish.
    beginCaptureOutput(sessionID, sourceName);
    // A superseded capture's overlay was already ended by the newer one.
    if (onPresented && isCurrentCapture(sessionID)) {
        onPresented();
    }
    checkCancellation(stopToken);
    QImage output = image;
    // Stays null for an image that is already final, and the end of this method reads that as
    // "nothing to replace".
    QImage plain;
    if (!isFinalImage) {
        // The pair holds the picture to output and the picture without its rendering, which is
        // kept aside for pinning.
        QCoro::Task<std::pair<QImage, QImage>> rendering = runUserInitiatedWork(
            stopToken, [image, backingScaleFactor] { return renderAnnotatedWindowCapture(image, {}, backingScaleFactor); });
        std::pair<QImage, QImage> rendered = co_await rendering;
        ensureResumable(self, stopToken);
        output = std::move(rendered.first);
        plain = std::move(rendered.second);
    }
    // Time has passed in the rendering, so the session is checked again before anything is
    // delivered.
    sessionCheck();
    QCoro::Task<> finalizing =
        finalizeCapture(output, {}, sourceName, preferences, sessionID, sessionCheck, selectionRect);
    co_await finalizing;
    // Runs after finalizeCapture because it replaces the picture while passing on the file and
    // place recorded at that point; done earlier, the output step could overwrite it.
    if (self && !plain.isNull() && claimRecentCapture(sessionID)) {
        // A later pin shows the window without its rendering.
        setLastPinSource(plain, lastPinSourceFile_, lastPinSourcePlace_);
    }
}

// Each round opens the editor, waits for its result and hands that to handleAnnotationResult.
// Success ends the loop; a failed output leads to a question and, if the user agrees, to another
// round with the same drawing. All other ways out are exceptions, which the caller receives.
QCoro::Task<> AppState::runEditingRounds(std::shared_ptr<EditingContext> context, CaptureSessionCheck sessionCheck,
                                         std::stop_token stopToken)
{
    QPointer<AppState> self(this);
    // Empty in the first round, and afterwards the annotations of the round whose output failed,
    // so the user does not have to draw them again.
    std::vector<ScreenshotAnnotation> annotations;
    Rect selectionRect = context->selectionRect;
    for (;;) {
        ensureCurrentCapture(context->sessionID, stopToken);
        sessionCheck();
        // A shared pointer of its own keeps the editor alive through the wait, even if the
        // integration is replaced meanwhile.
        const std::shared_ptr<CaptureEditor> editor = captureIntegrations_.editor;
        if (!editor) {
            throw TaskCancelledError();
        }
        CaptureEditRequest request;
        request.image = context->image;
        request.selectionRect = selectionRect;
        request.sourceName = context->sourceName;
        request.strings = strings_;
        request.isSelectionEditable = context->isSelectionEditable;
        request.initialAnnotations = annotations;
        // Read anew in each round, so colours picked in a failed round are offered in the next
        // one.
        request.initialColorSample = lastColorSample_;
        request.initialRecentColorSamples = recentColorSamples_;
        // Copied and not moved, as are the other values from the context, because a further round
        // needs them again.
        request.frozenCapture = context->frozenCapture;
        // The editor's colours are the application's: stored, and offered again after a restart.
        request.onColorSampleSelected = [self](const ColorSample& sample) {
            // The editor may call this after the state is gone, hence the guarded pointer instead
            // of a captured this.
            if (self) {
                self->selectRecentColorSample(sample);
            }
        };
        request.onColorSamplePicked = [self](const ColorSample& sample) {
            if (self) {
                self->recordColorSample(sample);
            }
        };
        // Passed along in every round, so the callback has to tolerate being called again when the
        // editor reopens.
        request.onPresented = context->onPresented;
        request.onRecognizeText = [self, context](QList<quint32> windowNumbers, Rect rect) {
            return recognizeTextInAnnotationSelection(self, context, std::move(windowNumbers), rect);
        };
        QCoro::Task<CaptureEditResult> editing = editor->edit(std::move(request));
        const CaptureEditResult result = co_await editing;
        ensureResumable(self, stopToken);

        // C++ does not allow co_await inside a catch block, so the exception is stored here and
        // the user is asked after the block has ended.
        std::exception_ptr failure;
        // Only the handling of a result is covered. An exception from the editor itself, at the
        // wait above, leaves the loop at once and offers no retry.
        try {
            // The result is taken by value, so the annotations and rectangle in the local one are
            // still intact for a possible next round.
            QCoro::Task<> handling =
                handleAnnotationResult(result, context->image, context->selection, context->frozenCapture,
                                       context->sourceName, context->isFinalImage, context->backingScaleFactor,
                                       context->sessionID, sessionCheck, stopToken);
            co_await handling;
        } catch (...) {
            failure = std::current_exception();
        }
        if (!failure) {
            co_return;
        }
        ensureResumable(self, stopToken);
        if (isTaskCancellation(failure) || !isCurrentCapture(context->sessionID)) {
            // A superseded capture has nobody to ask: the end of its task reports the failure.
            std::rethrow_exception(failure);
        }
        // The alert waits for the user: a newer capture ends this one from here on.
        endCaptureOutput(context->sessionID);
        // An alert supplied by the integrations takes precedence; the built-in one is the
        // fallback.
        QCoro::Task<bool> asking = captureIntegrations_.outputFailureAlert
            ? captureIntegrations_.outputFailureAlert(failure, strings_)
            : presentAnnotationOutputFailureAlert(failure, strings_, stopToken);
        const bool returnToAnnotations = co_await asking;
        ensureResumable(self, stopToken);
        ensureCurrentCapture(context->sessionID, stopToken);
        // Declining ends the task as a cancellation and not with the stored failure, which the
        // alert has already put before the user.
        if (!returnToAnnotations) {
            throw TaskCancelledError();
        }
        ensureResumable(self, stopToken);
        // The next round opens with what the user last drew and selected, not with the rectangle
        // the capture began with.
        annotations = result.annotations;
        selectionRect = result.selectionRect;
    }
}

// Obtains the base picture first, by crop, live capture or from the image as given, then renders
// it if needed, and finally copies, saves or pins it. An exception from any of these steps reaches
// runEditingRounds, which decides whether to offer a retry.
QCoro::Task<> AppState::handleAnnotationResult(CaptureEditResult result, QImage image,
                                               std::optional<RegionSelection> selection,
                                               std::optional<FrozenScreenCapture> frozenCapture, QString sourceName,
                                               bool isFinalImage, double backingScaleFactor, QUuid sessionID,
                                               CaptureSessionCheck sessionCheck, std::stop_token stopToken)
{
    QPointer<AppState> self(this);
    sessionCheck();
    const ExportPreferences preferences = loadExportPreferences(*services_.userDefaults, isAppSandboxed());

    QImage base;
    if (selection) {
        const Rect desktop = desktopUnionFrame(currentWindowSystemScreens());
        // A rectangle with negative width or height is made regular first, since the flip below
        // relies on its maxY.
        const Rect s = result.selectionRect.standardized();
        // Turns the y axis over within the desktop. With a desktop maxY of 1080, a selection at y
        // 100 with height 200 has maxY 300, so the result starts at 1080 - 300 = 780; x and size
        // stay the same.
        const Rect global = Rect(s.origin.x, desktop.maxY() - s.maxY(), s.size.width, s.size.height).integral();
        setSelectedRegion(global);
        if (frozenCapture) {
            // The crop receives the editor's rectangle as it came together with the desktop frame,
            // not the flipped one, which is for the stored region and the live capture.
            base = frozenCapture->croppedImage(result.selectionRect, desktop);
        } else {
            // Without a frozen picture the screen is captured now, after the delay that applies to
            // region captures.
            QCoro::Task<> delay = captureFlowSteps_->waitForCaptureDelay(CaptureAction::region, stopToken);
            co_await delay;
            ensureResumable(self, stopToken);
            CaptureLogTarget target = self->captureLogTarget();
            QCoro::Task<QImage> capturing =
                screenCaptureWorkflowController_->captureRegion(global, {}, sourceName, std::move(target));
            base = co_await capturing;
            ensureResumable(self, stopToken);
        }
    } else {
        // An empty picture is reported as a failed capture before any output step could copy or
        // save nothing.
        if (image.isNull()) {
            throw ScreenCaptureKitCaptureError::emptyScreenshotOutput();
        }
        base = image;
    }
    checkCancellation(stopToken);
    // The picture and the user's choice are in hand: a newer capture no longer stops this one.
    beginCaptureOutput(sessionID, sourceName);

    QImage output = base;
    // Holds the annotations the output step still has to draw. It is cleared once the rendering
    // below has drawn them, as they would otherwise appear twice.
    std::vector<ScreenshotAnnotation> toDraw = result.annotations;
    // Non-null only if the rendering below ran; the copy and save branches use that to decide
    // whether to replace the pin source.
    QImage keepForPinning;
    // A pin goes without the window rendering: its branch draws the annotations straight onto the
    // base picture.
    if (result.kind != CaptureEditResult::Kind::pin && !isFinalImage) {
        QCoro::Task<std::pair<QImage, QImage>> rendering =
            runUserInitiatedWork(stopToken, [base, annotations = result.annotations, backingScaleFactor] {
                return renderAnnotatedWindowCapture(base, annotations, backingScaleFactor);
            });
        std::pair<QImage, QImage> rendered = co_await rendering;
        ensureResumable(self, stopToken);
        output = std::move(rendered.first);
        keepForPinning = std::move(rendered.second);
        toDraw.clear();
    }
    sessionCheck();

    switch (result.kind) {
    case CaptureEditResult::Kind::copy: {
        QCoro::Task<> copying = copyCapture(output, toDraw, sourceName, preferences,
                                            QStringLiteral("Annotated capture copied"), sessionID, sessionCheck,
                                            stopToken, result.selectionRect);
        co_await copying;
        // Overrides the pin source that copyCapture has just set from the rendered output. The
        // same session claims a second time here, so a repeated claim must succeed as long as no
        // newer capture has made one.
        if (self && !keepForPinning.isNull() && claimRecentCapture(sessionID)) {
            setLastPinSource(keepForPinning, std::nullopt, result.selectionRect);
        }
        co_return;
    }
    case CaptureEditResult::Kind::save: {
        // An older capture still finishing must not remove a recovery the newer one is offering.
        if (isCurrentCapture(sessionID)) {
            setPendingRecoveryAction(std::nullopt);
        }
        QCoro::Task<CaptureSaveOutput> saving = captureOutputPipeline().save(output, toDraw, sourceName, style_,
                                                                             saveDirectory_, preferences, sessionCheck);
        const CaptureSaveOutput saved = co_await saving;
        ensureResumable(self, stopToken);
        sessionCheck();
        // Claimed once and remembered, because both the result with its pin source and the
        // replacement further down depend on it.
        const bool recent = claimRecentCapture(sessionID);
        if (recent) {
            setLastResult(saved.url);
            setLastPinSource(saved.pinImage, saved.url, result.selectionRect);
        }
        if (isCurrentCapture(sessionID)) {
            setLastStatus(savedCaptureStatus(QFileInfo(saved.url).fileName(), strings_.language));
        }
        if (preferences.showNotification) {
            notifySavedCapture(saved.url);
        }
        playCompletionSound();
        log(DebugLogLevel::info, QStringLiteral("Annotated capture saved"),
            {{QStringLiteral("annotations"), QString::number(result.annotations.size())},
             {QStringLiteral("path"), saved.url},
             {QStringLiteral("imageWidth"), imageSide(saved.image.width())},
             {QStringLiteral("imageHeight"), imageSide(saved.image.height())}});
        // Has to come after the first setLastPinSource: it keeps the same file and place but swaps
        // in the picture without its rendering.
        if (recent && !keepForPinning.isNull()) {
            setLastPinSource(keepForPinning, saved.url, result.selectionRect);
        }
        co_return;
    }
    case CaptureEditResult::Kind::pin: {
        if (isCurrentCapture(sessionID)) {
            setPendingRecoveryAction(std::nullopt);
        }
        QCoro::Task<QImage> annotating =
            runUserInitiatedWork(stopToken, [renderer = captureOutputPipeline().annotationRenderer, base,
                                             annotations = result.annotations] { return renderer.render(base, annotations); });
        const QImage rendered = co_await annotating;
        ensureResumable(self, stopToken);
        sessionCheck();
        // Recorded before the test for a pin window, so the picture is kept for later even when
        // there is nothing to show it now.
        if (claimRecentCapture(sessionID)) {
            setLastPinSource(rendered, std::nullopt, result.selectionRect);
        }
        // Ends normally with a status text instead of an exception, so runEditingRounds does not
        // treat it as a failed output and ask for a retry.
        if (!captureIntegrations_.showPinnedImage) {
            if (isCurrentCapture(sessionID)) {
                setLastStatus(captureFlowUnavailableText(pinningTitle(strings_.language), strings_.language));
            }
            co_return;
        }
        captureIntegrations_.showPinnedImage(rendered, pinnedCapturePanelTitle(sourceName, strings_.language),
                                             result.selectionRect);
        if (isCurrentCapture(sessionID)) {
            setLastStatus(pinnedScreenshotStatus(strings_.language));
        }
        playCompletionSound();
        log(DebugLogLevel::info, QStringLiteral("Annotated capture pinned"),
            {{QStringLiteral("annotations"), QString::number(result.annotations.size())},
             {QStringLiteral("imageWidth"), imageSide(rendered.width())},
             {QStringLiteral("imageHeight"), imageSide(rendered.height())}});
        co_return;
    }
    }
}

// ---- Recent-capture pin --------------------------------------------------------------------

QImage AppState::lastPinSourceImage() const
{
    // The picture is held as pixels or, after compaction, as PNG bytes. Bytes take precedence, and
    // they are decoded anew on each call without being kept.
    if (lastPinSourcePNG_.isEmpty()) {
        return lastPinSourceImage_;
    }
    const QImage decoded = QImage::fromData(lastPinSourcePNG_, "PNG");
    // Decoding may yield another pixel format than the picture had, so the one noted at compaction
    // is restored. A null image, from bytes that fail to decode, is returned as it is.
    return decoded.isNull() ? decoded : decoded.convertToFormat(lastPinSourceFormat_);
}

// Swaps the pixels for PNG bytes to save memory while the picture waits for a possible pin.
// Encoding runs on a pool thread and the swap back on the application's thread; until then the
// pixels remain usable.
void AppState::compactLastPinSourceImage()
{
    if (lastPinSourceImage_.isNull()) {
        return;
    }
    const QPointer<AppState> self(this);
    const quint64 generation = lastPinSourceGeneration_;
    // Copying a QImage shares its pixels, so this is cheap and keeps them valid for the worker
    // even if the member is replaced meanwhile.
    QThreadPool::globalInstance()->start([self, image = lastPinSourceImage_, generation] {
        QByteArray png;
        try {
            png = encodePNG(image, PNGEncodingOptions{.compressionLevel = 1});
        } catch (const std::exception&) {
            return;  // the pixels stay as they are
        }
        // Queued to the application object's thread, so the guarded pointer is tested and the
        // members are changed there and not on the worker.
        QMetaObject::invokeMethod(qApp, [self, png = std::move(png), generation] {
            if (!self || self->lastPinSourceGeneration_ != generation) {
                return;  // a newer capture replaced the image meanwhile
            }
            // Must be read before the next line empties the image, as a null QImage only reports
            // an invalid format.
            self->lastPinSourceFormat_ = self->lastPinSourceImage_.format();
            self->lastPinSourceImage_ = QImage();
            self->lastPinSourcePNG_ = png;
            // The pixels may have been a frozen frame's own buffer: give that back too.
            self->idleMemoryRelease_->releaseNow();
        });
    });
}

// Prefers the picture kept in memory, then falls back to the last saved file, and otherwise says
// that there is nothing to pin.
void AppState::pinRecentCapture()
{
    if (!captureIntegrations_.showPinnedImage) {
        reportFlowUnavailable(QStringLiteral("pinRecentCapture"), pinningTitle(strings_.language));
        return;
    }
    if (!hasLastPinSourceImage()) {
        if (!lastResult_) {
            setLastStatus(nothingToPinStatus(strings_.language));
            return;
        }
        // Not awaited: the load continues on its own after this method returns, which is why it
        // reports its own errors.
        pinRecentCaptureFile(*lastResult_);
        return;
    }
    // Named for the file this very image was saved to: the last saved file may be an older
    // capture's when the newest was only copied or pinned.
    const QString title = lastPinSourceFile_ ? QFileInfo(*lastPinSourceFile_).fileName()
                                             : recentCaptureDefaultTitle(strings_.language);
    const QImage image = lastPinSourceImage();
    captureIntegrations_.showPinnedImage(image, title, lastPinSourcePlace_);
    setLastStatus(recentCapturePinnedStatus(title, strings_.language));
    playCompletionSound();
    log(DebugLogLevel::info, QStringLiteral("Recent capture pinned from raw pin cache"),
        {{QStringLiteral("path"), lastResult_.value_or(QStringLiteral("memory"))},
         {QStringLiteral("imageWidth"), imageSide(image.width())},
         {QStringLiteral("imageHeight"), imageSide(image.height())}});
}

// The path is taken by value because the caller does not wait, and the last result may change
// while the file is loading.
QCoro::Task<> AppState::pinRecentCaptureFile(QString file)
{
    QPointer<AppState> self(this);
    QImage image;
    try {
        QCoro::Task<QImage> loading = loadCapturedImage(file);
        image = co_await loading;
    } catch (...) {
        if (self) {
            self->handleError(std::current_exception());
        }
        co_return;
    }
    // The pin window was present when the load began, but is tested again because it may have been
    // removed during the wait.
    if (!self || !captureIntegrations_.showPinnedImage) {
        co_return;
    }
    const QString title = QFileInfo(file).fileName();
    captureIntegrations_.showPinnedImage(image, title, std::nullopt);
    setLastStatus(recentCapturePinnedStatus(title, strings_.language));
    playCompletionSound();
    log(DebugLogLevel::info, QStringLiteral("Recent capture pinned"), {{QStringLiteral("path"), file}});
}

} // namespace tavrinox
