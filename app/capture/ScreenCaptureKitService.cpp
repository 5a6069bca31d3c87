/*
 * Captures regions, screenshots and single windows through a ScreenCaptureProvider. The Sync
 * methods do the work on the calling thread, and the coroutines copy the service and run the
 * matching Sync method through runOffThread. Where a display or window must be looked up, the
 * shareable content is read anew on each call. Image calls pass through platformCapture, which
 * gives callers one error type for platform failures and missing images.
 */
#include "app/capture/ScreenCaptureKitService.h"

#include "core/output/WindowCaptureRenderer.h"

#include "app/foundation/concurrency/OffThread.h"
#include "core/capture/CaptureDisplaySelector.h"

#include <cmath>
#include <limits>

namespace tavrinox {

namespace {

// Zero, negative, infinite and NaN scales become 1, so a size computed from the result is not
// spoiled by a bad display value.
double usableScale(double scale) { return std::isfinite(scale) && scale > 0 ? scale : 1.0; }

// The returned reference points into content, so the caller must keep content alive while using
// it. The frames are collected in display order, which lets the chosen index serve both lists.
const CaptureDisplay& bestDisplay(const ShareableContent& content, const Rect& rect)
{
    QList<Rect> frames;
    for (const CaptureDisplay& d : content.displays) {
        frames.append(d.frame);
    }
    const auto index = CaptureDisplaySelector::bestDisplayIndex(rect, frames);
    if (!index) {
        throw ScreenCaptureKitCaptureError::displayNotFound();
    }
    return content.displays[*index];
}

// Layer failures of a capture call become captureFailed; no image becomes emptyScreenshotOutput.
template <typename F>
QImage platformCapture(F call)
{
    QImage image;
    try {
        // Only the platform error type is translated; other exceptions pass through unchanged.
        image = call();
    } catch (const ScreenCapturePlatformError& e) {
        throw ScreenCaptureKitCaptureError::captureFailed(e.localizedDescription());
    }
    if (image.isNull()) {
        throw ScreenCaptureKitCaptureError::emptyScreenshotOutput();
    }
    return image;
}

// Rounds to the nearest pixel but not below 1: 99.5 gives 100, and 0.3 gives 1 instead of an empty
// side.
int roundedSide(double side) { return std::max(1, int(std::lround(side))); }

} // namespace

ScreenCaptureKitService::ScreenCaptureKitService(std::shared_ptr<ScreenCaptureProvider> provider,
                                                 WindowImageRenderer windowRenderer)
    : provider_(std::move(provider)), windowRenderer_(std::move(windowRenderer))
{
}

bool ScreenCaptureKitService::supportsConfiguredScreenshot() const
{
    return provider_->capabilities().configuredScreenshot;
}

bool ScreenCaptureKitService::capturesWindowContent() const
{
    // A provider that fails to answer counts as not capturing window content, so callers need not
    // handle an error from this query.
    try {
        return provider_->capturesWindowContent();
    } catch (const std::exception&) {
        return false;
    }
}

bool ScreenCaptureKitService::supportsImageInRect() const { return provider_->capabilities().imageInRect; }

QSize ScreenCaptureKitService::outputSize(const Rect& rect, double scale)
{
    // Saturated in double before the conversion: NaN or an out-of-range value must not reach int.
    const auto side = [](double points, double pixelsPerPoint) {
        // Partial pixels round up so the edge is not cut off: 100.25 points at scale 2 are 200.5
        // pixels, giving 201.
        const double pixels = std::ceil(points * pixelsPerPoint);
        // Written as a negation because comparisons with NaN are false; NaN, zero and negative
        // sizes all end as 1.
        if (!(pixels >= 1)) {
            return 1;
        }
        return pixels >= double(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max() : int(pixels);
    };
    return QSize(side(rect.width(), scale), side(rect.height(), scale));
}

// Captures from one display only: the best match for the rectangle is chosen, and whatever lies
// outside that display is clipped away.
QImage ScreenCaptureKitService::captureRegionSync(const Rect& rect, const QList<std::uint32_t>& excludingWindowIDs,
                                                  bool showsCursor, std::optional<double> outputScale) const
{
    const ShareableContent content = provider_->shareableContent();
    const CaptureDisplay& display = bestDisplay(content, rect);
    // On a display 1000 wide starting at 0, a rectangle from x 900 with width 200 keeps only its
    // first 100 points.
    const Rect clipped = rect.standardized().intersection(display.frame);
    if (clipped.isNull() || !(clipped.size.width > 0) || !(clipped.size.height > 0)) {
        throw ScreenCaptureKitCaptureError::emptySourceRect();
    }
    QList<CaptureWindow> excluded;
    // The provider takes window records, not IDs. An ID with no window in the current content is
    // skipped without an error.
    for (const CaptureWindow& w : content.windows) {
        if (excludingWindowIDs.contains(w.windowID)) {
            excluded.append(w);
        }
    }
    // An output scale that is not a finite positive number cannot size an image: the display's own
    // scale stands in for it.
    const double scale = outputScale && std::isfinite(*outputScale) && *outputScale > 0
        ? *outputScale
        : usableScale(display.pointPixelScale);
    // The provider gets the source rectangle relative to the display, in points, and the output
    // size in pixels, taken from the clipped area and not from the requested one.
    const Rect local = CaptureDisplaySelector::localRect(clipped, display.frame);
    const QSize size = outputSize(local, scale);
    return platformCapture([&] { return provider_->captureDisplay(display, local, size, excluded, showsCursor); });
}

double ScreenCaptureKitService::displayScaleSync(const Rect& rect) const
{
    const ShareableContent content = provider_->shareableContent();
    return usableScale(bestDisplay(content, rect).pointPixelScale);
}

QImage ScreenCaptureKitService::captureConfiguredScreenshotSync(const Rect& rect, bool showsCursor,
                                                                std::optional<double> outputScale,
                                                                std::optional<double> nativeDisplayScale) const
{
    Q_UNUSED(outputScale);  // the scale of a configured screenshot is always the display's own
    // A usable native scale avoids reading the shareable content; otherwise displayScaleSync looks
    // the display up and may throw displayNotFound.
    const double scale = nativeDisplayScale && std::isfinite(*nativeDisplayScale) && *nativeDisplayScale > 0
        ? *nativeDisplayScale
        : displayScaleSync(rect);
    const QSize size = outputSize(rect, scale);
    return platformCapture([&] { return provider_->captureScreenshot(rect, size, showsCursor); });
}

QImage ScreenCaptureKitService::captureImageInRectSync(const Rect& rect) const
{
    return platformCapture([&] { return provider_->captureImageInRect(rect); });
}

QImage ScreenCaptureKitService::captureWindowSync(std::uint32_t windowID, bool keepShadow,
                                                  std::optional<Size> outputSize) const
{
    const ShareableContent content = provider_->shareableContent();
    // Points into content.windows, so content has to stay alive and unchanged until the capture
    // below is done.
    const CaptureWindow* target = nullptr;
    for (const CaptureWindow& w : content.windows) {
        if (w.windowID == windowID) {
            target = &w;
            break;
        }
    }
    if (!target) {
        throw ScreenCaptureKitCaptureError::windowNotFound(windowID);
    }
    // The window's pixel scale is that of the display it sits on most.
    double scale = 1;
    QList<Rect> frames;
    for (const CaptureDisplay& d : content.displays) {
        frames.append(d.frame);
    }
    // If no display is chosen the scale stays 1 and the capture goes on, unlike a region capture,
    // which fails with displayNotFound.
    if (const auto index = CaptureDisplaySelector::bestDisplayIndex(target->frame, frames)) {
        scale = usableScale(content.displays[*index].pointPixelScale);
    }

    std::optional<QSize> size;
    // A requested size is taken as pixels and is not multiplied by the scale.
    if (outputSize) {
        size = QSize(roundedSide(outputSize->width), roundedSide(outputSize->height));
    }
    // Without configured screenshots the provider is always given a size: a 300 by 200 frame at
    // scale 2 asks for 600 by 400. With them, an unset size is passed on as it is. The empty-frame
    // check applies even when the caller gave a size.
    if (!supportsConfiguredScreenshot()) {
        const Rect frame = target->frame.standardized();
        if (frame.isEmpty()) {
            throw ScreenCaptureKitCaptureError::emptySourceRect();
        }
        if (!size) {
            // Qualified because the outputSize parameter hides the static method of the same name.
            size = ScreenCaptureKitService::outputSize(frame, scale);
        }
    }
    const QImage image = platformCapture([&] { return provider_->captureWindow(*target, size); });
    // An injected renderer replaces the built-in one; both receive the display's scale, even when
    // the caller asked for another output size.
    if (windowRenderer_) {
        return windowRenderer_(image, scale, keepShadow);
    }
    return WindowCaptureRenderer().render(image, scale, keepShadow);
}

QCoro::Task<QImage> ScreenCaptureKitService::captureRegion(Rect rect, QList<std::uint32_t> excludingWindowIDs,
                                                           bool showsCursor, std::optional<double> outputScale) const
{
    // The work holds its own copy, so it does not depend on this object staying alive. Copies
    // share one provider, which is therefore called from wherever the work runs.
    const ScreenCaptureKitService self = *this;
    auto work = [self, rect, ids = std::move(excludingWindowIDs), showsCursor, outputScale] {
        return self.captureRegionSync(rect, ids, showsCursor, outputScale);
    };
    auto task = runOffThread(std::move(work));
    co_return co_await task;
}

QCoro::Task<QImage> ScreenCaptureKitService::captureConfiguredScreenshot(Rect rect, bool showsCursor,
                                                                         std::optional<double> outputScale,
                                                                         std::optional<double> nativeDisplayScale) const
{
    const ScreenCaptureKitService self = *this;
    // The parameters are captured by value, since the work may run while the caller goes on.
    auto work = [self, rect, showsCursor, outputScale, nativeDisplayScale] {
        return self.captureConfiguredScreenshotSync(rect, showsCursor, outputScale, nativeDisplayScale);
    };
    auto task = runOffThread(std::move(work));
    co_return co_await task;
}

QCoro::Task<QImage> ScreenCaptureKitService::captureImageInRect(Rect rect) const
{
    const ScreenCaptureKitService self = *this;
    auto work = [self, rect] { return self.captureImageInRectSync(rect); };
    auto task = runOffThread(std::move(work));
    co_return co_await task;
}

QCoro::Task<QImage> ScreenCaptureKitService::captureWindow(std::uint32_t windowID, bool keepShadow,
                                                           std::optional<Size> outputSize) const
{
    const ScreenCaptureKitService self = *this;
    // Includes the rendering step, so an injected windowRenderer_ must be callable from where the
    // work runs, not just from the caller's thread.
    auto work = [self, windowID, keepShadow, outputSize] { return self.captureWindowSync(windowID, keepShadow, outputSize); };
    auto task = runOffThread(std::move(work));
    co_return co_await task;
}

QCoro::Task<double> ScreenCaptureKitService::displayScale(Rect rect) const
{
    const ScreenCaptureKitService self = *this;
    // Reads the shareable content, which is why even this small query has a version that does not
    // hold up the caller.
    auto work = [self, rect] { return self.displayScaleSync(rect); };
    auto task = runOffThread(std::move(work));
    co_return co_await task;
}

} // namespace tavrinox
