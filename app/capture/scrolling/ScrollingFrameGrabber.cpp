/*
 * Fetches the pictures of a scrolling capture and waits for the screen to be ready for them. With
 * windows to leave out, a grab lists the windows and captures in one piece of background work;
 * without any, it takes the first capture call the service supports. The wait calls a grabber
 * again and again until the picture matches, the time is up or a grab fails.
 */
#include "app/capture/scrolling/ScrollingFrameGrabber.h"

#include "app/capture/CaptureTask.h"
#include "app/capture/ScreenCaptureKitService.h"
#include "app/foundation/concurrency/OffThread.h"
#include "app/foundation/concurrency/TaskCancellation.h"

#include <QElapsedTimer>

namespace tavrinox {

namespace {

// A free coroutine with its arguments by value: the frame never refers to a closure.
QCoro::Task<QImage> grabFrame(ScreenCaptureKitService service, Rect rect, QList<std::uint32_t> windowIDs)
{
        if (!windowIDs.isEmpty()) {
            // The window list and the synchronous grab share one piece of work, so neither holds
            // up the caller. The closure has its own copies of what it uses.
            auto work = [service, rect, windowIDs] {
                const Rect region = rect.standardized();
                QList<std::uint32_t> overlapping;
                for (const CaptureWindow& w : service.provider()->shareableContent().windows) {
                    if (windowIDs.contains(w.windowID) && w.frame.standardized().intersects(region)) {
                        overlapping.append(w.windowID);
                    }
                }
                // The rectangle goes on as it was given; the standardized one serves the overlap
                // test alone.
                return service.captureRegionSync(rect, overlapping, false, std::nullopt);
            };
            QCoro::Task<QImage> grabbing = runOffThread(std::move(work));
            co_return co_await grabbing;
        }
        // A region from x = 10.4 to 20.2 becomes 10 to 21, so the fractions at its edges are
        // covered.
        const Rect whole = rect.standardized().integral();
        // Written as !(width > 0), the test also catches NaN, which width <= 0 would let through.
        if (whole.isNull() || !(whole.width() > 0) || !(whole.height() > 0)) {
            throw ScreenCaptureKitCaptureError::emptySourceRect();
        }
        if (service.supportsConfiguredScreenshot()) {
            QCoro::Task<QImage> grabbing = service.captureConfiguredScreenshot(whole, false, std::nullopt, std::nullopt);
            co_return co_await grabbing;
        }
        if (service.supportsImageInRect()) {
            QCoro::Task<QImage> grabbing = service.captureImageInRect(whole);
            co_return co_await grabbing;
        }
        QCoro::Task<QImage> grabbing = service.captureRegion(whole, {}, false, std::nullopt);
        co_return co_await grabbing;
}

} // namespace

ScrollingCaptureService::FrameGrabber makeScrollingFrameGrabber(const ScreenCaptureKitService& service)
{
    return [service](Rect rect, QList<std::uint32_t> windowIDs) { return grabFrame(service, rect, std::move(windowIDs)); };
}

QCoro::Task<> awaitRegionShowing(ScrollingCaptureService::FrameGrabber grab, Rect rect, QImage frozen,
                                 std::chrono::milliseconds limit, std::stop_token stopToken)
{
    // QImage treats images of different formats as unequal, so both sides are brought to RGB32,
    // which has no alpha to compare either.
    const QImage expected = frozen.convertToFormat(QImage::Format_RGB32);
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        QImage shown;
        try {
            QCoro::Task<QImage> grabbing = grab(rect, {});
            shown = co_await grabbing;
        } catch (const std::exception&) {
            co_return;
        }
        // Stands outside the try block, so that a cancellation reaches the caller and is not taken
        // for a failed grab.
        checkCancellation(stopToken);
        // Images of different sizes cannot match, so they end the wait at once. The clock is read
        // after the grab, so even a limit of zero makes one comparison.
        if (shown.size() != expected.size() || shown.convertToFormat(QImage::Format_RGB32) == expected
            || clock.elapsed() >= limit.count()) {
            co_return;
        }
        QCoro::Task<> pausing = cancellableSleep(std::chrono::milliseconds(15), stopToken);
        co_await pausing;
    }
}

} // namespace tavrinox
