/*
 * Checks the geometry of a screen selection: converting it between global and per-display
 * coordinates, finding the handle under the pointer, applying a drag and deriving the overlay's
 * rectangles. Global space has y upwards and each display's local space has y downwards, so the
 * mapper flips as well as shifts. In a drag, hitHandle picks the handle and adjustedRect then
 * turns handle and translation into a new frame within bounds and a minimum size. Results that
 * cover an area are rounded outward to whole points.
 */
#include "core/geometry/SelectionCoordinateMapper.h"
#include "core/geometry/SelectionFrameAdjustment.h"
#include "core/geometry/SelectionOverlayEdgeModel.h"
#include "tests/support/GeometryPrinters.h"

#include <gtest/gtest.h>

#include <string>

using namespace tavrinox;

namespace {

using Handle = SelectionFrameAdjustmentHandle;

// Global desktop space, y upwards, origin at the main display's bottom-left: the main display,
// one above it and one to its left.
const Rect kMain(0, 0, 1920, 1080);
const Rect kAbove(0, 1080, 1920, 1080);
const Rect kLeft(-1920, 0, 1920, 1080);

// Turns a missing rectangle into text, so that both outcomes compare and print in the same way.
std::string describe(const std::optional<Rect>& r) { return r ? testing::PrintToString(*r) : "none"; }

} // namespace

TEST(SelectionCoordinateMapper, GlobalToLocalClipsAndFlips)
{
    struct Case {
        Rect global;
        Rect screen;
        std::optional<Rect> local;
    };
    // The local y is the screen's top less the rectangle's top: 900 - 800 = 100. Clipping comes
    // before the flip: 1400 to 1500 on a screen starting at 1440 leaves 60 points from local x 0.
    // In the row across two displays, 1000 to 1200 leaves 1080 to 1200 on the upper one, so the
    // height is 120 and y is 2160 - 1200 = 960. Rectangles without area, or with no area in common
    // with the screen, give no result.
    const Case cases[] = {
        {Rect(100, 700, 200, 100), Rect(0, 0, 1440, 900), Rect(100, 100, 200, 100)},
        {Rect(1400, 100, 100, 50), Rect(1440, 0, 1920, 1080), Rect(0, 930, 60, 50)},
        {Rect(1340, 100, 100, 50), Rect(1440, 0, 1920, 1080), std::nullopt}, // touches the edge only
        {Rect(5000, 5000, 10, 10), Rect(1440, 0, 1920, 1080), std::nullopt},
        {Rect(10, 10, 0, 10), Rect(0, 0, 100, 100), std::nullopt},
        {Rect::null(), Rect(0, 0, 100, 100), std::nullopt},
        {Rect(10.25, 20.75, 5, 5), kMain, Rect(10, 1054, 6, 6)},             // rounded outward
        {Rect(300, 800, -200, -100), Rect(0, 0, 1440, 900), Rect(100, 100, 200, 100)},
        // A rectangle across the left and main displays, seen from each.
        {Rect(-100, 500, 200, 100), kLeft, Rect(1820, 480, 100, 100)},
        {Rect(-100, 500, 200, 100), kMain, Rect(0, 480, 100, 100)},
        {Rect(-100, 500, 200, 100), kAbove, std::nullopt},
        // A rectangle across the main display and the one above it.
        {Rect(100, 1000, 200, 200), kMain, Rect(100, 0, 200, 80)},
        {Rect(100, 1000, 200, 200), kAbove, Rect(100, 960, 200, 120)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.global) + " on " + testing::PrintToString(c.screen));
        const std::optional<Rect> local = SelectionCoordinateMapper::localRect(c.global, c.screen);
        EXPECT_EQ(describe(local), describe(c.local));
    }
}

