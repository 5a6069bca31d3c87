#pragma once

// Plane geometry with the semantics the capture and annotation rules are written against:
// 64-bit coordinates, rectangles that may have negative sizes until standardised, a null
// rectangle for empty intersections, outward integral rounding and exact equality.
// QRectF is deliberately not used: its normalisation, containment and intersection rules differ.

#include <cmath>
#include <limits>

namespace tavrinox {

using Float = double;

struct Point {
    Float x = 0;
    Float y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    Float width = 0;
    Float height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    Point origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(Float x, Float y, Float width, Float height) : origin{x, y}, size{width, height} {}
    constexpr Rect(Point o, Size s) : origin(o), size(s) {}

    // The rectangle returned for an empty intersection; its origin is infinite.
    static Rect null();
    // A rectangle covering the whole plane.
    static Rect infinite();

    Float minX() const;
    Float midX() const;
    Float maxX() const;
    Float minY() const;
    Float midY() const;
    Float maxY() const;
    Float width() const { return std::fabs(size.width); }
    Float height() const { return std::fabs(size.height); }

    bool isNull() const;
    // Null, or zero width or height.
    bool isEmpty() const;
    bool isInfinite() const;

    // Non-negative width and height, the origin moved to the minimum corner.
    Rect standardized() const;
    // Minimum edges rounded down, maximum edges rounded up (of the standardised rectangle).
    Rect integral() const;
    Rect insetBy(Float dx, Float dy) const;
    Rect offsetBy(Float dx, Float dy) const;
    // Null when the rectangles do not overlap; touching edges give a zero-size rectangle.
    Rect intersection(const Rect& other) const;
    bool intersects(const Rect& other) const;
    // Union of two rectangles; a null rectangle is ignored.
    Rect united(const Rect& other) const;
    // Half-open containment: the minimum edges belong to the rectangle, the maximum edges do not.
    bool contains(Point p) const;
    bool contains(const Rect& other) const;
    // Exact equality of the standardised rectangles (null rectangles are equal to each other).
    bool equalTo(const Rect& other) const;

    // Member-wise equality of the stored values.
    friend bool operator==(const Rect&, const Rect&) = default;
};

bool isFinite(Point p);
bool isFinite(const Rect& r);

} // namespace tavrinox
