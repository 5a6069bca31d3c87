/*
 * Picks a handle from a pointer position and turns a drag of that handle into a new rectangle.
 * Both methods standardise their input first, so a handle's min and max refer to real edges. A
 * move shifts the whole rectangle and keeps its size; the other handles shift one edge per
 * affected axis while the opposite edge stays put.
 */
#include "core/geometry/SelectionFrameAdjustment.h"

#include <algorithm>

namespace tavrinox {

namespace {

using Handle = SelectionFrameAdjustmentHandle;

bool isPositive(const Rect& standardized) { return standardized.width() > 0 && standardized.height() > 0; }

Rect square(Point centre, Float halfSide)
{
    return Rect(centre.x - halfSide, centre.y - halfSide, 2 * halfSide, 2 * halfSide);
}

// A corner handle satisfies one x test and one y test, so a corner drag runs two of the resize
// branches; move satisfies none of the four.
bool movesMinX(Handle h) { return h == Handle::minX || h == Handle::minXMinY || h == Handle::minXMaxY; }
bool movesMaxX(Handle h) { return h == Handle::maxX || h == Handle::maxXMinY || h == Handle::maxXMaxY; }
bool movesMinY(Handle h) { return h == Handle::minY || h == Handle::minXMinY || h == Handle::maxXMinY; }
bool movesMaxY(Handle h) { return h == Handle::maxY || h == Handle::minXMaxY || h == Handle::maxXMaxY; }

} // namespace

std::optional<Handle> SelectionFrameAdjustment::hitHandle(Point point, const Rect& rect, Float edgeTolerance,
                                                          Float cornerTolerance)
{
    const Rect r = rect.standardized();
    if (!isPositive(r)) {
        return std::nullopt;
    }
    const Float e = edgeTolerance;
    // This outer limit also trims the corner squares: with tolerances 14 and 20, a point 16
    // outside an edge hits nothing, even beside a corner.
    if (!r.insetBy(-e, -e).contains(point)) {
        return std::nullopt;
    }

    const Float c = cornerTolerance;
    const struct {
        Point corner;
        Handle handle;
    } corners[] = {
        {{r.minX(), r.minY()}, Handle::minXMinY},
        {{r.maxX(), r.minY()}, Handle::maxXMinY},
        {{r.minX(), r.maxY()}, Handle::minXMaxY},
        {{r.maxX(), r.maxY()}, Handle::maxXMaxY},
    };
    // On a small rectangle the squares overlap and the first match wins: in a 30 by 30 one with
    // tolerance 20, the point (15, 15) grabs minXMinY.
    for (const auto& corner : corners) {
        if (square(corner.corner, c).contains(point)) {
            return corner.handle;
        }
    }

    // Only x needs testing, as the outer check has already bounded y. In a narrow rectangle both
    // sides may be in reach, and minX wins.
    if (std::fabs(point.x - r.minX()) <= e) {
        return Handle::minX;
    }
    if (std::fabs(point.x - r.maxX()) <= e) {
        return Handle::maxX;
    }
    if (std::fabs(point.y - r.minY()) <= e) {
        return Handle::minY;
    }
    if (std::fabs(point.y - r.maxY()) <= e) {
        return Handle::maxY;
    }
    return Handle::move;
}

Rect SelectionFrameAdjustment::adjustedRect(const Rect& rect, Handle handle, Size translation, const Rect& bounds,
                                            Size minimumSize)
{
    const Rect r = rect.standardized();
    const Rect b = bounds.standardized();
    // Without positive area on both sides nothing is adjusted, and the rectangle comes back
    // standardised but not rounded.
    if (!isPositive(r) || !isPositive(b)) {
        return r;
    }
    const Float dx = translation.width;
    const Float dy = translation.height;

    if (handle == Handle::move) {
        Float x = r.minX() + dx;
        Float y = r.minY() + dy;
        // Maximum edge checked last: a rectangle larger than the bounds sticks out at the minimum side.
        if (x < b.minX()) {
            x = b.minX();
        }
        // For bounds 0..100 and a width of 50, a drag to x 80 is pulled back to 50.
        if (x + r.width() > b.maxX()) {
            x = b.maxX() - r.width();
        }
        if (y < b.minY()) {
            y = b.minY();
        }
        if (y + r.height() > b.maxY()) {
            y = b.maxY() - r.height();
        }
        return Rect(x, y, r.width(), r.height()).integral();
    }

    // At least 1, so a zero or negative minimum cannot let the edges cross, and at most the
    // bounds' own size.
    const Float minWidth = std::min(b.width(), std::max<Float>(1, minimumSize.width));
    const Float minHeight = std::min(b.height(), std::max<Float>(1, minimumSize.height));
    Float minX = r.minX();
    Float maxX = r.maxX();
    Float minY = r.minY();
    Float maxY = r.maxY();
    if (movesMinX(handle)) {
        // For a span 100..200, minimum 80 and bounds starting at 0, dragging by 50 asks for 150
        // but stops at 120.
        minX = std::min(r.maxX() - minWidth, std::max(b.minX(), r.minX() + dx));
    }
    if (movesMaxX(handle)) {
        // The same span dragged by -90 asks for 110 but stops at 180; the bounds' edge is applied
        // last.
        maxX = std::min(b.maxX(), std::max(r.maxX() + dx, r.minX() + minWidth));
    }
    if (movesMinY(handle)) {
        minY = std::min(r.maxY() - minHeight, std::max(b.minY(), r.minY() + dy));
    }
    if (movesMaxY(handle)) {
        maxY = std::min(b.maxY(), std::max(r.maxY() + dy, r.minY() + minHeight));
    }
    return Rect(minX, minY, maxX - minX, maxY - minY).integral();
}

} // namespace tavrinox
