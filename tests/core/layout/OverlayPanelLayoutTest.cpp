/*
 * Checks how overlay panels are positioned around a selection or a point on a 1440 x 900 screen.
 * The layout functions return panel centres, and the selection-based ones also have a companion
 * that reports the placement chosen automatically. A preferred placement overrides that choice for
 * the centre only, and the centre is still clamped to the screen margins. Apart from the plain
 * frame check, every scene runs twice, once in place and once moved, so a result that relied on a
 * zero origin would fail. Here y grows downward.
 */
#include "core/layout/OverlayPanelLayout.h"
#include "tests/support/GeometryPrinters.h"

#include <gtest/gtest.h>

using namespace tavrinox;

namespace {

const Rect kScreen(0, 0, 1440, 900);
const Float kMargin = OverlayPanelLayout::defaultMargin;

// Layout must not depend on where the container sits: every case is also checked with the
// whole scene moved to negative coordinates.
const Point kShift{-1920, -1080};

// Moves positions only. Panel sizes, margins and gaps are passed unchanged in the second run,
// since a translation doesn't alter them.
Rect shifted(const Rect& r) { return r.offsetBy(kShift.x, kShift.y); }
Point shifted(Point p) { return Point{p.x + kShift.x, p.y + kShift.y}; }

} // namespace

TEST(OverlayPanelLayout, FrameAndClampedCenter)
{
    EXPECT_EQ(OverlayPanelLayout::frame(Point{100, 50}, Size{40, 20}), Rect(80, 40, 40, 20));

    struct Case {
        Point center;
        Size panel;
        Point expected;
    };
    // The expected limits follow from a margin of 12 plus half the panel: for 100 x 50 the centre
    // may run from 62 to 1378 across and from 37 to 863 down. At 1416 x 876 both limits meet at
    // 720, 450. A larger panel would make the lower limit exceed the upper one, so that axis falls
    // back to the screen's middle, independently of the other.
    const Case cases[] = {
        {{500, 500}, {100, 50}, {500, 500}},
        {{0, 0}, {100, 50}, {62, 37}},           // top-left corner
        {{2000, 2000}, {100, 50}, {1378, 863}},  // bottom-right corner
        {{-5, 450}, {100, 50}, {62, 450}},       // left edge
        {{1440, 450}, {100, 50}, {1378, 450}},   // right edge
        {{700, -100}, {100, 50}, {700, 37}},     // top edge
        {{700, 900}, {100, 50}, {700, 863}},     // bottom edge
        {{62, 37}, {100, 50}, {62, 37}},         // exactly at the limits
        {{0, 0}, {1500, 1000}, {720, 450}},      // larger than the screen: centred
        {{0, 0}, {1416, 876}, {720, 450}},       // exactly the screen minus the margins
        {{0, 2000}, {1417, 50}, {720, 863}},     // too wide only: centred on that axis alone
    };
    for (const Case& c : cases) {
        // A failure has no case name to show here, so the trace prints the inputs instead.
        SCOPED_TRACE(testing::PrintToString(c.center) + " panel " + testing::PrintToString(c.panel));
        EXPECT_EQ(OverlayPanelLayout::clampedCenter(c.center, c.panel, kScreen, kMargin), c.expected);
        EXPECT_EQ(OverlayPanelLayout::clampedCenter(shifted(c.center), c.panel, shifted(kScreen), kMargin),
                  shifted(c.expected));
    }
}

TEST(OverlayPanelLayout, SidePanel)
{
    struct Case {
        const char* name;
        Rect selection;
        Size panel;
        // Affects only the centre; the placement query doesn't take it. That is why some cases
        // expect a placement and a centre on opposite sides.
        std::optional<OverlaySidePanelPlacement> preferred;
        OverlaySidePanelPlacement placement;
        Point center;
    };
    const Size panel{226, 300};
    // Left is tried first and needs the selection's left edge minus gap and panel width to be at
    // least the margin: 252 - 14 - 226 = 12 just fits. Otherwise right is tried, giving 100 + 400
    // + 14 + 113 = 627 as centre. With neither side free the panel is centred on the selection,
    // then clamped: a selection centred at y = 50 yields 12 + 150 = 162. A preferred side is used
    // even without room, so 50 - 14 - 113 = -77 is clamped to 125.
    const Case cases[] = {
        {"fits left", Rect(300, 200, 400, 300), panel, std::nullopt, OverlaySidePanelPlacement::left, {173, 350}},
        {"left exactly fits", Rect(252, 200, 400, 300), panel, std::nullopt, OverlaySidePanelPlacement::left,
         {125, 350}},
        {"only right fits", Rect(100, 200, 400, 300), panel, std::nullopt, OverlaySidePanelPlacement::right,
         {627, 350}},
        {"whole screen", kScreen, panel, std::nullopt, OverlaySidePanelPlacement::overlapping, {720, 450}},
        {"overlapping clamped", Rect(0, 0, 1440, 100), panel, std::nullopt, OverlaySidePanelPlacement::overlapping,
         {720, 162}},
        {"preferred right", Rect(300, 200, 400, 300), panel, OverlaySidePanelPlacement::right,
         OverlaySidePanelPlacement::left, {827, 350}},
        {"preferred left clamped at the left and top", Rect(50, 0, 400, 100), panel,
         OverlaySidePanelPlacement::left, OverlaySidePanelPlacement::right, {125, 162}},
        {"preferred right clamped at the right and bottom", Rect(1300, 800, 100, 100), panel,
         OverlaySidePanelPlacement::right, OverlaySidePanelPlacement::left, {1315, 738}},
    };
    const Float gap = 14;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OverlayPanelLayout::sidePanelPlacement(c.selection, c.panel, kScreen, kMargin, gap), c.placement);
        // The preferred side may be empty, in which case the centre must agree with the placement
        // checked just above.
        EXPECT_EQ(OverlayPanelLayout::sidePanelCenter(c.selection, c.panel, kScreen, kMargin, gap, c.preferred),
                  c.center);
        EXPECT_EQ(OverlayPanelLayout::sidePanelPlacement(shifted(c.selection), c.panel, shifted(kScreen), kMargin,
                                                         gap),
                  c.placement);
        EXPECT_EQ(OverlayPanelLayout::sidePanelCenter(shifted(c.selection), c.panel, shifted(kScreen), kMargin, gap,
                                                      c.preferred),
                  shifted(c.center));
    }
}

