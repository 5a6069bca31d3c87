/*
 * Sizes a pinned window to its image and limits how far the window can leave the visible area. A
 * move is applied in full first and then clamped, so it obeys the same rule as a frame clamped
 * directly. The clamp treats the axes separately and lets a window hang partly outside. Rectangles
 * without area are passed through or skipped, depending on the function.
 */
#include "core/layout/PinnedImageWindowLayout.h"

#include <algorithm>

namespace tavrinox {

namespace {

bool hasArea(const Rect& r) { return r.width() > 0 && r.height() > 0; }

// A window 300 long in an area from 0 to 1000 with 80 to keep may start between -220 and 920. One
// only 50 long must stay wholly inside, from 0 to 950. If the area is too short for both limits,
// `highest` wins.
Float clampedOrigin(Float origin, Float extent, Float visibleMin, Float visibleMax, Float minimumVisibleLength)
{
    const Float keep = std::min(extent, minimumVisibleLength);
    const Float lowest = visibleMin - extent + keep;
    const Float highest = visibleMax - keep;
    return std::min(highest, std::max(origin, lowest));
}

} // namespace

Size PinnedImageWindowLayout::fittedPanelSize(Size imageSize, Size maxSize, Size minSize)
{
    const Float w = imageSize.width;
    const Float h = imageSize.height;
    // Written as negated comparisons so that NaN also ends here, before the divisions.
    if (!(w > 0) || !(h > 0)) {
        return minSize;
    }
    const Float scale = std::min(maxSize.width / w, maxSize.height / h);
    if (scale > 1) {
        return Size{std::max(w, minSize.width), std::max(h, minSize.height)};
    }
    // Raising a side to the minimum can break the image's proportions: 3000 by 100 with a maximum
    // of 760 by 540 scales to about 760 by 25, and a minimum height of 80 then applies.
    return Size{std::max(w * scale, minSize.width), std::max(h * scale, minSize.height)};
}

Rect PinnedImageWindowLayout::movedFrame(const Rect& frame, Size offset, const Rect& visibleFrame,
                                         Float minimumVisibleLength)
{
    // `offset` is a displacement, so its parts may be negative.
    const Rect moved(frame.origin.x + offset.width, frame.origin.y + offset.height, frame.size.width,
                     frame.size.height);
    return clampedFrame(moved, visibleFrame, minimumVisibleLength);
}

Rect PinnedImageWindowLayout::clampedFrame(const Rect& frame, const Rect& visibleFrame, Float minimumVisibleLength)
{
    if (!hasArea(frame) || !hasArea(visibleFrame)) {
        return frame;
    }
    const Rect f = frame.standardized();
    const Float x = clampedOrigin(f.minX(), f.width(), visibleFrame.minX(), visibleFrame.maxX(), minimumVisibleLength);
    const Float y =
        clampedOrigin(f.minY(), f.height(), visibleFrame.minY(), visibleFrame.maxY(), minimumVisibleLength);
    return Rect(x, y, f.width(), f.height());
}

std::optional<Rect> PinnedImageWindowLayout::unionOf(const std::vector<Rect>& rects)
{
    // Starts empty, not as a zero rectangle, which could stretch the union to the origin.
    std::optional<Rect> result;
    for (const Rect& r : rects) {
        if (!hasArea(r)) {
            continue;
        }
        result = result ? result->united(r) : r.standardized();
    }
    return result;
}

} // namespace tavrinox
