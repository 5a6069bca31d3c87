#pragma once

// The frame grabber of the scrolling capture over the capture layer's gateway.

#include "app/capture/scrolling/ScrollingCaptureService.h"

namespace tavrinox {

class ScreenCaptureKitService;

// With windows to leave out: the region of its best display without them, no cursor, at the
// display's own scale. Listed windows that do not overlap the region are not passed on: leaving
// a window out of an X11 grab means hiding it for a moment, which would make our progress panel
// flicker at every poll. Without windows: the region widened to whole points, through the best
// region call the layer offers; an empty region throws emptySourceRect.
ScrollingCaptureService::FrameGrabber makeScrollingFrameGrabber(const ScreenCaptureKitService& service);

// Resumes once `grab` of the region shows `frozen` again, pixel for pixel: the windows under the
// selection overlay have repainted what it covered (until then the overlay's veil and outline
// stay on the screen). After `limit` at the latest: content that changed since it was frozen never
// matches. A grab that fails ends the wait; the capture's own first grab reports it.
QCoro::Task<> awaitRegionShowing(ScrollingCaptureService::FrameGrabber grab, Rect rect, QImage frozen,
                                 std::chrono::milliseconds limit, std::stop_token stopToken);

} // namespace tavrinox
