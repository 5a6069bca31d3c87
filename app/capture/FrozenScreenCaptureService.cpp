/*
 * Captures each screen that has a display number in its own thread-pool job, with one more job
 * reading the window list, and returns the results as one capture. startFreeze prepares and
 * launches the jobs, both public freezes wait for the children, and finishFreeze builds the result
 * or rethrows the first error. The jobs share one Collected block and write to it under its mutex.
 * finishFreeze reads that block without the lock, so it must run only after the children have
 * finished.
 */
#include "app/capture/FrozenScreenCaptureService.h"

#include "app/foundation/PerformanceSignposts.h"

#include <QCoro/QCoroFuture>
#include <QFuture>
#include <QMutex>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>

namespace tavrinox {

namespace {


// Chooses the capture call for one display. Excluded windows force the region capture, because the
// other two calls take no window list. Without exclusions the order is configured screenshot, then
// image in a rectangle, then a region capture with an empty list.
QImage captureOne(const ScreenCaptureKitService& service, const FrozenScreenCaptureRequest& request,
                  const QList<std::uint32_t>& excluded, bool showsCursor)
{
    if (!excluded.isEmpty()) {
        return service.captureRegionSync(request.captureFrame, excluded, showsCursor, std::nullopt);
    }
    // The region path above normalises and checks its own rectangle; the paths below do not, so an
    // empty one is refused here before it reaches the provider.
    const Rect rect = request.captureFrame.standardized().integral();
    if (rect.isEmpty()) {
        throw ScreenCaptureKitCaptureError::emptySourceRect();
    }
    // Passing the request's scale spares captureConfiguredScreenshotSync a read of the shareable
    // content, as long as that scale is finite and positive.
    if (service.supportsConfiguredScreenshot()) {
        return service.captureConfiguredScreenshotSync(rect, showsCursor, std::nullopt, request.nativeDisplayScale);
    }
    if (service.supportsImageInRect()) {
        return service.captureImageInRectSync(rect);
    }
    return service.captureRegionSync(rect, {}, showsCursor, std::nullopt);
}

} // namespace

// Owned jointly by the Freeze and its jobs, so a job still running can write here even if the
// Freeze has gone. Snapshots are in order of completion, not of screens. An unset window list
// means it could not be read, which differs from an empty one.
struct FrozenScreenCaptureService::Collected {
    QMutex mutex;
    QList<FrozenScreenSnapshot> snapshots;
    std::optional<QList<CaptureWindow>> windows;
    std::exception_ptr firstError;
};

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
    // The union is taken over all screens, including those skipped below, so leaving a screen out
    // does not shift the flipped frames of the others.
    const Rect desktop = desktopUnionFrame(screens);
    QList<FrozenScreenCaptureRequest> result;
    for (const WindowSystemScreen& screen : screens) {
        if (!screen.displayID) {
            continue;
        }
        result.append(FrozenScreenCaptureRequest{*screen.displayID, screen.frame,
                                                 flippedInDesktop(screen.frame, desktop),
                                                 screen.backingScaleFactor});
    }
    return result;
}

