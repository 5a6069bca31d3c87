#include "app/capture/DevicePixels.h"

#include <gtest/gtest.h>

namespace tavrinox {
namespace {

// Two monitors side by side, as the toolkit lays them out (each keeps the origin of its pixels):
// 1920x1080 pixels at scale 1 beside 3840x2160 at scale 2, and the other way round, where the
// points leave a gap between the frames.
const ScreenAtScale kOneThenTwo[] = {{QPointF(0, 0), QSizeF(1920, 1080), 1}, {QPointF(1920, 0), QSizeF(1920, 1080), 2}};
const ScreenAtScale kTwoThenOne[] = {{QPointF(0, 0), QSizeF(1920, 1080), 2}, {QPointF(3840, 0), QSizeF(1920, 1080), 1}};

// A drag is counted in desktop pixels wherever the pointer goes.
TEST(DevicePixels, GlobalPositionsAreCountedInThePixelsOfTheScreenTheyLieOn)
{
    const QList<ScreenAtScale> oneThenTwo(std::begin(kOneThenTwo), std::end(kOneThenTwo));
    const QList<ScreenAtScale> twoThenOne(std::begin(kTwoThenOne), std::end(kTwoThenOne));
    struct Case {
        const char* name;
        const QList<ScreenAtScale>& screens;
        QPointF global;
        QPoint pixel;
    } cases[] = {
        {"on the scale-1 screen", oneThenTwo, QPointF(1640, 600), QPoint(1640, 600)},
        {"120 pixels into the scale-2 screen", oneThenTwo, QPointF(1980, 400), QPoint(2040, 800)},
        {"half a point on the scale-2 screen", oneThenTwo, QPointF(1980.5, 400.5), QPoint(2041, 801)},
        {"100 pixels left of the edge at scale 2", twoThenOne, QPointF(1870, 300), QPoint(3740, 600)},
        {"300 pixels right of it at scale 1", twoThenOne, QPointF(4140, 800), QPoint(4140, 800)},
        {"on no screen", twoThenOne, QPointF(2500.5, 10), QPoint(2500, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(desktopPixelAt(c.global, c.screens), c.pixel);
    }
    EXPECT_EQ(globalPointOf(QPointF(2040, 800), kOneThenTwo[1]), QPointF(1980, 400));
    EXPECT_EQ(pixelFrame(kTwoThenOne[0]), QRect(0, 0, 3840, 2160));
    // 1366 pixels at 1.5 are 911 points, which times 1.5 reach half a pixel past them.
    EXPECT_EQ(pixelFrame(ScreenAtScale{QPointF(0, 0), QSizeF(911, 512), 1.5}), QRect(0, 0, 1366, 768));
    EXPECT_EQ(pixelsBetween(QPoint(2040, 800), QPoint(1640, 600)), QRect(1640, 600, 400, 200));
}

} // namespace
} // namespace tavrinox
