#include "app/capture/DevicePixels.h"

#include <gtest/gtest.h>

namespace tavrinox {
namespace {

// Two monitors side by side: 1920x1080 pixels at scale 1, then 3840x2160 pixels at scale 2, which
// the toolkit lays out at (1920, 0) with 1920x1080 points.
const ScreenAtScale kLeft{QPointF(0, 0), QSizeF(1920, 1080), 1};
const ScreenAtScale kRight{QPointF(1920, 0), QSizeF(1920, 1080), 2};

TEST(DevicePixels, APointerThatLeftItsPanelIsCountedInTheScaleOfTheScreenItIsOn)
{
    struct Case {
        const char* name;
        ScreenAtScale own;
        QPointF counted;
        QPointF expected;
    } cases[] = {
        {"on its own screen", kLeft, QPointF(100, 200), QPointF(100, 200)},
        // 120 pixels into the right monitor, counted at scale 1 as 120 points.
        {"onto a screen of twice the scale", kLeft, QPointF(2040, 600), QPointF(1980, 300)},
        // 120 pixels left of the right monitor, counted at scale 2 as 60 points.
        {"onto a screen of half the scale", kRight, QPointF(1860, 150), QPointF(1800, 300)},
        {"onto no screen", kLeft, QPointF(-50, 20), QPointF(-50, 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pointerOnItsScreen(c.counted, c.own, {kLeft, kRight}), c.expected);
    }
}

} // namespace
} // namespace tavrinox
