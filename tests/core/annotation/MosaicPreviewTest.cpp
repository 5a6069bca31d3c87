/*
 * Checks the choice of block sizes for mosaic annotations, the pixelated image copies made for
 * them, and the shapes through which they show. A line width becomes a block size, the number of
 * sizes sets a pixel budget per copy, and the budget sets the copy's dimensions. The copies are
 * then compared with a pixelation of the full source, with and without threads. Smear annotations
 * use such copies, while block rectangles are left out and have a plain cover colour.
 */
#include "core/annotation/MosaicPreview.h"
#include "core/annotation/Pixelate.h"
#include "core/image/Bitmap.h"
#include "tests/support/GeometryPrinters.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <thread>

using namespace tavrinox;

namespace {

// The default fill is fully transparent, which makes the cover colour fall back to the opaque red
// passed first.
AnnotationStyle mosaicStyle(double lineWidth, AnnotationMosaicMode mode, RGBAColor fill = {0, 0, 0, 0})
{
    return AnnotationStyle::make({1, 0, 0, 1}, fill, lineWidth, 1, 24, {0, 0, 0, 0}, 0, mode);
}

ScreenshotAnnotation smear(double lineWidth, std::vector<Point> points = {{10, 10}, {40, 20}})
{
    return {AnnotationTool::mosaic, AnnotationGeometry::points(std::move(points)),
            mosaicStyle(lineWidth, AnnotationMosaicMode::smear), {}};
}

ScreenshotAnnotation blockRect(double lineWidth, AnnotationMosaicMode mode = AnnotationMosaicMode::block)
{
    return ScreenshotAnnotation::mosaic(Rect(5, 5, 30, 20), mosaicStyle(lineWidth, mode));
}

// The colours depend on position alone, so runs repeat, and they change from pixel to pixel
// because a flat image would look the same under a misplaced grid.
QImage noise(int w, int h)
{
    QImage image = makeBitmap(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            image.setPixel(x, y, qRgba((x * 37 + y * 11) % 256, (x * 5 + y * 29) % 256, (x ^ y) % 256, 255));
        }
    }
    return image;
}

} // namespace

TEST(MosaicPreview, BlockSizeRoundsTheWidthBetween12And64)
{
    // Halves round up, and the limits apply after rounding: 12.5 gives 13, while 64.6 rounds to 65
    // and is then held at 64.
    const std::pair<double, int> cases[] = {{1, 12}, {10, 12}, {12, 12}, {12.4, 12}, {12.5, 13},
                                            {20.4, 20}, {40.5, 41}, {64.6, 64}, {100, 64}};
    for (const auto& [width, block] : cases) {
        EXPECT_EQ(MosaicPreview::blockSize(width), block) << width;
    }
}

TEST(MosaicPreview, NeededSizesComeFromStrokesAndSmearRectanglesOnly)
{
    EXPECT_TRUE(MosaicPreview::neededBlockSizes({}).empty());
    EXPECT_EQ(MosaicPreview::neededBlockSizes({smear(10)}), std::vector<int>{12});
    // Widths 20 and 20.4 both round to 20 and share one entry; the block rectangle of width 30
    // adds none.
    std::vector<ScreenshotAnnotation> list{smear(10), smear(20), smear(20.4), blockRect(30)};
    EXPECT_EQ(MosaicPreview::neededBlockSizes(list), (std::vector<int>{12, 20}));
    list.push_back(smear(64.6));
    EXPECT_EQ(MosaicPreview::neededBlockSizes(list), (std::vector<int>{12, 20, 64}));
    // A rectangle switched from block to smear mode is pixelated too.
    EXPECT_EQ(MosaicPreview::neededBlockSizes({blockRect(30, AnnotationMosaicMode::smear)}), std::vector<int>{30});
    EXPECT_FALSE(MosaicPreview::isPixelated(blockRect(30)));
}

