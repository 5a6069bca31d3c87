#pragma once

// The one gateway to the screen-capture layer. Rectangles are in capture coordinates (see
// platform/ScreenCaptureProvider.h); output sizes are pixels. Holds no state between calls:
// copies share the layer and behave alone.

#include "app/capture/ScreenCaptureKitCaptureError.h"
#include "core/geometry/Geometry.h"
#include "platform/ScreenCaptureProvider.h"

#include <QCoro/QCoroTask>
#include <QImage>
#include <QList>

#include <functional>
#include <memory>
#include <optional>

namespace tavrinox {

class ScreenCaptureKitService {
public:
    // Adds the synthetic shadow to a window capture when asked (image, pixel scale, keepShadow).
    // Empty means the core's window-capture renderer; tests substitute their own.
    using WindowImageRenderer = std::function<QImage(const QImage&, double, bool)>;

    explicit ScreenCaptureKitService(std::shared_ptr<ScreenCaptureProvider> provider,
                                     WindowImageRenderer windowRenderer = {});

    // What the layer offers; callers choose their region call by it.
    bool supportsConfiguredScreenshot() const;
    bool supportsImageInRect() const;

    // The part of the rectangle on its best display, with the listed windows left out.
    QCoro::Task<QImage> captureRegion(Rect rect, QList<std::uint32_t> excludingWindowIDs, bool showsCursor,
                                      std::optional<double> outputScale) const;
    // The whole rectangle (it may span displays) at the native scale of its best display.
    QCoro::Task<QImage> captureConfiguredScreenshot(Rect rect, bool showsCursor, std::optional<double> outputScale,
                                                    std::optional<double> nativeDisplayScale) const;
    QCoro::Task<QImage> captureImageInRect(Rect rect) const;
    // One window's own content; outputSize in pixels.
    QCoro::Task<QImage> captureWindow(std::uint32_t windowID, bool keepShadow, std::optional<Size> outputSize) const;
    QCoro::Task<double> displayScale(Rect rect) const;
    // Whether a window capture reads the window's own content rather than the screen; false
    // when the layer cannot tell.
    bool capturesWindowContent() const;

    // The same operations, blocking the calling thread (for work already off the GUI thread).
    QImage captureRegionSync(const Rect& rect, const QList<std::uint32_t>& excludingWindowIDs, bool showsCursor,
                             std::optional<double> outputScale) const;
    QImage captureConfiguredScreenshotSync(const Rect& rect, bool showsCursor, std::optional<double> outputScale,
                                           std::optional<double> nativeDisplayScale) const;
    QImage captureImageInRectSync(const Rect& rect) const;
    QImage captureWindowSync(std::uint32_t windowID, bool keepShadow, std::optional<Size> outputSize) const;
    double displayScaleSync(const Rect& rect) const;

    const std::shared_ptr<ScreenCaptureProvider>& provider() const { return provider_; }

    // max(1, ceil(side x scale)) per side.
    static QSize outputSize(const Rect& rect, double scale);

private:
    std::shared_ptr<ScreenCaptureProvider> provider_;
    WindowImageRenderer windowRenderer_;
};

} // namespace tavrinox
