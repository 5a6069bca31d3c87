/*
 * Checks the rectangle arithmetic: standardising negative sizes, rounding outward, intersection,
 * union, containment and equality. The null rectangle stands for no area at all and is distinct
 * from a rectangle of zero width.
 */
#include "core/geometry/Geometry.h"

#include <gtest/gtest.h>

using namespace tavrinox;

TEST(Geometry, StandardizedAndIntegral)
{
    EXPECT_EQ(Rect(10, 10, -4, -6).standardized(), Rect(6, 4, 4, 6));
    // Edges are rounded, not the size: 5.2 to 10.4 becomes 5 to 11, so the width is 6 although 5.2
    // was given.
    EXPECT_EQ(Rect(5.2, 3.1, 5.2, 17.5).integral(), Rect(5, 3, 6, 18));
    EXPECT_EQ(Rect(-0.5, -1.5, 1, 1).integral(), Rect(-1, -2, 2, 2));
    EXPECT_TRUE(Rect::null().integral().isNull());
}

TEST(Geometry, IntersectionAndUnion)
{
    struct Case { Rect a, b; Rect expected; };
    // A shared edge gives a rectangle of zero width, while a gap gives null.
    const Case cases[] = {
        {Rect(0, 0, 10, 10), Rect(5, 5, 10, 10), Rect(5, 5, 5, 5)},
        {Rect(0, 0, 10, 10), Rect(10, 0, 5, 5), Rect(10, 0, 0, 5)},   // touching edge
        {Rect(0, 0, 10, 10), Rect(11, 0, 5, 5), Rect::null()},        // apart
        {Rect(10, 10, -10, -10), Rect(2, 2, 2, 2), Rect(2, 2, 2, 2)},  // unstandardised
    };
    for (const Case& c : cases) {
        const Rect r = c.a.intersection(c.b);
        EXPECT_TRUE(r.equalTo(c.expected)) << r.origin.x << "," << r.origin.y;
    }
    EXPECT_FALSE(Rect(0, 0, 1, 1).intersects(Rect(2, 2, 1, 1)));
    // Null adds nothing to a union.
    EXPECT_EQ(Rect::null().united(Rect(1, 2, 3, 4)), Rect(1, 2, 3, 4));
    EXPECT_EQ(Rect(0, 0, 1, 1).united(Rect(-2, 3, 1, 1)), Rect(-2, 0, 3, 4));
}

TEST(Geometry, ContainmentIsHalfOpen)
{
    const Rect r(0, 0, 10, 10);
    EXPECT_TRUE(r.contains(Point{0, 0}));
    EXPECT_FALSE(r.contains(Point{10, 5}));
    EXPECT_FALSE(r.contains(Point{5, 10}));
    // A rectangle contains itself even though points on its maximum edges are outside.
    EXPECT_TRUE(r.contains(Rect(0, 0, 10, 10)));
    EXPECT_FALSE(Rect(0, 0, 0, 10).contains(Point{0, 0}));
    EXPECT_FALSE(Rect::null().contains(Point{0, 0}));
}

TEST(Geometry, EqualityOfNullAndInfiniteRects)
{
    EXPECT_TRUE(Rect::null().equalTo(Rect::null()));
    EXPECT_TRUE(Rect::null().isEmpty());
    EXPECT_FALSE(Rect(0, 0, 1, 1).equalTo(Rect::null()));
    EXPECT_TRUE(Rect(1, 1, -1, -1).equalTo(Rect(0, 0, 1, 1)));
    EXPECT_FALSE(isFinite(Rect(0, std::nan(""), 1, 1)));
}
