#include "app/capture/scrolling/ScrollingFrameGrabber.h"

#include "app/capture/ScreenCaptureKitService.h"
#include "app/foundation/concurrency/OffThread.h"

namespace tavrinox {

namespace {

// A free coroutine with its arguments by value: the frame never refers to a closure.
QCoro::Task<QImage> grabFrame(ScreenCaptureKitService service, Rect rect, QList<std::uint32_t> windowIDs)
{
        if (!windowIDs.isEmpty()) {
            auto work = [service, rect, windowIDs] {
                const Rect region = rect.standardized();
                QList<std::uint32_t> overlapping;
                for (const CaptureWindow& w : service.provider()->shareableContent().windows) {
                    if (windowIDs.contains(w.windowID) && w.frame.standardized().intersects(region)) {
                        overlapping.append(w.windowID);
                    }
                }
                return service.captureRegionSync(rect, overlapping, false, std::nullopt);
            };
            QCoro::Task<QImage> grabbing = runOffThread(std::move(work));
            co_return co_await grabbing;
        }
        const Rect whole = rect.standardized().integral();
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

} // namespace tavrinox
