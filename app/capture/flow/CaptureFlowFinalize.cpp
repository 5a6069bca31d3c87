// Finalising a capture that skips the editor, and the report every finished output shares:
// status line (only while the capture is the current one), notification, completion sound, log.

#include "app/capture/flow/CaptureFlowController.h"

#include "app/capture/RecentCaptureState.h"
#include "app/capture/flow/CaptureEditor.h"
#include "app/foundation/models/CaptureFolders.h"
#include "app/foundation/services/AppServices.h"
#include "app/output/CaptureOutputPipeline.h"

#include "app/capture/flow/CaptureFlowResume.h"
#include "app/output/CaptureStatusTexts.h"
#include "app/output/SaveFolderOwner.h"
#include "app/output/flows/CaptureFlowTexts.h"
#include "app/output/flows/CompletionSound.h"
#include "app/settings/AppSettings.h"

#include <QDir>
#include <QFileInfo>

namespace tavrinox {

namespace {
QString flag(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
} // namespace

// Hands the image to the output pipeline and passes what comes back to finalizeCaptureResult,
// which does the reporting. The pipeline gets the same session check that runs again here after
// the wait.
QCoro::Task<> CaptureFlowController::finalizeCapture(QImage image, AnnotationDrawing drawing,
                                        QString sourceName, ExportPreferences preferences, QUuid sessionID,
                                        CaptureSessionCheck sessionCheck, std::optional<Rect> capturePlace)
{
    // Taken before the first wait: the controller can be destroyed while the pipeline works, and
    // only this pointer tells afterwards.
    QPointer<CaptureFlowController> self(this);
    // A superseded capture must not clear an offer on the status line that belongs to the newer
    // one.
    if (isCurrentCapture(sessionID)) {
        emit pendingPermissionCleared();
        emit pendingRecoveryActionCleared();
    }
    // Counted now because the drawing is moved into the pipeline below, and the log still needs
    // the number.
    const qsizetype annotationCount = qsizetype(drawing.annotations.size());
    QCoro::Task<CaptureFinalizeOutput> finalizing = captureOutputPipeline_.finalize(
        std::move(image), std::move(drawing), sourceName, screenshotStyle(), captureFolders_.saveDirectory(), preferences, sessionCheck);
    const CaptureFinalizeOutput output = co_await finalizing;
    // This has to come before any member is used again. The flow ends as cancelled, with no
    // report.
    if (!self) {
        throw TaskCancelledError();
    }
    // Throws when the capture may no longer go on. The report is then skipped, but nothing the
    // pipeline has already written or copied is undone here.
    sessionCheck();
    finalizeCaptureResult(output, preferences, sourceName, annotationCount, sessionID, capturePlace);
}

// Two separate questions decide what is reported. Being current governs the status line; claiming
// the recent capture governs the last result and the pin image. A superseded capture can fail the
// first and still pass the second, as long as no newer capture has finished its output.
void CaptureFlowController::finalizeCaptureResult(const CaptureFinalizeOutput& output, const ExportPreferences& preferences,
                                     const QString& sourceName, qsizetype annotationCount, const QUuid& sessionID,
                                     const std::optional<Rect>& capturePlace)
{
    const bool current = isCurrentCapture(sessionID);
    if (claimRecentCapture(sessionID)) {
        if (output.savedURL) {
            recentCapture_.setLastResult(*output.savedURL);
        }
        recentCapture_.setPinSource(output.pinImage, output.savedURL, capturePlace, output.pinPNG);
    }
    // With two completed actions A and B and no saved file the text is "A / B"; with none it is
    // the plain captured text. A saved file replaces either with a text that names the file.
    QString status = output.completedActions.isEmpty() ? strings().text(AppStringKey::captured)
                                                       : output.completedActions.join(QStringLiteral(" / "));
    if (output.savedURL) {
        status = savedCaptureStatus(QFileInfo(*output.savedURL).fileName(), strings().language);
    }
    if (current) {
        setLastStatus(status);
    }
    // A superseded capture's file was asked for all the same: it is announced.
    if (preferences.showNotification) {
        if (output.savedURL) {
            notifySavedCapture(*output.savedURL);
        } else {
            // The status text doubles as the title, even when a superseded capture left it off the
            // status line. The body depends on whether the clipboard was asked for.
            deliverNotification(status, preferences.copyToClipboard ? copiedCaptureNotificationBody(strings().language)
                                                                    : keptCaptureNotificationBody(strings().language));
        }
    }
    // A capture that was neither to be copied nor to be saved ends without a sound, though it may
    // still be announced above.
    if (preferences.copyToClipboard || preferences.saveToLocal) {
        playCompletionSound();
    }
    log(DebugLogLevel::info, QStringLiteral("Captured image finalized"),
        {{QStringLiteral("source"), sourceName},
         {QStringLiteral("annotations"), QString::number(annotationCount)},
         {QStringLiteral("copyToClipboard"), flag(preferences.copyToClipboard)},
         {QStringLiteral("saveToLocal"), flag(preferences.saveToLocal)},
         {QStringLiteral("format"), rawValue(preferences.format)},
         {QStringLiteral("deviceFrame"), rawValue(preferences.deviceFrame)},
         {QStringLiteral("path"), output.savedURL.value_or(QStringLiteral("none"))},
         {QStringLiteral("imageWidth"), QString::number(output.renderedImage.width())},
         {QStringLiteral("imageHeight"), QString::number(output.renderedImage.height())}});
}

void CaptureFlowController::notifySavedCapture(const QString& file)
{
    const QString home = services_.userFolders ? services_.userFolders->home : QDir::homePath();
    SavedCaptureNotificationTexts texts = savedCaptureNotificationTexts(file, strings().language, home);
    // Once per folder and run: the warning is the news, not every save.
    const QString folder = QFileInfo(file).absolutePath();
    // The folder is noted before its owner is looked up, so a folder with no foreign owner is not
    // looked up again either. Ten saves into one folder cost one lookup and give at most one
    // warning; the set lasts as long as the controller.
    if (!ownerCheckedFolders_.contains(folder)) {
        ownerCheckedFolders_.insert(folder);
        if (const std::optional<QString> owner = foreignSaveFolderOwner(folder)) {
            texts.body += QLatin1Char('\n') + foreignSaveFolderWarning(*owner, strings().language);
        }
    }
    deliverNotification(texts.title, texts.body, file);
}

// The setting silences both roads. A sound supplied by the integrations replaces the built-in one,
// and with neither present the call does nothing.
void CaptureFlowController::playCompletionSound()
{
    if (!appSettings_.completionSound()) {
        return;
    }
    if (captureIntegrations_.playSound) {
        captureIntegrations_.playSound();
    } else if (completionSound_) {
        completionSound_->play();
    }
}

void CaptureFlowController::requestDeviceFrameExport()
{
    setLastStatus(deviceFrameUnavailableStatus(strings().language));
    log(DebugLogLevel::info, QStringLiteral("Device frame export requested while disabled"));
}

} // namespace tavrinox
