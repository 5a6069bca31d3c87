/*
 * Checks how a first frame and the new bottom rows of later frames are joined into one tall image.
 * Each piece carries the number of rows it adds: the first must say 0, and later ones between 1
 * and their own height. Expected pixels come from the content the frames were cut from, so a
 * correct join reproduces that content row for row. Size limits, colour conversion and
 * cancellation are checked on the same path.
 */
#include "core/scrolling/ScrollingStitcher.h"
#include "tests/core/scrolling/ScrollingTestImages.h"

#include <QColorSpace>

#include <gtest/gtest.h>

#include <cstring>

using namespace tavrinox;
using tavrinox::test::scrolledFrame;
using tavrinox::test::scrollingContent;

namespace {
// Compares stored bytes over the first `width` pixels of each row and ignores columns beyond. Both
// images need four bytes per pixel and must contain the requested rows, as nothing here checks the
// range.
bool sameRows(const QImage& a, int aRow, const QImage& b, int bRow, int rows, int width)
{
    for (int i = 0; i < rows; ++i) {
        if (std::memcmp(a.constScanLine(aRow + i), b.constScanLine(bRow + i), std::size_t(width) * 4) != 0) {
            return false;
        }
    }
    return true;
}

ScrollingStitcherError stitchError(const QList<ScrollingStitchFrame>& frames, int maximum)
{
    try {
        ScrollingStitcher().stitch(frames, maximum);
    } catch (const ScrollingStitcherError& e) {
        return e;
    }
    // Reached when nothing was thrown. The failure is recorded here, and the code returned below
    // matches none of the expected errors, so the caller's comparison fails as well.
    ADD_FAILURE() << "stitched";
    return ScrollingStitcherError(ScrollingStitcherError::Code::cannotCreateImage);
}
} // namespace

TEST(ScrollingStitcher, JoinsFirstFrameAndNewRowsOfLaterFrames)
{
    const QImage content = scrollingContent(1200, 1100);
    const QImage first = scrolledFrame(content, 0, 800);
    const QImage strip = ScrollingStitcher::copyNewContent(scrolledFrame(content, 125, 800), 125);
    ASSERT_EQ(strip.size(), QSize(1200, 125));
    // The frame covers content rows 125 to 924, so its bottom 125 rows are content rows 800 to
    // 924, exactly what follows the first frame.
    EXPECT_TRUE(sameRows(strip, 0, content, 800, 125, 1200));
    // A whole later frame contributes only its bottom rows.
    const QImage output = ScrollingStitcher().stitch(
        {{first, 0}, {strip, 125}, {scrolledFrame(content, 250, 800), 125}}, 32768);
    ASSERT_EQ(output.size(), QSize(1200, 1050));
    EXPECT_EQ(output.format(), kBitmapFormat);
    EXPECT_TRUE(sameRows(output, 0, content, 0, 1050, 1200));
}

TEST(ScrollingStitcher, NarrowerPiecesLeaveTransparentColumns)
{
    const QImage content = scrollingContent(1200, 900);
    const QImage strip = scrollingContent(1100, 100, 3);
    const QImage output = ScrollingStitcher().stitch({{scrolledFrame(content, 0, 800), 0}, {strip, 100}}, 900);
    ASSERT_EQ(output.size(), QSize(1200, 900));
    // The strip keeps to the left edge, so columns 1100 to 1199 have no source. The corners of
    // that gap are probed below.
    EXPECT_TRUE(sameRows(output, 800, strip, 0, 100, 1100));
    for (int y : {800, 899}) {
        for (int x : {1100, 1199}) {
            EXPECT_EQ(output.pixelColor(x, y).alpha(), 0) << x << "," << y;
        }
    }
}

TEST(ScrollingStitcher, ConvertsTaggedFramesIntoTheSRGBOutput)
{
    QImage p3 = makeBitmap(40, 30);
    p3.fill(QColor(128, 128, 200));
    p3.setColorSpace(QColorSpace::DisplayP3);
    const QImage expected = p3.convertedToColorSpace(QColorSpace::SRgb);
    // Guards the test itself: if conversion left this colour alone, the comparisons below would
    // pass without any conversion taking place.
    ASSERT_NE(expected.pixelColor(0, 0), p3.pixelColor(0, 0));

    const QImage strip = ScrollingStitcher::copyNewContent(p3, 10);
    EXPECT_EQ(strip.colorSpace(), QColorSpace(QColorSpace::SRgb));
    EXPECT_EQ(strip.pixelColor(5, 5), expected.pixelColor(0, 0));
    const QImage output = ScrollingStitcher().stitch({{p3, 0}, {p3, 10}}, 100);
    EXPECT_EQ(output.colorSpace(), QColorSpace(QColorSpace::SRgb));
    // Rows 0 and 29 bound the first frame and row 35 lies in the ten appended rows, so both
    // drawing steps must convert.
    for (const int row : {0, 29, 35}) {
        EXPECT_EQ(output.pixelColor(5, row), expected.pixelColor(0, 0)) << row;
    }
}

