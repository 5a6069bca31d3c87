/*
 * Converts by measuring from the screen's left edge and top edge, swapping the roles of minY and
 * maxY because the y axes point opposite ways. Only localRect clips to the screen.
 */
#include "core/geometry/SelectionCoordinateMapper.h"

namespace tavrinox {

std::optional<Rect> SelectionCoordinateMapper::localRect(const Rect& globalRect, const Rect& screenFrame)
{
    const Rect onScreen = screenFrame.intersection(globalRect);
    // A selection that merely touches the screen gives a zero-size intersection, not null, so the
    // size is tested too.
    if (onScreen.isNull() || !(onScreen.width() > 0) || !(onScreen.height() > 0)) {
        return std::nullopt;
    }
    // With a screen top at 900, a selection spanning y 700..850 starts at local y 50.
    const Rect local(onScreen.minX() - screenFrame.minX(), screenFrame.maxY() - onScreen.maxY(),
                     onScreen.width(), onScreen.height());
    return local.integral();
}

Rect SelectionCoordinateMapper::globalRect(const Rect& localRect, const Rect& screenFrame)
{
    const Rect local = localRect.standardized();
    if (local.isNull() || screenFrame.isNull()) {
        // Null has no position to carry over; passing its infinities through would not be null.
        return Rect::null();
    }
    const Rect global(screenFrame.minX() + local.minX(), screenFrame.maxY() - local.maxY(),
                      local.width(), local.height());
    return global.integral();
}

} // namespace tavrinox
