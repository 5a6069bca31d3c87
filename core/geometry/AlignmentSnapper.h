#pragma once

// Pulls a dragged point or rectangle onto the centre lines of its container and reports
// which lines it caught, so the caller can draw guides. Works in whatever space the caller
// uses; both arguments of a call must be in the same space.

#include "core/geometry/Geometry.h"

#include <cstdint>
#include <initializer_list>

namespace tavrinox {

// Option set of the centre lines a snap caught.
class AlignmentSnapGuides {
public:
    using RawValue = std::int64_t;

    // The x coordinate was snapped to the container's mid x.
    static const AlignmentSnapGuides verticalCenter;
    // The y coordinate was snapped to the container's mid y.
    static const AlignmentSnapGuides horizontalCenter;

    constexpr AlignmentSnapGuides() = default;
    constexpr explicit AlignmentSnapGuides(RawValue rawValue) : m_rawValue(rawValue) {}
    constexpr AlignmentSnapGuides(std::initializer_list<AlignmentSnapGuides> members)
    {
        for (const AlignmentSnapGuides& m : members) {
            m_rawValue |= m.m_rawValue;
        }
    }

    constexpr RawValue rawValue() const { return m_rawValue; }
    constexpr bool isEmpty() const { return m_rawValue == 0; }
    constexpr bool contains(AlignmentSnapGuides member) const
    {
        return (m_rawValue & member.m_rawValue) == member.m_rawValue;
    }
    constexpr void insert(AlignmentSnapGuides member) { m_rawValue |= member.m_rawValue; }
    constexpr void remove(AlignmentSnapGuides member) { m_rawValue &= ~member.m_rawValue; }

    constexpr AlignmentSnapGuides unioned(AlignmentSnapGuides other) const
    {
        return AlignmentSnapGuides(m_rawValue | other.m_rawValue);
    }
    constexpr AlignmentSnapGuides intersected(AlignmentSnapGuides other) const
    {
        return AlignmentSnapGuides(m_rawValue & other.m_rawValue);
    }
    constexpr AlignmentSnapGuides subtracting(AlignmentSnapGuides other) const
    {
        return AlignmentSnapGuides(m_rawValue & ~other.m_rawValue);
    }
    constexpr AlignmentSnapGuides symmetricDifference(AlignmentSnapGuides other) const
    {
        return AlignmentSnapGuides(m_rawValue ^ other.m_rawValue);
    }

    friend constexpr AlignmentSnapGuides operator|(AlignmentSnapGuides a, AlignmentSnapGuides b)
    {
        return a.unioned(b);
    }
    friend constexpr AlignmentSnapGuides operator&(AlignmentSnapGuides a, AlignmentSnapGuides b)
    {
        return a.intersected(b);
    }
    friend constexpr bool operator==(AlignmentSnapGuides, AlignmentSnapGuides) = default;

private:
    RawValue m_rawValue = 0;
};

inline constexpr AlignmentSnapGuides AlignmentSnapGuides::verticalCenter(1);
inline constexpr AlignmentSnapGuides AlignmentSnapGuides::horizontalCenter(2);

struct AlignmentPointSnapResult {
    Point point;
    AlignmentSnapGuides guides;
    friend bool operator==(const AlignmentPointSnapResult&, const AlignmentPointSnapResult&) = default;
};

struct AlignmentRectSnapResult {
    Rect rect;
    AlignmentSnapGuides guides;
    friend bool operator==(const AlignmentRectSnapResult& a, const AlignmentRectSnapResult& b)
    {
        return a.rect.equalTo(b.rect) && a.guides == b.guides;
    }
};

struct AlignmentSnapper {
    AlignmentSnapper() = delete;

    static constexpr Float defaultTolerance = 8;

    // Moves each coordinate within `tolerance` (inclusive) of the container's centre line onto
    // it. A tolerance of 0 or less still catches a point exactly on a line. An empty container
    // snaps nothing.
    static AlignmentPointSnapResult snap(Point center, const Rect& container, Float tolerance);

    // Snaps the rectangle's centre as above and rounds the placed rectangle outward, but only
    // when the rectangle is non-empty and fits in the container; otherwise returns it
    // standardised, unrounded and without guides.
    static AlignmentRectSnapResult snap(const Rect& rect, const Rect& container, Float tolerance);
};

} // namespace tavrinox