TEST(OverlayPanelLayout, ActionBar)
{
    struct Case {
        const char* name;
        Rect selection;
        Size panel;
        std::optional<OverlayActionBarPlacement> preferred;
        OverlayActionBarPlacement placement;
        Point center;
    };
    const Size bar{408, 44};
    // The bar's right edge lines up with the selection's: 700 - 204 = 496. Below is tried first
    // and may end exactly at the margin, 836 + 8 + 44 = 888; then above. If neither fits, a
    // selection whose top is at or past the screen's middle sends the bar to the screen top, and
    // an earlier one to the bottom. With top 450 and a 440-high bar, below would end at 938 and
    // above would start at 2, so it goes to the top, centred at 12 + 220 = 232.
    const Case cases[] = {
        {"below", Rect(300, 200, 400, 300), bar, std::nullopt, OverlayActionBarPlacement::below, {496, 530}},
        {"below exactly fits", Rect(300, 200, 400, 636), bar, std::nullopt, OverlayActionBarPlacement::below,
         {496, 866}},
        {"above", Rect(300, 500, 400, 380), bar, std::nullopt, OverlayActionBarPlacement::above, {496, 470}},
        {"whole screen", kScreen, bar, std::nullopt, OverlayActionBarPlacement::screenBottom, {1224, 866}},
        {"lower half, tall bar", Rect(300, 455, 400, 40), Size{408, 440}, std::nullopt,
         OverlayActionBarPlacement::screenTop, {496, 232}},
        {"top at the middle counts as lower half", Rect(300, 450, 400, 40), Size{408, 440}, std::nullopt,
         OverlayActionBarPlacement::screenTop, {496, 232}},
        {"upper half, tall bar", Rect(300, 400, 400, 45), Size{408, 440}, std::nullopt,
         OverlayActionBarPlacement::screenBottom, {496, 668}},
        {"preferred placement kept while dragging", Rect(300, 200, 400, 300), bar, OverlayActionBarPlacement::above,
         OverlayActionBarPlacement::below, {496, 170}},
        {"preferred screen top", Rect(300, 200, 400, 300), bar, OverlayActionBarPlacement::screenTop,
         OverlayActionBarPlacement::below, {496, 34}},
        {"clamped at the left edge", Rect(0, 200, 100, 100), bar, std::nullopt, OverlayActionBarPlacement::below,
         {216, 330}},
        {"wider than the screen", Rect(300, 200, 400, 300), Size{1430, 44}, std::nullopt,
         OverlayActionBarPlacement::below, {720, 530}},
    };
    const Float gap = 8;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OverlayPanelLayout::actionBarPlacement(c.selection, c.panel, kScreen, kMargin, gap), c.placement);
        // Passing a preferred placement keeps the bar on one side even when the automatic choice
        // differs. In the dragging case below would fit, but the preferred above gives 200 - 8 -
        // 22 = 170.
        EXPECT_EQ(OverlayPanelLayout::actionBarCenter(c.selection, c.panel, kScreen, kMargin, gap, c.preferred),
                  c.center);
        EXPECT_EQ(OverlayPanelLayout::actionBarPlacement(shifted(c.selection), c.panel, shifted(kScreen), kMargin,
                                                         gap),
                  c.placement);
        EXPECT_EQ(OverlayPanelLayout::actionBarCenter(shifted(c.selection), c.panel, shifted(kScreen), kMargin, gap,
                                                      c.preferred),
                  shifted(c.center));
    }
}

TEST(OverlayPanelLayout, FloatingPanel)
{
    struct Case {
        Point point;
        Size panel;
        Point center;
    };
    // Each axis flips on its own. From x = 100 the centre is 100 + 8 + 100 = 208; from x = 1400
    // the panel would end at 1608, so it goes left to 1400 - 8 - 100 = 1292. At (1400, 100) only x
    // flips. Clamping comes last: -50 + 8 + 100 = 58 is raised to 112.
    const Case cases[] = {
        {{100, 100}, {200, 100}, {208, 158}},   // right of and below the point
        {{1400, 850}, {200, 100}, {1292, 792}}, // no room: left of and above
        {{1400, 100}, {200, 100}, {1292, 158}},
        {{100, 850}, {200, 100}, {208, 792}},
        {{5, 5}, {200, 100}, {113, 63}},
        {{-50, -50}, {200, 100}, {112, 62}},    // clamped into the screen
        {{100, 100}, {2000, 100}, {720, 158}},  // too wide: centred
    };
    const Float gap = 8;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.point));
        EXPECT_EQ(OverlayPanelLayout::floatingPanelCenter(c.point, c.panel, kScreen, kMargin, gap), c.center);
        EXPECT_EQ(OverlayPanelLayout::floatingPanelCenter(shifted(c.point), c.panel, shifted(kScreen), kMargin, gap),
                  shifted(c.center));
    }
}