TEST(ScrollingStitcher, SingleFrameIsReturnedAsIs)
{
    const QImage frame = scrollingContent(1200, 800);
    const QImage output = ScrollingStitcher().stitch({{frame, 0}}, 32768);
    // An equal cache key means the same image data, so a lone frame is not redrawn.
    EXPECT_EQ(output.cacheKey(), frame.cacheKey());
    EXPECT_EQ(ScrollingStitcher().stitch({{frame, 0}, {frame, 100}}, 900).height(), 900);
}

TEST(ScrollingStitcher, RefusesBadOffsetsAndTallOutputs)
{
    const QImage frame = makeBitmap(1200, 800);
    const QImage strip = makeBitmap(1200, 125);
    struct Case { const char* label; QList<ScrollingStitchFrame> frames; int maximum; ScrollingStitcherError expected; };
    // The limit is inclusive: three pieces add up to 1050, which fails at 1049 and passes at 1050
    // below. In the last case the second piece already brings the height to 925, above 900, so the
    // impossible offset 900 of the third is not what gets reported.
    const Case cases[] = {
        {"no frames", {}, 32768, ScrollingStitcherError(ScrollingStitcherError::Code::noFrames)},
        {"first offset", {{frame, 5}}, 32768, ScrollingStitcherError::invalidVerticalOffset(5)},
        {"first too tall", {{frame, 0}}, 700, ScrollingStitcherError::outputTooTall(700)},
        {"zero offset", {{frame, 0}, {frame, 0}}, 32768, ScrollingStitcherError::invalidVerticalOffset(0)},
        {"negative offset", {{frame, 0}, {frame, -3}}, 32768, ScrollingStitcherError::invalidVerticalOffset(-3)},
        {"offset above height", {{frame, 0}, {frame, 900}}, 32768, ScrollingStitcherError::invalidVerticalOffset(900)},
        {"one row over", {{frame, 0}, {strip, 125}, {strip, 125}}, 1049, ScrollingStitcherError::outputTooTall(1049)},
        // Later frames are not examined once the limit is passed.
        {"stops at limit", {{frame, 0}, {strip, 125}, {strip, 900}}, 900, ScrollingStitcherError::outputTooTall(900)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stitchError(c.frames, c.maximum), c.expected) << c.label;
    }
    EXPECT_EQ(ScrollingStitcher().stitch({{frame, 0}, {strip, 125}, {strip, 125}}, 1050).height(), 1050);
}

TEST(ScrollingStitcher, CopyNewContentChecksHeight)
{
    const QImage frame = scrollingContent(300, 200);
    for (int height : {0, -1, 201}) {
        try {
            ScrollingStitcher::copyNewContent(frame, height);
            ADD_FAILURE() << height;
        } catch (const ScrollingStitcherError& e) {
            EXPECT_EQ(e, ScrollingStitcherError::invalidVerticalOffset(height));
        }
    }
    const QImage whole = ScrollingStitcher::copyNewContent(frame, 200);
    // Even when the full height is asked for, the result is a separate copy with equal pixels,
    // unlike a single frame passed to stitch.
    EXPECT_NE(whole.cacheKey(), frame.cacheKey());
    EXPECT_EQ(whole, frame);
}

TEST(ScrollingStitcher, HonoursCancellation)
{
    const QImage frame = scrollingContent(200, 100);
    const QList<ScrollingStitchFrame> frames{{frame, 0}, {frame, 50}, {frame, 50}};
    // Before drawing, and before each later frame.
    for (int cancelAtCall : {1, 2, 3}) {
        int calls = 0;
        // Turns true at the chosen call. Three frames give one check before drawing and one for
        // each of the two later frames.
        const CancellationCheck check = [&calls, cancelAtCall] { return ++calls >= cancelAtCall; };
        EXPECT_THROW(ScrollingStitcher().stitch(frames, 1000, check), CancellationError);
        EXPECT_EQ(calls, cancelAtCall);
    }
    EXPECT_THROW(ScrollingStitcher::copyNewContent(frame, 10, [] { return true; }), CancellationError);
}
