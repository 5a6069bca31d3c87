/*
 * Checks where a progress panel goes so that it doesn't cover a captured region. Candidates on the
 * region's own screen are tried in a fixed order, then those on another screen, and no frame is
 * returned when all of them overlap the region.
 */
#include "core/layout/ScrollingProgressPanelPlacement.h"

#include <gtest/gtest.h>

#include "tests/support/GeometryPrinters.h"

namespace tavrinox {
namespace {

TEST(ScrollingProgressPanelPlacement, TheFirstPlaceOffTheRegion)
{
    const Size panel{420, 128};
    // A screen below a 32-point panel bar, and one to its right.
    const QList<Rect> screens{Rect(0, 32, 1920, 1048), Rect(1920, 0, 1280, 1024)};
    struct Case {
        const char* name;
        Rect region;
        qsizetype screen;
        std::optional<Rect> expected;
    } cases[] = {
        {"below the top: the top centre", Rect(300, 260, 600, 480), 0, Rect(750, 56, 420, 128)},
        {"touching the top centre's edge", Rect(300, 184, 600, 480), 0, Rect(750, 56, 420, 128)},
        {"over the top centre: the bottom centre", Rect(660, 40, 600, 480), 0, Rect(750, 928, 420, 128)},
        {"a column through the middle: the left edge", Rect(600, 32, 700, 1048), 0, Rect(24, 492, 420, 128)},
        {"a column on the left half: the right edge", Rect(0, 32, 1300, 1048), 0, Rect(1476, 492, 420, 128)},
        {"the whole screen: the other screen", Rect(0, 32, 1920, 1048), 0, Rect(2350, 24, 420, 128)},
        {"on the second screen", Rect(2000, 100, 800, 600), 1, Rect(2350, 800 + 72, 420, 128)},
        {"every screen covered", Rect(0, 0, 3200, 1080), 0, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<Rect> frame = ScrollingProgressPanelPlacement::frameOffRegion(c.region, panel, screens, c.screen);
        EXPECT_EQ(frame.has_value(), c.expected.has_value()) << c.name;
        // Guards the dereference: a mismatch in presence is already reported above, and the loop
        // goes on to the remaining cases.
        if (frame && c.expected) {
            EXPECT_TRUE(frame->equalTo(*c.expected)) << c.name << ": " << ::testing::PrintToString(*frame);
        }
    }
    EXPECT_TRUE(ScrollingProgressPanelPlacement::topCentre(panel, screens[1]).equalTo(Rect(2350, 24, 420, 128)));
}

} // namespace
} // namespace tavrinox