TEST(SelectionCoordinateMapper, LocalToGlobalIsNotClipped)
{
    struct Case {
        Rect local;
        Rect screen;
        Rect global;
    };
    // The same flip in reverse: 900 - (100 + 100) = 700. Rounding follows it, so local 10.5 to
    // 30.5 on a screen 100 high becomes 69.5 to 89.5 and then 69 to 90, 21 points. Parts beyond
    // the screen keep their place, as the last row shows with 2160 - 20 = 2140.
    const Case cases[] = {
        {Rect(100, 100, 200, 100), Rect(0, 0, 1440, 900), Rect(100, 700, 200, 100)},
        {Rect(10.5, 10.5, 20, 20), Rect(0, 0, 100, 100), Rect(10, 69, 21, 21)},
        {Rect(30.5, 30.5, -20, -20), Rect(0, 0, 100, 100), Rect(10, 69, 21, 21)},
        {Rect(1820, 480, 100, 100), kLeft, Rect(-100, 500, 100, 100)},
        {Rect(100, 960, 200, 120), kAbove, Rect(100, 1080, 200, 120)},
        {Rect(-50, -20, 100, 40), kAbove, Rect(-50, 2140, 100, 40)}, // beyond the screen's top-left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.local) + " on " + testing::PrintToString(c.screen));
        EXPECT_EQ(SelectionCoordinateMapper::globalRect(c.local, c.screen), c.global);
    }
    EXPECT_TRUE(SelectionCoordinateMapper::globalRect(Rect::null(), kMain).isNull());
}

TEST(SelectionCoordinateMapper, WholePointRectanglesSurviveARoundTripOnEveryDisplay)
{
    // Whole coordinates make the outward rounding change nothing; with fractions the rectangle
    // would grow on the way and the comparison would fail.
    const Rect rects[] = {Rect(-1500, 20, 300, 200), Rect(40, 60, 1800, 900), Rect(1000, 1500, 320, 240)};
    for (const Rect& screen : {kMain, kAbove, kLeft}) {
        for (const Rect& global : rects) {
            SCOPED_TRACE(testing::PrintToString(global) + " on " + testing::PrintToString(screen));
            const std::optional<Rect> local = SelectionCoordinateMapper::localRect(global, screen);
            // Each of these rectangles lies on just one of the displays, so the other pairs have
            // no local form to convert back.
            if (!local) {
                continue;
            }
            // The first step clips to the screen, so only the part on that screen can be
            // recovered.
            EXPECT_EQ(SelectionCoordinateMapper::globalRect(*local, screen), global.intersection(screen));
        }
    }
}

TEST(SelectionFrameAdjustment, HitHandle)
{
    struct Case {
        Point point;
        Rect rect;
        std::optional<Handle> handle;
    };
    // Spans x 100 to 300 and y 100 to 200, which the rows below probe just inside and outside each
    // limit.
    const Rect r(100, 100, 200, 100);
    // A point must first lie in the rectangle grown by 14 on each side, here 86 to 314 by 86 to
    // 214. Corner squares reaching 20 from each corner are tried next, then the edges, and what is
    // left inside moves the frame. Point (80, 80) is within the corner square but outside the
    // grown rectangle, so it hits nothing. Point (120, 110) is just past the square and falls to
    // the edge. In the narrow rectangle x = 110 is within 14 of both sides, and the left one is
    // taken.
    const Case cases[] = {
        {{90, 90}, r, Handle::minXMinY},
        {{80, 80}, r, std::nullopt},          // outside the rectangle grown by the edge tolerance
        {{300, 200}, r, Handle::maxXMaxY},    // exactly on the maximum corner
        {{90, 150}, r, Handle::minX},
        {{200, 150}, r, Handle::move},
        {{80, 150}, r, std::nullopt},
        {{314, 150}, r, std::nullopt},        // the grown rectangle excludes its maximum edge
        {{313, 150}, r, Handle::maxX},
        {{310, 90}, r, Handle::maxXMinY},
        {{95, 205}, r, Handle::minXMaxY},
        {{200, 105}, r, Handle::minY},
        {{200, 213}, r, Handle::maxY},
        {{200, 214}, r, std::nullopt},
        {{119.9, 119.9}, r, Handle::minXMinY},
        {{120, 110}, r, Handle::minY},        // corner squares exclude their maximum edges too
        {{86, 86}, r, Handle::minXMinY},      // the grown rectangle includes its minimum edges
        {{110, 150}, Rect(100, 100, 20, 100), Handle::minX}, // narrow: the left edge wins
        {{90, 90}, Rect(300, 200, -200, -100), Handle::minXMinY},
        {{100, 150}, Rect(100, 100, 0, 100), std::nullopt},  // no width, no handles
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.point) + " on " + testing::PrintToString(c.rect));
        EXPECT_EQ(SelectionFrameAdjustment::hitHandle(c.point, c.rect, SelectionFrameAdjustment::defaultEdgeTolerance,
                                                      SelectionFrameAdjustment::defaultCornerTolerance),
                  c.handle);
    }
}

