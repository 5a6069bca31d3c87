// The window flow (a picked window, from the frozen screen or, where only the window's own content
// shows all of it, captured again by itself) and the full-display flow (the display under the
// pointer, cut from the frozen screen).

#include "app/capture/flow/CaptureFlowController.h"

#include "app/capture/flow/CaptureEditor.h"
#include "app/foundation/services/AppServices.h"
#include "app/output/CaptureOutputPipeline.h"

#include "app/capture/CaptureLogMetadata.h"
#include "app/capture/ScreenCaptureKitCaptureError.h"
#include "app/capture/ScreenCaptureKitService.h"
#include "app/capture/UserInitiatedWork.h"
#include "app/capture/flow/CaptureFlowResume.h"
#include "app/capture/flow/CaptureFlowSteps.h"
#include "app/capture/selection/ScreenshotOverlayController.h"
#include "app/output/ExportPreferences.h"
#include "core/output/WindowCaptureRenderer.h"
#include "app/settings/AppSettings.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace tavrinox {

namespace {

// The picked window's place on the frozen screen, in capture coordinates: its frame in the list
// read with the freeze, else its window-system frame flipped against the desktop.
Rect frozenFrameOf(const FrozenScreenCapture& frozen, const WindowCandidate& window)
{
    if (frozen.windows) {
        for (const CaptureWindow& listed : *frozen.windows) {
            if (listed.windowID == window.id) {
                return listed.frame;
            }
        }
    }
    return flippedInDesktop(window.appKitFrame, desktopUnionFrame(currentWindowSystemScreens()));
}

QString flag(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

// The display the user works on: the one under the pointer, else the primary, else the first;
// the whole desktop when there is no display at all.
Rect focusedDisplayFrame(const QList<WindowSystemScreen>& screens)
{
    if (screens.isEmpty()) {
        return desktopUnionFrame(screens);
    }
    const QList<QScreen*> qtScreens = QGuiApplication::screens();
    QScreen* focused = QGuiApplication::screenAt(QCursor::pos());
    if (!focused) {
        focused = QGuiApplication::primaryScreen();
    }
    const qsizetype index = qtScreens.indexOf(focused);
    return index >= 0 && index < screens.size() ? screens[index].frame : screens.first().frame;
}

} // namespace

QCoro::Task<> CaptureFlowController::runWindowCaptureFlow(QUuid sessionID, std::stop_token stopToken)
{
    QPointer<CaptureFlowController> self(this);
    if (!captureFlowSteps_) {
        throw ScreenCaptureKitCaptureError::captureFailed(QStringLiteral("No screen-capture service is available."));
    }
    QCoro::Task<> delay = captureFlowSteps_->waitForCaptureDelay(CaptureAction::window, stopToken);
    co_await delay;
    ensureFlowResumable(self, stopToken, sessionID);
    QCoro::Task<FrozenScreenCapture> freezing =
        captureFlowSteps_->captureFrozenScreen(QStringLiteral("window-selection"), takeScreenBeforeMenu(sessionID));
    const FrozenScreenCapture frozen = co_await freezing;
    ensureFlowResumable(self, stopToken, sessionID);
    QCoro::Task<WindowCandidate> picking = overlayController_->selectWindow(strings(), frozen, [self] {
        if (self && self->captureTask_) {
            self->captureTask_->cancel();
        }
    });
    const WindowCandidate window = co_await picking;
    ensureFlowResumable(self, stopToken, sessionID);

    const bool keepShadow = appSettings_.windowShadow();
    LogMetadata selected = rectLogMetadata(window.appKitFrame);
    selected.insert(QStringLiteral("windowID"), QString::number(window.id));
    selected.insert(QStringLiteral("owner"), window.ownerName);
    selected.insert(QStringLiteral("title"), window.title);
    selected.insert(QStringLiteral("keepShadow"), flag(keepShadow));
    log(DebugLogLevel::info, QStringLiteral("Window selected"), selected);

    // The user picked what the frozen screen showed. A screen read now would show the same
    // covering windows, and parts of the window that its application has not repainted since the
    // overlay went: the frozen screen serves, unless the layer holds the window's own content and
    // the frozen screen does not show all of it.
    QImage captured;
    if (!screenCaptureService_->capturesWindowContent() || frozen.showsWindowInFull(window.id)) {
        captured = frozen.imageOfRect(frozenFrameOf(frozen, window));
        LogMetadata cut = imageSizeLogMetadata(captured);
        cut.insert(QStringLiteral("windowID"), QString::number(window.id));
        log(DebugLogLevel::info, QStringLiteral("Window taken from the frozen screen"), cut);
    } else {
        // Should the layer fall back to the screen after all, the overlay must not be there.
        overlayController_->dismissIfIdle();
        log(DebugLogLevel::info, QStringLiteral("ScreenCaptureKit window start"),
            {{QStringLiteral("context"), QStringLiteral("window")},
             {QStringLiteral("windowID"), QString::number(window.id)},
             {QStringLiteral("keepShadow"), QStringLiteral("false")}});
        try {
            QCoro::Task<QImage> capturing = screenCaptureService_->captureWindow(window.id, false, std::nullopt);
            captured = co_await capturing;
        } catch (...) {
            if (self) {
                self->logCaptureFailure(std::current_exception(), QStringLiteral("window"));
            }
            throw;
        }
        LogMetadata succeeded = imageSizeLogMetadata(captured);
        succeeded.insert(QStringLiteral("context"), QStringLiteral("window"));
        log(DebugLogLevel::info, QStringLiteral("ScreenCaptureKit window succeeded"), succeeded);
    }
    ensureFlowResumable(self, stopToken, sessionID);
    // The window is in hand: a newer capture no longer stops this one.
    beginCaptureOutput(sessionID, QStringLiteral("window"));

    QCoro::Task<QImage> trimming =
        runUserInitiatedWork(stopToken, [captured] { return WindowCaptureRenderer::trimmingTransparentCanvas(captured); });
    const QImage trimmed = co_await trimming;
    ensureFlowResumable(self, stopToken, sessionID);

    const double windowScale = backingScaleFactor(window.appKitFrame);
    const Rect selectionRect = WindowCaptureSelectionRect::visibleContentFrame(
        window.appKitFrame, Size{double(trimmed.width()), double(trimmed.height())}, windowScale, false, 80);
    checkCancellation(stopToken);
    QCoro::Task<> handOff = handOffCapturedImage(
        trimmed, QStringLiteral("window"), selectionRect, keepShadow ? windowScale : 0, !keepShadow, frozen,
        [self] {
            if (self && self->overlayController_) {
                self->overlayController_->dismissIfIdle();
            }
        },
        sessionID, captureSessionCheck(sessionID, stopToken), stopToken);
    co_await handOff;
}

QCoro::Task<> CaptureFlowController::runFullDisplayCaptureFlow(QUuid sessionID, std::stop_token stopToken)
{
    QPointer<CaptureFlowController> self(this);
    if (!captureFlowSteps_) {
        throw ScreenCaptureKitCaptureError::captureFailed(QStringLiteral("No screen-capture service is available."));
    }
    QCoro::Task<> delay = captureFlowSteps_->waitForCaptureDelay(CaptureAction::fullDisplay, stopToken);
    co_await delay;
    ensureFlowResumable(self, stopToken, sessionID);
    // Nothing more is asked of the user: a newer capture no longer stops this one.
    beginCaptureOutput(sessionID, QStringLiteral("fullDisplay"));
    QCoro::Task<FrozenScreenCapture> freezing =
        captureFlowSteps_->captureFrozenScreen(QStringLiteral("fullDisplay"), takeScreenBeforeMenu(sessionID));
    const FrozenScreenCapture frozen = co_await freezing;
    ensureFlowResumable(self, stopToken, sessionID);

    const QList<WindowSystemScreen> screens = currentWindowSystemScreens();
    const Rect display = focusedDisplayFrame(screens);
    const QImage image = frozen.croppedImage(display, desktopUnionFrame(screens));
    checkCancellation(stopToken);
    QCoro::Task<> handOff = handOffCapturedImage(image, QStringLiteral("fullDisplay"), display, 0, true, frozen, {},
                                                 sessionID, captureSessionCheck(sessionID, stopToken), stopToken);
    co_await handOff;
}

} // namespace tavrinox
