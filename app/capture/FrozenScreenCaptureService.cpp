#include "app/capture/FrozenScreenCaptureService.h"

#include "app/foundation/PerformanceSignposts.h"

#include <QCoro/QCoroFuture>
#include <QFuture>
#include <QMutex>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>

namespace tavrinox {

namespace {

struct Collected {
    QMutex mutex;
    QList<FrozenScreenSnapshot> snapshots;
    std::exception_ptr firstError;
};

QImage captureOne(const ScreenCaptureKitService& service, const FrozenScreenCaptureRequest& request,
                  const QList<std::uint32_t>& excluded, bool showsCursor)
{
    if (!excluded.isEmpty()) {
        return service.captureRegionSync(request.captureFrame, excluded, showsCursor, std::nullopt);
    }
    const Rect rect = request.captureFrame.standardized().integral();
    if (rect.isEmpty()) {
        throw ScreenCaptureKitCaptureError::emptySourceRect();
    }
    if (service.supportsConfiguredScreenshot()) {
        return service.captureConfiguredScreenshotSync(rect, showsCursor, std::nullopt, request.nativeDisplayScale);
    }
    if (service.supportsImageInRect()) {
        return service.captureImageInRectSync(rect);
    }
    return service.captureRegionSync(rect, {}, showsCursor, std::nullopt);
}

} // namespace

FrozenScreenCaptureService::FrozenScreenCaptureService(ScreenCaptureKitService screenCaptureKitService,
                                                       std::function<bool()> includeCursor,
                                                       std::shared_ptr<const CaptureExclusionRegistry> exclusions)
    : screenCaptureKitService_(std::move(screenCaptureKitService)), includeCursor_(std::move(includeCursor)),
      exclusions_(std::move(exclusions))
{
}

QList<FrozenScreenCaptureRequest> FrozenScreenCaptureService::requests() const
{
    const QList<WindowSystemScreen> screens = screenCaptureKitService_.provider()->screens();
    const Rect desktop = desktopUnionFrame(screens);
    QList<FrozenScreenCaptureRequest> result;
    for (const WindowSystemScreen& screen : screens) {
        if (!screen.displayID) {
            continue;
        }
        result.append(FrozenScreenCaptureRequest{*screen.displayID, screen.frame,
                                                 captureFrameForScreen(screen.frame, desktop),
                                                 screen.backingScaleFactor});
    }
    return result;
}

QCoro::Task<FrozenScreenCapture> FrozenScreenCaptureService::freezeDesktop(QList<std::uint32_t> excludingWindowIDs) const
{
    const ScreenCaptureKitService service = screenCaptureKitService_;
    const std::function<bool()> includeCursor = includeCursor_;
    const QList<FrozenScreenCaptureRequest> requests = this->requests();
    if (exclusions_) {
        for (std::uint32_t id : exclusions_->excludedWindowIDs()) {
            if (!excludingWindowIDs.contains(id)) {
                excludingWindowIDs.append(id);
            }
        }
    }

    PerformanceSignposter& signposter = performanceSignposter();
    const SignpostIntervalState interval =
        signposter.beginInterval(SignpostInterval::freezeDesktop, signposter.makeSignpostID());
    if (requests.isEmpty()) {
        signposter.endInterval(SignpostInterval::freezeDesktop, interval);
        throw FrozenScreenCaptureError(FrozenScreenCaptureError::Code::emptySnapshots);
    }

    auto collected = std::make_shared<Collected>();
    QList<QFuture<void>> children;
    for (const FrozenScreenCaptureRequest& request : requests) {
        // The setting is read per display, on this thread: the defaults are not shared across threads.
        const bool showsCursor = includeCursor ? includeCursor() : false;
        children.append(QtConcurrent::run([service, request, excludingWindowIDs, showsCursor, collected] {
            {
                QMutexLocker lock(&collected->mutex);
                if (collected->firstError) {
                    return;  // the freeze already failed
                }
            }
            try {
                FrozenScreenSnapshot snapshot{request.displayID, request.appKitFrame, request.captureFrame,
                                              captureOne(service, request, excludingWindowIDs, showsCursor)};
                QMutexLocker lock(&collected->mutex);
                collected->snapshots.append(std::move(snapshot));
            } catch (...) {
                QMutexLocker lock(&collected->mutex);
                if (!collected->firstError) {
                    collected->firstError = std::current_exception();
                }
            }
        }));
    }
    for (QFuture<void>& child : children) {
        co_await child;
    }
    signposter.endInterval(SignpostInterval::freezeDesktop, interval);
    if (collected->firstError) {
        std::rethrow_exception(collected->firstError);
    }
    FrozenScreenCapture capture{collected->snapshots};
    co_return capture;
}

} // namespace tavrinox