TEST(MosaicPreview, BudgetIsSharedByTheCopiesOfARequest)
{
    // Up to four copies get 4194304 pixels apiece. Beyond that a total of 16777216 is divided and
    // rounded down, so five copies get 3355443. A count of 0 must not lead to a division by zero.
    EXPECT_EQ(MosaicPreview::pixelBudget(0), 4194304);
    EXPECT_EQ(MosaicPreview::pixelBudget(1), 4194304);
    EXPECT_EQ(MosaicPreview::pixelBudget(4), 4194304);
    EXPECT_EQ(MosaicPreview::pixelBudget(5), 3355443);
    EXPECT_EQ(MosaicPreview::pixelBudget(8), 2097152);
    // Five sizes on a 4000 x 3000 source: shrunk by sqrt(3355443 / 12000000), about 0.5288.
    EXPECT_EQ(MosaicPreview::copySize({4000, 3000}, 3355443), QSize(2115, 1586));
    // Never enlarged.
    EXPECT_EQ(MosaicPreview::copySize({1000, 800}, 4194304), QSize(1000, 800));
    // The scale is sqrt(16 / 100000000) = 0.0004. It takes the long side to 40000 while the short
    // one is held at 1, so the result can exceed the budget for extremely narrow images.
    EXPECT_EQ(MosaicPreview::copySize({1, 100000000}, 16), QSize(1, 40000));  // a side never drops below 1
}

TEST(MosaicPreview, CopyHoldsSharpBlocksCentredOnTheImage)
{
    const QImage source = noise(100, 60);
    const QImage copy = MosaicPreview::pixelatedCopy(source, 12, 4194304);
    ASSERT_EQ(copy.size(), source.size());
    // The grid is centred: columns 38...49 and rows 18...29 form one block.
    EXPECT_EQ(copy.pixel(38, 18), copy.pixel(49, 29));
    EXPECT_NE(copy.pixel(37, 20), copy.pixel(38, 20));
    EXPECT_NE(copy.pixel(40, 17), copy.pixel(40, 18));
    // A shrunk copy keeps the same block colours, only fewer pixels of each.
    const QImage small = MosaicPreview::pixelatedCopy(source, 12, 1500);
    ASSERT_EQ(small.size(), QSize(50, 30));
    for (int y = 0; y < small.height(); ++y) {
        for (int x = 0; x < small.width(); ++x) {
            ASSERT_EQ(small.pixel(x, y), copy.pixel(2 * x + 1, 2 * y + 1)) << x << "," << y;
        }
    }
    EXPECT_TRUE(MosaicPreview::pixelatedCopy(QImage(), 12, 100).isNull());
    // A cancel callback that returns true ends the call with an exception, not with a partly
    // filled image.
    EXPECT_THROW(MosaicPreview::pixelatedCopy(source, 12, 4194304, [] { return true; }), CancellationError);
}

