/*
 * Computes rectangle edges, overlaps, unions and containment on doubles. Operations read their
 * input through minX, maxX, minY and maxY or standardized(), so a negative width or height gives
 * the same answer as its positive equivalent; offsetBy instead keeps the stored signs. Null is
 * tested before the arithmetic, because its infinite origin would otherwise leak into the result.
 */
#include "core/geometry/Geometry.h"

#include <algorithm>

namespace tavrinox {

namespace {
constexpr Float kInfinity = std::numeric_limits<Float>::infinity();
}

Rect Rect::null() { return Rect(kInfinity, kInfinity, 0, 0); }

Rect Rect::infinite()
{
    const Float big = std::numeric_limits<Float>::max();
    // The edges land at plus and minus half the largest double, so origin plus size stays finite
    // instead of overflowing.
    return Rect(-big / 2, -big / 2, big, big);
}

Float Rect::minX() const { return std::min(origin.x, origin.x + size.width); }
Float Rect::maxX() const { return std::max(origin.x, origin.x + size.width); }
Float Rect::midX() const { return origin.x + size.width / 2; }
Float Rect::minY() const { return std::min(origin.y, origin.y + size.height); }
Float Rect::maxY() const { return std::max(origin.y, origin.y + size.height); }
Float Rect::midY() const { return origin.y + size.height / 2; }

// Both origin coordinates must be positive infinity; the size plays no part.
bool Rect::isNull() const { return std::isinf(origin.x) && origin.x > 0 && std::isinf(origin.y) && origin.y > 0; }

bool Rect::isEmpty() const { return isNull() || size.width == 0 || size.height == 0; }

bool Rect::isInfinite() const { return equalTo(infinite()); }

Rect Rect::standardized() const
{
    if (isNull()) {
        return null();
    }
    return Rect(minX(), minY(), width(), height());
}

Rect Rect::integral() const
{
    if (isNull()) {
        return null();
    }
    const Rect s = standardized();
    // Edges are rounded rather than the size: x 1.6 with width 2.8 spans 1.6..4.4 and becomes
    // 1..5, while rounding the width to 3 would stop at 4 and cut the right edge.
    const Float x0 = std::floor(s.minX());
    const Float y0 = std::floor(s.minY());
    const Float x1 = std::ceil(s.maxX());
    const Float y1 = std::ceil(s.maxY());
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

Rect Rect::insetBy(Float dx, Float dy) const
{
    if (isNull()) {
        return null();
    }
    const Rect s = standardized();
    const Rect r(s.origin.x + dx, s.origin.y + dy, s.size.width - 2 * dx, s.size.height - 2 * dy);
    // Tested on the raw sizes, since width() would hide the sign. A width of 10 inset by 5 leaves
    // a valid zero width; inset by 6 it gives -2 and so null. Negative insets grow the rectangle.
    if (r.size.width < 0 || r.size.height < 0) {
        return null();
    }
    return r;
}

Rect Rect::offsetBy(Float dx, Float dy) const
{
    if (isNull()) {
        return null();
    }
    return Rect(origin.x + dx, origin.y + dy, size.width, size.height);
}

Rect Rect::intersection(const Rect& other) const
{
    if (isNull() || other.isNull()) {
        return null();
    }
    const Float x0 = std::max(minX(), other.minX());
    const Float y0 = std::max(minY(), other.minY());
    const Float x1 = std::min(maxX(), other.maxX());
    const Float y1 = std::min(maxY(), other.maxY());
    if (x1 < x0 || y1 < y0) {
        return null();
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

// Touching counts: 0..10 and 10..20 meet in a zero-width rectangle, which is not null.
bool Rect::intersects(const Rect& other) const { return !intersection(other).isNull(); }

Rect Rect::united(const Rect& other) const
{
    // Without the null checks the infinite edges would stretch the union to infinity. An empty
    // rectangle that is not null still counts and extends the union to its position.
    if (isNull()) {
        return other.standardized();
    }
    if (other.isNull()) {
        return standardized();
    }
    const Float x0 = std::min(minX(), other.minX());
    const Float y0 = std::min(minY(), other.minY());
    const Float x1 = std::max(maxX(), other.maxX());
    const Float y1 = std::max(maxY(), other.maxY());
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

bool Rect::contains(Point p) const
{
    if (isNull() || isEmpty()) {
        return false;
    }
    return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
}

bool Rect::contains(const Rect& other) const
{
    if (isNull() || other.isNull()) {
        return false;
    }
    // Closed on all sides, unlike the point test, so a rectangle contains itself.
    return other.minX() >= minX() && other.maxX() <= maxX() && other.minY() >= minY()
        && other.maxY() <= maxY();
}

bool Rect::equalTo(const Rect& other) const
{
    // Nulls are matched here without comparing their sizes.
    if (isNull() || other.isNull()) {
        return isNull() && other.isNull();
    }
    return standardized() == other.standardized();
}

bool isFinite(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// False for null, but true for infinite(), whose values are huge yet finite.
bool isFinite(const Rect& r)
{
    return isFinite(r.origin) && std::isfinite(r.size.width) && std::isfinite(r.size.height);
}

} // namespace tavrinox
