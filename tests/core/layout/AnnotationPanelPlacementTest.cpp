#include "core/layout/AnnotationPanelPlacement.h"
#include "tests/support/GeometryPrinters.h"

#include <gtest/gtest.h>

using namespace tavrinox;
using P = AnnotationPanelPlacement;

namespace {

const Rect kScreen(0, 0, 1440, 900);

} // namespace

TEST(AnnotationPanelPlacement, RepositionablePanelWithAndWithoutHandleStrip)
{
    const Size palette{226, 508};
    const P::Placed fixed = P::repositionablePanel(palette, Point{100, 100}, std::nullopt, kScreen, false);
    EXPECT_EQ(fixed.contentCenter(), (Point{125, 266}));
    EXPECT_EQ(fixed.stack, fixed.content);

    const P::Placed movable = P::repositionablePanel(palette, Point{100, 100}, std::nullopt, kScreen, true);
    EXPECT_EQ((Point{movable.stack.midX(), movable.stack.midY()}), (Point{125, 280}));
    EXPECT_EQ(movable.contentCenter(), (Point{125, 294}));
    EXPECT_EQ(movable.stack.minY(), 12);
    EXPECT_EQ(movable.stack.height(), 508 + 28);

    // A stored centre wins over the default; near the top the strip stops 12 points below the edge.
    const P::Placed stored = P::repositionablePanel(Size{100, 50}, Point{100, 100}, Point{700, 30}, kScreen, true);
    EXPECT_EQ(stored.stack.minY(), 12);
    EXPECT_EQ(stored.contentCenter(), (Point{700, 12 + 28 + 25}));
    // Without repositioning a stored centre means nothing.
    EXPECT_EQ(P::repositionablePanel(Size{100, 50}, Point{300, 300}, Point{700, 30}, kScreen, false).contentCenter(),
              (Point{300, 300}));
}

TEST(AnnotationPanelPlacement, HandleDragsMoveTheContentAndStopTwelvePointsInside)
{
    const Size bar{408, 44};
    EXPECT_EQ(P::draggedPanelCenter(Point{600, 500}, Point{300, 0}, bar, kScreen), (Point{900, 500}));
    EXPECT_EQ(P::draggedPanelCenter(Point{600, 500}, Point{2000, 2000}, bar, kScreen), (Point{1440 - 12 - 204, 900 - 12 - 22}));
    EXPECT_EQ(P::draggedPanelCenter(Point{600, 500}, Point{-2000, -2000}, bar, kScreen), (Point{12 + 204, 12 + 22}));
}

TEST(AnnotationPanelPlacement, ActionBarWidthAndSide)
{
    struct Case {
        double containerWidth;
        double width;
    } cases[] = {{0, 0}, {24, 0}, {20, 0}, {300, 276}, {432, 408}, {1440, 408}};
    for (const Case& c : cases) {
        EXPECT_EQ(P::actionBarSize(c.containerWidth), (Size{c.width, 44})) << c.containerWidth;
    }

    // Below the selection with its right edge on the selection's right edge.
    EXPECT_EQ(P::actionBarCenter(Rect(500, 300, 400, 200), kScreen, std::nullopt), (Point{696, 530}));
    // While the selection is adjusted the side of the adjustment's start stays: the selection
    // grew to the bottom, yet the bar keeps below it and is held on screen.
    const Rect start(500, 300, 400, 200);
    const Rect grown(500, 300, 400, 580);
    EXPECT_EQ(P::actionBarCenter(grown, kScreen, std::nullopt), (Point{696, 300 - 8 - 22}));
    EXPECT_EQ(P::actionBarCenter(grown, kScreen, start), (Point{696, 900 - 12 - 22}));
}

TEST(AnnotationPanelPlacement, ToolPaletteKeepsClearOfTheActionBar)
{
    const Rect selection(500, 300, 400, 400);
    // Left of the selection, vertically centred on it; the bar below the selection reaches under
    // the palette, so the palette's bottom goes 8 points above the bar.
    EXPECT_EQ(P::toolPaletteCenter(selection, 508, kScreen, std::nullopt, false), (Point{373, 500}));
    EXPECT_EQ(P::toolPaletteCenter(selection, 508, kScreen, std::nullopt, true), (Point{373, 708 - 8 - 254}));
    // A palette too tall to stand above the bar goes below it rather than over its buttons.
    const Rect low(340, 230, 320, 220);  // the bar: y 458 to 502
    EXPECT_EQ(P::toolPaletteCenter(low, 530, Rect(0, 0, 1920, 1080), std::nullopt, true).y, 502 + 8 + 265);
    // A bar far from the palette leaves it in place.
    EXPECT_EQ(P::toolPaletteCenter(Rect(500, 100, 800, 300), 164, kScreen, std::nullopt, true), (Point{373, 250}));
    // During an adjustment the side chosen at its start stays, though the left has no room now.
    const Rect start(500, 300, 400, 400);
    const Rect moved(100, 300, 400, 400);
    EXPECT_EQ(P::toolPaletteCenter(moved, 164, kScreen, std::nullopt, false).x, 500 + 14 + 113);
    EXPECT_EQ(P::toolPaletteCenter(moved, 164, kScreen, start, false).x, 12 + 113);
}

TEST(AnnotationPanelPlacement, TextRecognitionPanelBesideTheSelection)
{
    EXPECT_EQ(P::textRecognitionPanelCenter(Rect(500, 300, 400, 200), kScreen), (Point{500 - 14 - 190, 400}));
    // No room on the left: on the right.
    EXPECT_EQ(P::textRecognitionPanelCenter(Rect(100, 300, 400, 200), kScreen), (Point{500 + 14 + 190, 400}));
}

TEST(AnnotationPanelPlacement, FullDisplaySidebarHeights)
{
    struct Case {
        double sidePanel;
        double screenHeight;
        double height;
    } cases[] = {
        {164, 2000, 432}, {320, 2000, 432}, {448, 2000, 552}, {468, 2000, 568}, {508, 2000, 568}, {530, 2000, 568},
        {448, 600, 512},  {530, 600, 512},  {164, 600, 432},  {164, 400, 320},  {530, 400, 320},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(P::fullDisplaySidebarHeight(c.sidePanel, c.screenHeight), c.height)
            << c.sidePanel << " on " << c.screenHeight;
    }
}

TEST(AnnotationPanelPlacement, FullDisplaySidebarCentreAndDrag)
{
    EXPECT_EQ(P::fullDisplaySidebarCenter(std::nullopt, 568, kScreen), (Point{162, 450}));
    // A stored centre outside a smaller screen shows clamped 44 points inside.
    EXPECT_EQ(P::fullDisplaySidebarCenter(Point{1400, 450}, 568, Rect(0, 0, 1000, 700)), (Point{1000 - 44 - 118, 700 - 44 - 284}));
    EXPECT_EQ(P::draggedSidebarCenter(Point{162, 450}, Point{500, 0}, 568, kScreen), (Point{662, 450}));
    EXPECT_EQ(P::draggedSidebarCenter(Point{162, 450}, Point{-500, 900}, 432, kScreen), (Point{162, 900 - 44 - 216}));
    // Too small for the sidebar and both margins: centred on that axis.
    EXPECT_EQ(P::draggedSidebarCenter(Point{162, 450}, Point{50, 50}, 320, Rect(0, 0, 300, 380)), (Point{150, 190}));
}
