/*
 * Checks how a path becomes a mask of alpha values from 0 to 255, where a pixel's value follows
 * the share of its area inside the path. Small helpers build the paths, rasterizeNonZero turns
 * them into a CoverageMask for a clip, and the tests read it through at(). A mask may span less
 * than its clip, so pixels outside its area count as 0 and are not passed to at().
 */
#include "core/annotation/CoverageRasterizer.h"

#include <gtest/gtest.h>

#include <QPainterPathStroker>
#include <QRandomGenerator>

#include <cmath>

using namespace tavrinox;

namespace {

QPainterPath rect(double x, double y, double w, double h)
{
    QPainterPath p;
    p.addRect(x, y, w, h);
    return p;
}

// The order of the points sets the winding direction, so a contour listed the other way round
// cancels the one that encloses it.
QPainterPath polygon(std::initializer_list<QPointF> points)
{
    QPainterPath p;
    p.addPolygon(QPolygonF(points));
    p.closeSubpath();
    return p;
}

} // namespace

TEST(CoverageRasterizer, CoverageByArea)
{
    const QRect clip(0, 0, 20, 20);
    // The tolerance leaves room for rounding: a cover of 0.1 is 25.5 of 255 and may end as 25 or
    // 26, while the slanted edge of the triangle is allowed 10.
    struct Case { const char* name; QPainterPath path; QPoint pixel; int alpha; int tolerance; };
    // Pixel (5, 5) lies in both squares and has winding number 2; the non-zero rule still fills it
    // once, to 255.
    QPainterPath overlapping = rect(2, 2, 6, 6);
    overlapping.addRect(4, 4, 6, 6);
    // The contours wind in opposite directions, so their winding numbers add up to 0 at (6, 6),
    // while (3, 3) lies in the outer one alone.
    QPainterPath hole = polygon({{2, 2}, {12, 2}, {12, 12}, {2, 12}});
    hole.addPath(polygon({{5, 5}, {5, 9}, {9, 9}, {9, 5}}));  // inner contour reversed
    const Case cases[] = {
        {"whole pixel", rect(2, 3, 4, 5), {2, 3}, 255, 0},
        {"outside on the right", rect(2, 3, 4, 5), {6, 3}, 0, 0},
        {"half pixel", rect(2.5, 3, 4, 5), {2, 4}, 128, 1},
        {"quarter pixel", rect(2.5, 3.5, 4, 5), {2, 3}, 64, 2},
        {"thin sliver", rect(2, 2, 0.1, 5), {2, 4}, 26, 1},
        {"triangle half", polygon({{0, 0}, {1, 0}, {0, 1}}), {0, 0}, 128, 10},
        {"overlap counts once", overlapping, {5, 5}, 255, 0},
        {"reversed inner contour is a hole", hole, {6, 6}, 0, 0},
        {"ring around the hole", hole, {3, 3}, 255, 0},
    };
    for (const Case& c : cases) {
        const CoverageMask mask = rasterizeNonZero(c.path, clip);
        const int alpha = mask.area.contains(c.pixel) ? mask.at(c.pixel.x(), c.pixel.y()) : 0;
        EXPECT_NEAR(alpha, c.alpha, c.tolerance) << c.name;
    }
}

TEST(CoverageRasterizer, ClipsAndRejects)
{
    const QRect clip(0, 0, 10, 10);
    // These corners are far outside the range of int, so they must be cut to the clip before any
    // conversion to pixel indices.
    const CoverageMask huge = rasterizeNonZero(rect(-1e15, -1e15, 2e15, 2e15), clip);
    EXPECT_EQ(huge.area, clip);
    EXPECT_EQ(huge.at(9, 9), 255);
    EXPECT_TRUE(rasterizeNonZero(rect(20, 20, 5, 5), clip).isEmpty());
    EXPECT_TRUE(rasterizeNonZero(QPainterPath(), clip).isEmpty());
    QPainterPath line(QPointF(1, 1));
    line.lineTo(8, 1);  // no area
    // A zigzag of 70000 full-height edges is refused instead of exhausting memory.
    QPolygonF zigzag;
    for (int i = 0; i < 70000; ++i) {
        zigzag << QPointF(i % 10 + 0.5, i % 2 ? 0.0 : 16.0);
    }
    QPainterPath tangled;
    tangled.addPolygon(zigzag);
    EXPECT_TRUE(rasterizeNonZero(tangled, QRect(0, 0, 10, 16)).isEmpty());
    // The emptiness check comes first because at() may be called just for pixels within the mask's
    // area.
    const CoverageMask flat = rasterizeNonZero(line, clip);
    EXPECT_TRUE(flat.isEmpty() || flat.at(4, 1) == 0);
}

// A pixel's coverage is the same whichever clip cuts the path, so that a part of a picture
// redrawn in place holds the pixels of the whole.
TEST(CoverageRasterizer, CoverageDoesNotDependOnTheClip)
{
    QPainterPath ellipse;
    ellipse.addEllipse(QPointF(61.37, 47.91), 53.13, 31.77);
    QPainterPath wave(QPointF(3.3, 70.1));
    for (int i = 1; i < 60; ++i) {
        wave.lineTo(3.3 + i * 2.07, 70.1 + 25 * std::sin(i * 0.37));
    }
    QPainterPathStroker stroker;
    stroker.setWidth(7.3);
    // A thin outline across a wide picture, whose rows hold few crossings for their width, and
    // the same cut by narrow clips, whose rows hold many.
    QPainterPath wide;
    wide.addEllipse(QPointF(1900.4, 100.3), 1880.7, 90.2);
    const struct {
        QPainterPath path;
        QSize picture;
    } cases[] = {{ellipse, {200, 200}},
                 {stroker.createStroke(wave), {200, 200}},
                 {stroker.createStroke(ellipse), {200, 200}},
                 {stroker.createStroke(wide), {3840, 200}}};
    QRandomGenerator random(7);
    for (const auto& [path, picture] : cases) {
        const CoverageMask whole = rasterizeNonZero(path, QRect(QPoint(0, 0), picture));
        // Two empty masks would agree everywhere and prove nothing.
        ASSERT_FALSE(whole.isEmpty());
        for (int i = 0; i < 200; ++i) {
            // The fixed seed repeats the same random numbers on each run. In a 200 wide picture
            // the left edge is at most 129 and the width at most 70, so the clip stays inside the
            // picture.
            const QRect clip(random.bounded(picture.width() - 70), random.bounded(picture.height() - 70),
                             1 + random.bounded(70), 1 + random.bounded(70));
            const CoverageMask part = rasterizeNonZero(path, clip);
            for (int y = part.area.top(); y <= part.area.bottom(); ++y) {
                for (int x = part.area.left(); x <= part.area.right(); ++x) {
                    ASSERT_EQ(part.at(x, y), whole.area.contains(x, y) ? whole.at(x, y) : 0) << x << "," << y;
                }
            }
        }
    }
}