TEST(MosaicPreview, CopyOnThreadsOrOneTakesEachPixelFromTheWholePixelation)
{
    // Bands run at once and in reverse order; a band that misses a block, or a block made
    // from the wrong rows, shows as a pixel that differs from the whole image pixelated.
    int largestSplit = 0;
    // Runs the job once for each index from 0 to count - 1 and joins the threads before returning,
    // because the caller goes on to use what the jobs wrote.
    const ParallelJobs threads = [&largestSplit](int count, const std::function<void(int)>& job) {
        largestSplit = std::max(largestSplit, count);
        std::vector<std::thread> running;
        for (int i = count - 1; i >= 0; --i) {
            running.emplace_back(job, i);
        }
        for (std::thread& t : running) {
            t.join();
        }
    };
    struct Case {
        QSize size;
        int blockSize;
        qint64 budget;
    };
    // The first and fourth sources fit their budgets and keep their size; the others shrink by a
    // fraction, so block edges no longer line up with copy pixels. The last is a single row, whose
    // height must stay 1.
    for (const Case& c : {Case{{100, 60}, 12, 4194304}, Case{{1000, 700}, 13, 200000}, Case{{640, 480}, 64, 50000},
                          Case{{1920, 1080}, 30, 4194304}, Case{{50, 2000}, 12, 30000}, Case{{333, 1}, 12, 100}}) {
        const QImage source = noise(c.size.width(), c.size.height());
        const QImage whole = pixelate(source, c.blockSize);
        for (const bool spreadOut : {false, true}) {
            // An empty ParallelJobs selects the path without threads, which must give the same
            // pixels.
            const QImage copy = MosaicPreview::pixelatedCopy(source, c.blockSize, c.budget, {}, spreadOut ? threads : ParallelJobs{});
            ASSERT_EQ(copy.size(), MosaicPreview::copySize(source.size(), c.budget));
            // Each copy pixel is the whole-image pixelation's pixel under its centre.
            const double fx = double(source.width()) / copy.width();
            const double fy = double(source.height()) / copy.height();
            int wrong = 0;
            for (int y = 0; y < copy.height(); ++y) {
                const int sy = std::min(source.height() - 1, int((y + 0.5) * fy));
                for (int x = 0; x < copy.width(); ++x) {
                    const int sx = std::min(source.width() - 1, int((x + 0.5) * fx));
                    // Mismatches are counted so that a bad case gives one message instead of one
                    // per pixel.
                    wrong += copy.pixel(x, y) != whole.pixel(sx, sy);
                }
            }
            EXPECT_EQ(wrong, 0) << c.size.width() << "x" << c.size.height() << " block " << c.blockSize
                                << (spreadOut ? " on threads" : " on one thread");
        }
    }
    // Guards the threaded passes: had the work never been split into more than four jobs, they
    // would say little about the joins between bands.
    EXPECT_GT(largestSplit, 4);
    // An exception that leaves a std::thread's function calls std::terminate, so the cancellation
    // has to reach the calling thread some other way and be thrown there.
    EXPECT_THROW(MosaicPreview::pixelatedCopy(noise(1000, 700), 12, 4194304, [] { return true; }, threads),
                 CancellationError);
}

TEST(MosaicPreview, ShapesAndBoundsFollowTheGeometry)
{
    EXPECT_EQ(MosaicPreview::bounds(blockRect(3)), Rect(5, 5, 30, 20));
    // The box of the points grows by half the line width on each side: 10 - 15 = -5 on the left
    // and 40 + 15 = 55 on the right, 60 wide.
    EXPECT_EQ(MosaicPreview::bounds(smear(30)), Rect(-5, -5, 60, 40));
    // A single point becomes a disc, and width 4 still yields a diameter of 10. Hence (50, 54.5)
    // is inside the radius of 5, while (54, 54), about 5.66 away, is outside although the bounds
    // contain it.
    EXPECT_EQ(MosaicPreview::bounds(smear(4, {{50, 50}})), Rect(45, 45, 10, 10));
    const QPainterPath dot = MosaicPreview::shape(smear(4, {{50, 50}}));
    EXPECT_TRUE(dot.contains(QPointF(50, 54.5)));
    EXPECT_FALSE(dot.contains(QPointF(54, 54)));
    const QPainterPath stroke = MosaicPreview::shape(smear(20));
    EXPECT_TRUE(stroke.contains(QPointF(25, 15)));
    // This point is about 14.2 from the segment, beyond the half width of 10, though the box
    // around the stroke would include it.
    EXPECT_FALSE(stroke.contains(QPointF(10, 25)));
    // Line geometry has no mosaic shape even with the mosaic tool set, so both the path and the
    // bounds come back empty.
    const ScreenshotAnnotation line{AnnotationTool::mosaic, AnnotationGeometry::line({0, 0}, {5, 5}),
                                    mosaicStyle(3, AnnotationMosaicMode::smear), {}};
    EXPECT_TRUE(MosaicPreview::shape(line).isEmpty());
    EXPECT_EQ(MosaicPreview::bounds(line), Rect(0, 0, 0, 0));
    // The cover colour is the fill unless it is transparent, always opaque.
    AnnotationStyle style = mosaicStyle(3, AnnotationMosaicMode::block, {0, 0, 1, 0.5});
    style.opacity = 0.5;
    EXPECT_EQ(MosaicPreview::coverColor(style), QColor(0, 0, 255));
    EXPECT_EQ(MosaicPreview::coverColor(mosaicStyle(3, AnnotationMosaicMode::block)), QColor(255, 0, 0));
}
