/*
 * Snaps a point to a container's centre lines, each axis on its own. A rectangle is snapped by
 * passing its centre to the point version and rebuilding it around the answer, so both follow the
 * same tolerance rule.
 */
#include "core/geometry/AlignmentSnapper.h"

namespace tavrinox {

AlignmentPointSnapResult AlignmentSnapper::snap(Point center, const Rect& container, Float tolerance)
{
    const Rect box = container.standardized();
    if (!(box.width() > 0) || !(box.height() > 0)) {
        return {center, {}};
    }
    // A negative or not-a-number tolerance would make the comparisons below fail even for a point
    // exactly on the line.
    const Float t = tolerance > 0 ? tolerance : 0;
    AlignmentPointSnapResult result{center, {}};
    if (std::fabs(center.x - box.midX()) <= t) {
        result.point.x = box.midX();
        result.guides.insert(AlignmentSnapGuides::verticalCenter);
    }
    if (std::fabs(center.y - box.midY()) <= t) {
        result.point.y = box.midY();
        result.guides.insert(AlignmentSnapGuides::horizontalCenter);
    }
    return result;
}

AlignmentRectSnapResult AlignmentSnapper::snap(const Rect& rect, const Rect& container, Float tolerance)
{
    const Rect moved = rect.standardized();
    const Rect box = container.standardized();
    const bool fits = moved.width() > 0 && moved.height() > 0 && box.width() >= moved.width()
        && box.height() >= moved.height();
    if (!fits) {
        return {moved, {}};
    }
    const AlignmentPointSnapResult centre = snap(Point{moved.midX(), moved.midY()}, box, tolerance);
    // The size is kept until the final rounding: a width of 5 centred on 10 spans 7.5 to 12.5 and
    // becomes 7 to 13.
    const Rect placed(centre.point.x - moved.width() / 2, centre.point.y - moved.height() / 2,
                      moved.width(), moved.height());
    return {placed.integral(), centre.guides};
}

} // namespace tavrinox
