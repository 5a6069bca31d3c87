/*
 * Checks snapping a point or a rectangle to the centre lines of a container, and the option set
 * that reports which lines were hit. Each axis is decided on its own, so a result can carry
 * neither guide, one or both. The vertical guide goes with a change in x and the horizontal guide
 * with a change in y. A guide is also reported when the input already lies on its line.
 */
#include "core/geometry/AlignmentSnapper.h"
#include "tests/support/GeometryPrinters.h"

#include <gtest/gtest.h>

using namespace tavrinox;

namespace {

const AlignmentSnapGuides kNone{};
const AlignmentSnapGuides kVertical = AlignmentSnapGuides::verticalCenter;
const AlignmentSnapGuides kHorizontal = AlignmentSnapGuides::horizontalCenter;
const AlignmentSnapGuides kBoth{AlignmentSnapGuides::verticalCenter, AlignmentSnapGuides::horizontalCenter};

} // namespace

TEST(AlignmentSnapGuides, OptionSetBehaviour)
{
    // Each guide is a single bit, 1 and 2, so both together are 3 and the set operations are plain
    // bit operations.
    EXPECT_EQ(kVertical.rawValue(), 1);
    EXPECT_EQ(kHorizontal.rawValue(), 2);
    EXPECT_EQ(kBoth.rawValue(), 3);
    EXPECT_TRUE(kNone.isEmpty());
    EXPECT_TRUE(kBoth.contains(kVertical));
    EXPECT_FALSE(kVertical.contains(kHorizontal));
    EXPECT_EQ(kBoth.subtracting(kVertical), kHorizontal);
    EXPECT_EQ(kBoth & kHorizontal, kHorizontal);
    EXPECT_EQ(kVertical | kHorizontal, kBoth);
    EXPECT_EQ(kVertical.symmetricDifference(kBoth), kHorizontal);
    AlignmentSnapGuides g;
    // Inserting twice leaves one member, so a single remove empties the set.
    g.insert(kHorizontal);
    g.insert(kHorizontal);
    EXPECT_EQ(g, kHorizontal);
    g.remove(kHorizontal);
    EXPECT_TRUE(g.isEmpty());
}

TEST(AlignmentSnapper, SnapsPointToCentreLines)
{
    struct Case {
        Point center;
        Rect container;
        Float tolerance;
        Point expected;
        AlignmentSnapGuides guides;
    };
    const Rect box(0, 0, 200, 100);
    // The centre of the box is (100, 50). Point (103, 57) is 3 and 7 away, both within 8, so both
    // coordinates snap; x = 109 is 9 away and stays. A container without area reports no guide
    // even with a tolerance of 1000, and the point comes back unchanged. The negative width of
    // -200 spans -200 to 0, so its centre is -100 and -95 lies within reach.
    const Case cases[] = {
        {{103, 57}, box, 8, {100, 50}, kBoth},
        {{109, 50}, box, 8, {109, 50}, kHorizontal},
        {{108, 50}, box, 8, {100, 50}, kBoth},           // distance equal to the tolerance snaps
        {{92, 42}, box, 8, {100, 50}, kBoth},            // from below the lines too
        {{100, 58.5}, box, 8, {100, 58.5}, kVertical},
        {{100, 50}, box, 0, {100, 50}, kBoth},           // exactly on the lines at tolerance 0
        {{100.5, 50}, box, -3, {100.5, 50}, kHorizontal}, // negative tolerance acts as 0
        {{101, 51}, box, -3, {101, 51}, kNone},
        {{0, 0}, Rect(0, 0, 0, 100), 1000, {0, 0}, kNone},          // no width: unchanged
        {{0, 0}, Rect(0, 0, 200, -0.0), 1000, {0, 0}, kNone},       // no height
        {{0, 0}, Rect::null(), 1000, {0, 0}, kNone},
        {{-95, 52}, Rect(0, 0, -200, 100), 8, {-100, 50}, kBoth},   // standardised first
        // A display left of and below the main one: negative coordinates.
        {{-960, -536}, Rect(-1920, -1080, 1920, 1080), 8, {-960, -540}, kBoth},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.center) + " in " + testing::PrintToString(c.container));
        const AlignmentPointSnapResult r = AlignmentSnapper::snap(c.center, c.container, c.tolerance);
        EXPECT_EQ(r.point, c.expected);
        EXPECT_EQ(r.guides, c.guides);
    }
}

TEST(AlignmentSnapper, SnapsRectangleCentreAndRoundsWhenItFits)
{
    struct Case {
        Rect rect;
        Rect container;
        Rect expected;
        AlignmentSnapGuides guides;
    };
    const Rect box(0, 0, 200, 100);
    // Centres are compared, not edges: the first rectangle's centre (96.5, 45.2) moves to (100,
    // 50), which puts its origin at (50, 25). Rounding goes outward and comes after snapping. At
    // (0.5, 0.5) the 200 x 100 rectangle first snaps to the origin and keeps its size; rounded
    // first, it would grow to 201 and no longer fit. A rectangle that is empty or larger than the
    // container is only standardised, with its fractions kept.
    const Case cases[] = {
        {Rect(46.5, 20.2, 100, 50), box, Rect(50, 25, 100, 50), kBoth},
        {Rect(10.2, 10.2, 20, 20), box, Rect(10, 10, 21, 21), kNone},     // rounded though not snapped
        {Rect(10, 22, 20, 50), box, Rect(10, 25, 20, 50), kHorizontal},
        {Rect(0, 0, 200, 100), box, Rect(0, 0, 200, 100), kBoth},          // equal size fits
        {Rect(0.5, 0.5, 200, 100), box, Rect(0, 0, 200, 100), kBoth},
        {Rect(146.5, 70.2, -100, -50), box, Rect(50, 25, 100, 50), kBoth}, // standardised first
        {Rect(-10.5, 3.3, 201, 50), box, Rect(-10.5, 3.3, 201, 50), kNone}, // wider: unrounded
        {Rect(10.5, 3.3, 20, 0), box, Rect(10.5, 3.3, 20, 0), kNone},       // zero height
        {Rect(30.5, 60.5, -20, -10), Rect(0, 0, 5, 5), Rect(10.5, 50.5, 20, 10), kNone},
        {Rect(-1005, 510, 100, 50), Rect(-1920, 0, 1920, 1080), Rect(-1010, 515, 100, 50), kBoth},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.rect) + " in " + testing::PrintToString(c.container));
        const AlignmentRectSnapResult r = AlignmentSnapper::snap(c.rect, c.container, AlignmentSnapper::defaultTolerance);
        EXPECT_EQ(r.rect, c.expected);
        EXPECT_EQ(r.guides, c.guides);
    }
}

TEST(AlignmentSnapper, RectResultEqualityComparesRectanglesGeometrically)
{
    // Both rectangles cover 0 to 10 on each axis, so the different origin and sign of the size
    // must not count. The guides do count.
    EXPECT_EQ((AlignmentRectSnapResult{Rect(10, 10, -10, -10), kVertical}),
              (AlignmentRectSnapResult{Rect(0, 0, 10, 10), kVertical}));
    EXPECT_NE((AlignmentRectSnapResult{Rect(0, 0, 10, 10), kVertical}),
              (AlignmentRectSnapResult{Rect(0, 0, 10, 10), kBoth}));
}