TEST(SelectionFrameAdjustment, AdjustedRect)
{
    struct Case {
        const char* name;
        Rect rect;
        Handle handle;
        // The distance dragged from the starting frame, not a new size; either part may be
        // negative.
        Size translation;
        Rect bounds;
        Size minimum;
        Rect expected;
    };
    const Rect r(100, 100, 200, 100);
    const Rect b(0, 0, 1000, 800);
    // The default is 80 x 60, as the rows show: the left edge stops at 300 - 80 = 220 and the minY
    // edge at 200 - 60 = 140.
    const Size m = SelectionFrameAdjustment::defaultMinimumSize;
    // A move keeps the size and limits the origin, so the far corner stops at 1000 - 200 = 800; if
    // the frame is too wide, its maximum edge stays on the bounds, 200 - 300 = -100. Resizing
    // moves only the handle's edges. For a minimum edge the minimum size is applied last and may
    // break the bounds, 50 - 80 = -30; for a maximum edge the bounds are applied last, so 950 + 80
    // = 1030 is cut to 1000. A minimum larger than the bounds is reduced to them. With an empty
    // frame or empty bounds the frame is only standardised.
    const Case cases[] = {
        {"move left into the bounds", r, Handle::move, {-150, 0}, b, m, Rect(0, 100, 200, 100)},
        {"move past the far corner", r, Handle::move, {900, 900}, b, m, Rect(800, 700, 200, 100)},
        {"move larger than the bounds", Rect(0, 0, 300, 50), Handle::move, {0, 0}, Rect(0, 0, 200, 100), m,
         Rect(-100, 0, 300, 50)},
        {"move fractional", Rect(10.3, 10.3, 50, 50), Handle::move, {0.4, 0}, b, m, Rect(10, 10, 51, 51)},
        {"move on a display left of the main one", Rect(-100, 500, 80, 60), Handle::move, {200, 0},
         Rect(-1920, 0, 1920, 1080), m, Rect(-80, 500, 80, 60)},
        {"minX inwards stops at the minimum", r, Handle::minX, {180, 0}, b, m, Rect(220, 100, 80, 100)},
        {"minX outwards stops at the bounds", r, Handle::minX, {-500, 0}, b, m, Rect(0, 100, 300, 100)},
        {"minX past the opposite edge", r, Handle::minX, {500, 0}, b, m, Rect(220, 100, 80, 100)},
        {"maxX past the opposite edge", r, Handle::maxX, {-500, 0}, b, m, Rect(100, 100, 80, 100)},
        {"maxX outwards stops at the bounds", r, Handle::maxX, {2000, 0}, b, m, Rect(100, 100, 900, 100)},
        {"minY past the opposite edge", r, Handle::minY, {0, 500}, b, m, Rect(100, 140, 200, 60)},
        {"minY outwards stops at the bounds", r, Handle::minY, {0, -2000}, b, m, Rect(100, 0, 200, 200)},
        {"maxY past the opposite edge", r, Handle::maxY, {0, -500}, b, m, Rect(100, 100, 200, 60)},
        {"maxY outwards stops at the bounds", r, Handle::maxY, {0, 2000}, b, m, Rect(100, 100, 200, 700)},
        {"minXMinY past both edges", r, Handle::minXMinY, {500, 500}, b, m, Rect(220, 140, 80, 60)},
        {"maxXMinY past both edges", r, Handle::maxXMinY, {-500, 500}, b, m, Rect(100, 140, 80, 60)},
        {"minXMaxY past both edges", r, Handle::minXMaxY, {500, -500}, b, m, Rect(220, 100, 80, 60)},
        {"maxXMaxY past both edges", r, Handle::maxXMaxY, {-500, -500}, b, m, Rect(100, 100, 80, 60)},
        {"corner moves only its own edges", r, Handle::maxXMinY, {10, -10}, b, m, Rect(100, 90, 210, 110)},
        {"edge ignores the other axis", r, Handle::maxX, {10, 300}, b, m, Rect(100, 100, 210, 100)},
        {"zero minimum acts as one point", r, Handle::minX, {500, 0}, b, Size{0, 0}, Rect(299, 100, 1, 100)},
        {"minimum larger than the bounds", r, Handle::maxY, {0, -500}, b, Size{5000, 5000},
         Rect(100, 100, 200, 700)},
        // The opposite edge already lies closer than the minimum to the bounds.
        {"minimum wins for a minimum edge", Rect(0, 100, 50, 100), Handle::minX, {10, 0}, b, m,
         Rect(-30, 100, 80, 100)},
        {"bounds win for a maximum edge", Rect(950, 100, 50, 100), Handle::maxX, {-10, 0}, b, m,
         Rect(950, 100, 50, 100)},
        {"fractional resize rounded outward", Rect(10.5, 10.5, 100, 100), Handle::maxX, {0.2, 0}, b, m,
         Rect(10, 10, 101, 101)},
        {"empty rectangle standardised only", Rect(300.5, 100, -200, 0), Handle::move, {5, 5}, b, m,
         Rect(100.5, 100, 200, 0)},
        {"empty bounds", Rect(100.5, 100, -50, 20), Handle::maxX, {5, 5}, Rect(0, 0, 0, 800), m,
         Rect(50.5, 100, 50, 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SelectionFrameAdjustment::adjustedRect(c.rect, c.handle, c.translation, c.bounds, c.minimum),
                  c.expected);
    }
}

TEST(SelectionOverlayEdgeModel, DerivedRectangles)
{
    // Region selections use a corner radius of 6, the value the equality checks below pass
    // directly.
    const SelectionOverlayEdgeModel model(Rect(10, 10, 100, 50), SelectionOverlayEdgeModel::regionCornerRadius, 2);
    // The stroke lies outside the selection: 2 points are added on each side, so 100 x 50 becomes
    // 104 x 54, and the radius grows by the same 2 to 8.
    EXPECT_EQ(model.accentStrokeRect(), Rect(8, 8, 104, 54));
    EXPECT_EQ(model.accentCornerRadius(), 8);
    // Image clip, dim cutout and highlight share the selection's exact edge; if one of them
    // differed, a gap or overlap would show between them.
    EXPECT_EQ(model.imageClipRect(), model.rect);
    EXPECT_EQ(model.dimCutoutRect(), model.rect);
    EXPECT_EQ(model.highlightRect(), model.rect);
    EXPECT_EQ(SelectionOverlayEdgeModel::windowCornerRadius, 22);
    // A rectangle given with negative sizes equals its standardised form, while a different stroke
    // width makes two models unequal.
    EXPECT_EQ(model, SelectionOverlayEdgeModel(Rect(110, 60, -100, -50), 6, 2));
    EXPECT_FALSE(model == SelectionOverlayEdgeModel(Rect(10, 10, 100, 50), 6, 3));
}
