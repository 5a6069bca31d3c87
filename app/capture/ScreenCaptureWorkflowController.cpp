/*
 * Chooses one of three service calls for a screen rectangle and, in the four-argument overload,
 * surrounds the attempt with log entries. Both public overloads go through capture(), which takes
 * the filtered display capture when windows are to be left out and otherwise makes the rectangle
 * integral and tries the calls in a fixed order of preference. Errors travel as exceptions; the
 * logging overload holds one back just long enough to report it.
 */
#include "app/capture/ScreenCaptureWorkflowController.h"

#include "app/capture/CaptureLogMetadata.h"
#include "app/settings/AppSettings.h"

#include <QStringList>

namespace tavrinox {

ScreenCaptureWorkflowController::ScreenCaptureWorkflowController(ScreenCaptureKitService screenCaptureKitService,
                                                                 const AppSettings& settings)
    : screenCaptureKitService_(std::move(screenCaptureKitService)), settings_(settings)
{
}

QCoro::Task<QImage> ScreenCaptureWorkflowController::capture(Rect rect, QList<std::uint32_t> excludingWindowIDs) const
{
    // Read before the first suspension, so changing the setting while a capture runs does not
    // affect that capture.
    const bool showsCursor = settings_.includeCursor();
    const ScreenCaptureKitService service = screenCaptureKitService_;
    if (!excludingWindowIDs.isEmpty()) {
        // Windows to hide: the rectangle exactly as given, through the filtered display capture.
        QCoro::Task<QImage> capturing = service.captureRegion(rect, excludingWindowIDs, showsCursor, std::nullopt);
        co_return co_await capturing;
    }
    const Rect integral = rect.standardized().integral();
    // Written as !(side > 0) rather than side <= 0 so that a NaN side is refused as well. The
    // filtered path above has already returned and does not pass this check.
    if (integral.isNull() || !(integral.width() > 0) || !(integral.height() > 0)) {
        throw ScreenCaptureKitCaptureError::emptySourceRect();
    }
    if (service.supportsConfiguredScreenshot()) {
        QCoro::Task<QImage> capturing =
            service.captureConfiguredScreenshot(integral, showsCursor, std::nullopt, std::nullopt);
        co_return co_await capturing;
    }
    // This call has no cursor argument, so showsCursor plays no part here.
    if (service.supportsImageInRect()) {
        QCoro::Task<QImage> capturing = service.captureImageInRect(integral);
        co_return co_await capturing;
    }
    // Last choice because it returns just the part on the best display: a rectangle across two
    // displays comes back without the other display's share.
    QCoro::Task<QImage> capturing = service.captureRegion(integral, {}, showsCursor, std::nullopt);
    co_return co_await capturing;
}

QCoro::Task<QImage> ScreenCaptureWorkflowController::captureRegion(Rect rect) const
{
    QCoro::Task<QImage> capturing = capture(rect, {});
    co_return co_await capturing;
}

QCoro::Task<QImage> ScreenCaptureWorkflowController::captureRegion(Rect rect, QList<std::uint32_t> excludingWindowIDs,
                                                                   QString context, CaptureLogTarget logTarget) const
{
    QStringList ids;
    // Windows 12 and 40 are logged as "12,40"; no windows give an empty string.
    for (std::uint32_t id : excludingWindowIDs) {
        ids.append(QString::number(id));
    }
    LogMetadata start = rectLogMetadata(rect);
    start.insert(QStringLiteral("context"), context);
    start.insert(QStringLiteral("excludedOverlayWindows"), ids.join(QLatin1Char(',')));
    const LogMetadata layout = screenLayoutLogMetadata();
    start.insert(QStringLiteral("screens"), layout.value(QStringLiteral("screens")));
    start.insert(QStringLiteral("desktop"), layout.value(QStringLiteral("desktop")));
    if (logTarget.owner && logTarget.log) {
        logTarget.log(DebugLogLevel::info, QStringLiteral("ScreenCaptureKit region start"), start);
    }

    QImage image;
    std::exception_ptr failure;
    try {
        QCoro::Task<QImage> capturing = capture(rect, excludingWindowIDs);
        image = co_await capturing;
    } catch (...) {
        failure = std::current_exception();
    }
    // The owner is tested again after the wait, since it may have gone while the capture was
    // suspended. The rethrow stands outside that test, so the caller gets the failure even when
    // nobody is left to log it.
    if (failure) {
        if (logTarget.owner && logTarget.logCaptureFailure) {
            logTarget.logCaptureFailure(failure, context);
        }
        std::rethrow_exception(failure);
    }
    if (logTarget.owner && logTarget.log) {
        LogMetadata done = imageSizeLogMetadata(image);
        done.insert(QStringLiteral("context"), context);
        logTarget.log(DebugLogLevel::info, QStringLiteral("ScreenCaptureKit region succeeded"), done);
    }
    co_return image;
}

} // namespace tavrinox
