#pragma once

// Sizing of a pinned image window and keeping a pinned window reachable on screen. Has no
// vertical direction of its own; used in global desktop coordinates.

#include "core/geometry/Geometry.h"

#include <optional>
#include <vector>

namespace tavrinox {

struct PinnedImageWindowLayout {
    PinnedImageWindowLayout() = delete;

    static constexpr Size defaultMaxSize{760, 540};
    static constexpr Size defaultMinSize{120, 80};
    static constexpr Float defaultMinimumVisibleLength = 80;

    // The image size scaled down (never up) to fit `maxSize`, each side then raised to
    // `minSize`. An image without area gets `minSize`.
    static Size fittedPanelSize(Size imageSize, Size maxSize, Size minSize);

    // `frame` moved by `offset`, then clamped as by clampedFrame.
    static Rect movedFrame(const Rect& frame, Size offset, const Rect& visibleFrame, Float minimumVisibleLength);

    // Moves the frame (never resizes it) so that at least min(extent, minimumVisibleLength) of
    // it stays inside `visibleFrame` on each axis. Frames without area are returned as given.
    static Rect clampedFrame(const Rect& frame, const Rect& visibleFrame, Float minimumVisibleLength);

    // Union of the rectangles with positive width and height; none when there are none.
    static std::optional<Rect> unionOf(const std::vector<Rect>& rects);
};

} // namespace tavrinox
