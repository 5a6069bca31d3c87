#pragma once

// The scrolling capture loop: grabs a fixed region again and again while the user scrolls its
// content, waits for the content to come to rest after each movement, keeps only the newly
// revealed bottom strip of each settled frame and finally joins everything into one tall image.
// It knows nothing of panels, texts or settings. GUI thread; comparisons, strip cuts and the
// joining run on the thread pool.

#include "app/capture/scrolling/ScrollingCaptureTypes.h"
#include "core/geometry/Geometry.h"
#include "core/scrolling/ScrollingFrameAnalyzer.h"
#include "core/scrolling/ScrollingStitcher.h"

#include <QCoro/QCoroTask>
#include <QImage>
#include <QList>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>

namespace tavrinox {

class ScrollingCaptureService {
public:
    // Grabs a rectangle (capture coordinates) without the listed windows.
    using FrameGrabber = std::function<QCoro::Task<QImage>(Rect, QList<std::uint32_t>)>;
    // A pause that throws TaskCancelledError once the stop is requested.
    using Sleep = std::function<QCoro::Task<>(std::chrono::nanoseconds, std::stop_token)>;
    // frame count, joined height, maximum output height, phase.
    using Progress = std::function<void(int, int, int, ScrollingCaptureProgressPhase)>;

    ScrollingCaptureService(ScrollingCaptureConfiguration configuration, FrameGrabber captureFrame, Sleep sleep);

    // The analyser the loop compares frames with.
    static ScrollingFrameAnalyzer defaultAnalyzer();

    // Throws ScrollingCaptureServiceError, TaskCancelledError once `stopToken` is stopped, and
    // any error of the grabber, the analyser or the stitcher. The service may be destroyed while
    // a capture is suspended: the capture keeps its own copies of what it uses.
    QCoro::Task<ScrollingCaptureResult> capture(Rect rect, QList<std::uint32_t> excludingWindowIDs,
                                                std::shared_ptr<ScrollingCaptureControl> control, Progress progress,
                                                std::stop_token stopToken) const;

    const ScrollingCaptureConfiguration& configuration() const { return configuration_; }

private:
    ScrollingCaptureConfiguration configuration_;
    FrameGrabber captureFrame_;
    Sleep sleep_;
    ScrollingFrameAnalyzer analyzer_;
};

} // namespace tavrinox
