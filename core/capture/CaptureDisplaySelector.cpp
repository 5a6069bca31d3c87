/*
 * Assigns a selection to the display holding the largest part of it and cuts it to that display.
 * keptPart relies on bestDisplayIndex for the choice and keeps the selection's coordinates, while
 * localRect shifts into those of a display the caller names.
 */
#include "core/capture/CaptureDisplaySelector.h"

#include <algorithm>

namespace tavrinox::CaptureDisplaySelector {

std::optional<qsizetype> bestDisplayIndex(const Rect& rect, const QList<Rect>& displayFrames)
{
    const Rect r = rect.standardized();
    // The negated comparisons also reject NaN sizes.
    if (r.isNull() || !(r.size.width > 0) || !(r.size.height > 0)) {
        return std::nullopt;
    }
    std::optional<qsizetype> best;
    Float bestArea = 0;
    for (qsizetype i = 0; i < displayFrames.size(); ++i) {
        const Rect overlap = r.intersection(displayFrames[i]);
        const Float area = overlap.isNull()
            ? 0
            : std::max<Float>(0, overlap.size.width) * std::max<Float>(0, overlap.size.height);
        // The first display is taken even with no overlap, hence the area check after the loop. A
        // 100 x 50 selection split at x = 40 scores 2000 and 3000, so the second wins.
        if (!best || area > bestArea) {
            best = i;
            bestArea = area;
        }
    }
    if (!best || !(bestArea > 0)) {
        return std::nullopt;
    }
    return best;
}

Rect localRect(const Rect& rect, const Rect& displayFrame)
{
    const Rect overlap = rect.standardized().intersection(displayFrame);
    if (overlap.isNull()) {
        return Rect::null();
    }
    const Rect frame = displayFrame.standardized();
    // For a display at (1920, 0), an overlap starting at (2000, 100) moves to (80, 100).
    return overlap.offsetBy(-frame.minX(), -frame.minY());
}

std::optional<Rect> keptPart(const Rect& rect, const QList<Rect>& displayFrames)
{
    const std::optional<qsizetype> index = bestDisplayIndex(rect, displayFrames);
    if (!index) {
        return std::nullopt;
    }
    return rect.standardized().intersection(displayFrames[*index].standardized());
}

} // namespace tavrinox::CaptureDisplaySelector
