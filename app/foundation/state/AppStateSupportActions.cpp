// Support actions of AppState: the capture diagnostic, and the most recent capture revealed or
// pinned (its image, or the last saved file, in a pinned panel). The debug report, log and mode
// are SupportActions'; the save folder's actions CaptureFolderService's.

#include "app/foundation/state/AppState.h"

#include <QFileInfo>
#include <QPointer>

#include "app/capture/ScreenCaptureKitService.h"
#include "app/capture/ScreenCaptureWorkflowController.h"
#include "app/capture/flow/CaptureFlowController.h"
#include "app/output/CapturedImageLoader.h"
#include "app/output/flows/CaptureFlowTexts.h"
#include "app/output/flows/FlowAvailabilityText.h"

namespace tavrinox {

namespace {

QString imageSide(int pixels) { return QString::number(pixels); }

} // namespace

void AppState::runCaptureDiagnostic()
{
    setLastStatus(strings().text(AppStringKey::runningDiagnostics));
    log(DebugLogLevel::info, QStringLiteral("Screen capture diagnostic started"));
    runCaptureDiagnosticTask();
}

QCoro::Task<void> AppState::runCaptureDiagnosticTask()
{
    QPointer<AppState> self(this);
    probeScreenCapturePermission(QStringLiteral("diagnostic"));
    std::exception_ptr failure;
    QImage image;
    try {
        ScreenCaptureWorkflowController* workflow = captureFlow().screenCaptureWorkflowController();
        if (!workflow) {
            throw ScreenCaptureKitCaptureError::captureFailed(QStringLiteral("No screen-capture service is available."));
        }
        QCoro::Task<QImage> capture = workflow->captureRegion(Rect(0, 0, 8, 8));
        image = co_await capture;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    if (failure) {
        handleError(failure);
    } else {
        setLastStatus(strings().text(AppStringKey::diagnosticSucceeded) + QLatin1Char(' ')
                      + QString::number(image.width()) + QLatin1Char('x') + QString::number(image.height()));
    }
    // The check is asked for from a menu, mostly away from the dashboard's status line: its
    // result, good or bad, is also told where the user is.
    deliverNotification(strings().text(AppStringKey::runCaptureDiagnostic), lastStatus());
    refreshPermissionSnapshot();
}

void AppState::openRecentCapture()
{
    if (!lastResult()) {
        setPendingRecoveryAction(AppRecoveryAction::captureRegion);
        setLastStatus(LocalizedText{"No recent capture yet. Start a region capture first.",
                                    "还没有最近截图。先进行一次区域截图。",
                                    "最近の撮影はまだありません。まず範囲撮影を開始してください。",
                                    "Aún no hay captura reciente. Inicia una captura de región primero.",
                                    "아직 최근 캡처가 없습니다. 먼저 영역 캡처를 시작하세요."}
                          .in(strings().language));
        log(DebugLogLevel::info, QStringLiteral("Recent capture requested with no last result"));
        return;
    }
    setPendingRecoveryAction(std::nullopt);
    if (services_.fileRevealer) {
        services_.fileRevealer->reveal(*lastResult());
    }
    setLastStatus(QFileInfo(*lastResult()).fileName());
    log(DebugLogLevel::info, QStringLiteral("Recent capture revealed"), {{QStringLiteral("path"), *lastResult()}});
}

void AppState::pinRecentCapture()
{
    if (!captureFlow_->captureIntegrations().showPinnedImage) {
        reportFlowUnavailable(QStringLiteral("pinRecentCapture"), pinningTitle(strings().language));
        return;
    }
    if (!hasLastPinSourceImage()) {
        if (!lastResult()) {
            setLastStatus(nothingToPinStatus(strings().language));
            return;
        }
        pinRecentCaptureFile(*lastResult());
        return;
    }
    // Named for the file this very image was saved to: the last saved file may be an older
    // capture's when the newest was only copied or pinned.
    const QString title = lastPinSourceFile() ? QFileInfo(*lastPinSourceFile()).fileName()
                                             : recentCaptureDefaultTitle(strings().language);
    const QImage image = lastPinSourceImage();
    captureFlow_->captureIntegrations().showPinnedImage(image, title, lastPinSourcePlace());
    setLastStatus(recentCapturePinnedStatus(title, strings().language));
    captureFlow_->playCompletionSound();
    log(DebugLogLevel::info, QStringLiteral("Recent capture pinned from raw pin cache"),
        {{QStringLiteral("path"), lastResult().value_or(QStringLiteral("memory"))},
         {QStringLiteral("imageWidth"), imageSide(image.width())},
         {QStringLiteral("imageHeight"), imageSide(image.height())}});
}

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
    if (!self || !captureFlow_->captureIntegrations().showPinnedImage) {
        co_return;
    }
    const QString title = QFileInfo(file).fileName();
    captureFlow_->captureIntegrations().showPinnedImage(image, title, std::nullopt);
    setLastStatus(recentCapturePinnedStatus(title, strings().language));
    captureFlow_->playCompletionSound();
    log(DebugLogLevel::info, QStringLiteral("Recent capture pinned"), {{QStringLiteral("path"), file}});
}

} // namespace tavrinox