FrozenScreenCaptureService::Freeze FrozenScreenCaptureService::startFreeze(QList<std::uint32_t> excludingWindowIDs) const
{
    // The jobs capture copies instead of this, so they do not depend on the service outliving
    // them.
    const ScreenCaptureKitService service = screenCaptureKitService_;
    const std::function<bool()> includeCursor = includeCursor_;
    const QList<FrozenScreenCaptureRequest> requests = this->requests();
    if (exclusions_) {
        for (std::uint32_t id : exclusions_->excludedWindowIDs()) {
            // An ID given by the caller and also registered is listed once.
            if (!excludingWindowIDs.contains(id)) {
                excludingWindowIDs.append(id);
            }
        }
    }

    PerformanceSignposter& signposter = performanceSignposter();
    Freeze freeze;
    freeze.interval = signposter.beginInterval(SignpostInterval::freezeDesktop, signposter.makeSignpostID());
    // The interval is already open and finishFreeze will not run on this path, so it is closed
    // here before the throw.
    if (requests.isEmpty()) {
        signposter.endInterval(SignpostInterval::freezeDesktop, freeze.interval);
        throw FrozenScreenCaptureError(FrozenScreenCaptureError::Code::emptySnapshots);
    }

    auto collected = std::make_shared<Collected>();
    freeze.collected = collected;
    for (const FrozenScreenCaptureRequest& request : requests) {
        // The setting is read per display, on this thread: the defaults are not shared across threads.
        const bool showsCursor = includeCursor ? includeCursor() : false;
        freeze.children.append(QtConcurrent::run([service, request, excludingWindowIDs, showsCursor, collected] {
            {
                // The lock covers only this check. Holding it during the capture would make the
                // displays wait for one another. A job past this point still finishes after
                // another fails, but its snapshot is then discarded by the rethrow in
                // finishFreeze.
                QMutexLocker lock(&collected->mutex);
                if (collected->firstError) {
                    return;  // the freeze already failed
                }
            }
            try {
                // The capture happens while the snapshot is built, before the lock is taken; only
                // the append is serialised.
                FrozenScreenSnapshot snapshot{request.displayID, request.appKitFrame, request.captureFrame,
                                              captureOne(service, request, excludingWindowIDs, showsCursor),
                                              request.nativeDisplayScale};
                QMutexLocker lock(&collected->mutex);
                collected->snapshots.append(std::move(snapshot));
            } catch (...) {
                // The error is stored instead of leaving the job, so waiting on this child does
                // not throw and finishFreeze still gets to close the interval. Later errors are
                // dropped.
                QMutexLocker lock(&collected->mutex);
                if (!collected->firstError) {
                    collected->firstError = std::current_exception();
                }
            }
        }));
    }
    // The window list goes with the images: a window pick offers and judges what they show.
    freeze.children.append(QtConcurrent::run([service, excludingWindowIDs, collected] {
        try {
            QList<CaptureWindow> windows = service.provider()->shareableContent().windows;
            // The same exclusions as for the images, so the list offers no window that was left
            // out of them.
            windows.removeIf([&](const CaptureWindow& w) { return excludingWindowIDs.contains(w.windowID); });
            QMutexLocker lock(&collected->mutex);
            collected->windows = std::move(windows);
        } catch (const std::exception&) {
            // Without the list a pick reads it again and nothing is taken as fully shown.
        }
    }));
    return freeze;
}

FrozenScreenCapture FrozenScreenCaptureService::finishFreeze(const Freeze& freeze)
{
    // Ended before the error check, so a failed freeze closes its interval too.
    performanceSignposter().endInterval(SignpostInterval::freezeDesktop, freeze.interval);
    if (freeze.collected->firstError) {
        std::rethrow_exception(freeze.collected->firstError);
    }
    return FrozenScreenCapture{freeze.collected->snapshots, freeze.collected->windows};
}

QCoro::Task<FrozenScreenCapture> FrozenScreenCaptureService::freezeDesktop(QList<std::uint32_t> excludingWindowIDs) const
{
    Freeze freeze = startFreeze(std::move(excludingWindowIDs));
    // The children already run in parallel, so awaiting them in turn takes about as long as the
    // slowest one, not the sum.
    for (QFuture<void>& child : freeze.children) {
        co_await child;
    }
    co_return finishFreeze(freeze);
}

FrozenScreenCapture FrozenScreenCaptureService::freezeDesktopNow(QList<std::uint32_t> excludingWindowIDs) const
{
    Freeze freeze = startFreeze(std::move(excludingWindowIDs));
    for (QFuture<void>& child : freeze.children) {
        child.waitForFinished();
    }
    return finishFreeze(freeze);
}

} // namespace tavrinox
