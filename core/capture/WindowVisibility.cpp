/*
 * Decides whether a window is completely visible, first by finding a single display that contains
 * it and then by checking that nothing in front covers part of it.
 */
#include "core/capture/WindowVisibility.h"

#include <algorithm>

namespace tavrinox::WindowVisibility {

bool showsInFull(const Rect& frame, const QList<Rect>& framesInFront, const QList<Rect>& displayFrames)
{
    const Rect f = frame.standardized();
    if (f.isEmpty() || !isFinite(f)) {
        return false;
    }
    const bool onOneDisplay = std::any_of(displayFrames.cbegin(), displayFrames.cend(),
                                          [&](const Rect& display) { return display.standardized().contains(f); });
    // A window spread over two displays fails even if together they show all of it.
    if (!onOneDisplay) {
        return false;
    }
    return std::none_of(framesInFront.cbegin(), framesInFront.cend(), [&](const Rect& front) {
        const Rect overlap = f.intersection(front.standardized());
        // Windows that only share an edge give an overlap of zero width or height, which hides
        // nothing.
        return !overlap.isNull() && overlap.width() > 0 && overlap.height() > 0;
    });
}

} // namespace tavrinox::WindowVisibility
