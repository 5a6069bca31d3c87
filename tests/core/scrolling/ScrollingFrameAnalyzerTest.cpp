/*
 * Checks how two equally sized frames of scrolling content are compared to find how many rows the
 * content moved. Small sampled versions limit the work, while the reported offset is exact to the
 * frame row. A result is one of unchanged, shifted, ambiguous or without a reliable match, and in
 * these tests each kind but shifted comes with offset 0. Inputs are cut from generated content at
 * known rows, so the expected offset is simply the difference between the two starting rows.
 */
#include "core/scrolling/ScrollingFrameAnalyzer.h"
#include "tests/core/scrolling/ScrollingTestImages.h"

#include <gtest/gtest.h>

#include <random>

using namespace tavrinox;
using tavrinox::test::scrolledFrame;
using tavrinox::test::scrollingContent;

namespace {
// Shared by all tests here, so the expected numbers below depend on these arguments. 96 and 360
// cap the sample columns and rows, and 0.045 is the highest score a shift may have.
const ScrollingFrameAnalyzer kAnalyzer(96, 360, 0.012, 0.045, 0.3);

QImage uniform(int width, int height, uchar grey)
{
    QImage image = makeBitmap(width, height);
    image.fill(QColor(grey, grey, grey));
    return image;
}

QImage withNoise(const QImage& image, int amplitude, unsigned seed)
{
    // A deep copy, so the frame passed in stays clean and can serve as the other half of the
    // comparison.
    QImage noisy = image.copy();
    // A fixed seed repeats the same noise from run to run. The standard does not fix the output of
    // uniform_int_distribution, so another standard library may give different noise of the same
    // amplitude.
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delta(-amplitude, amplitude);
    for (int y = 0; y < noisy.height(); ++y) {
        uchar* line = noisy.scanLine(y);
        for (int x = 0; x < noisy.width() * 4; ++x) {
            // Every fourth byte is alpha and stays as it is, so the noise touches colour only.
            if (x % 4 != 3) {
                // Clamped as an int before narrowing: 250 + 12 would otherwise wrap round to 6.
                line[x] = uchar(std::clamp(int(line[x]) + delta(random), 0, 255));
            }
        }
    }
    return noisy;
}
} // namespace

TEST(ScrollingFrameAnalyzer, SampleGeometryOfWorkedSizes)
{
    struct Case { int width; int height; ScrollingSampleGeometry expected; };
    // Sizes below a limit are kept as they are. The last number is the largest shift tried, about
    // 70% of the sample rows: 100 rows give 70 and 120 give 84. Two rows still leave one shift.
    // The third number turns from 1 to 2 between widths 48 and 49, so both sides of that step are
    // listed.
    const Case cases[] = {
        // Sample rows up to the limit whatever the width: a sample row stays a few frame rows.
        {1200, 800, {96, 360, 2, 251}},
        {400, 3000, {96, 360, 2, 251}},
        {1920, 1080, {96, 360, 2, 251}},
        {600, 120, {96, 120, 2, 84}},
        {40, 2, {40, 2, 1, 1}},
        {48, 100, {48, 100, 1, 70}},
        {49, 100, {49, 100, 2, 70}},
        {1, 1000, {1, 360, 1, 251}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kAnalyzer.sampleGeometry(c.width, c.height), c.expected) << c.width << "x" << c.height;
    }
}

TEST(ScrollingFrameAnalyzer, AcceptsOnlyGoodAndUnambiguousShifts)
{
    struct Case { double best; double second; bool accepted; };
    // Scores measure difference, so lower is better. The limit of 0.045 is inclusive. A rival at
    // 0.0305 makes 0.03 too close to call, yet 0.01 passes beside 0.0101 because the match itself
    // is very good. The largest double stands for having no rival at all.
    const Case cases[] = {
        {0.03, 0.05, true},
        {0.03, 0.0305, false},
        {0.01, 0.0101, true},
        {0.045, 0.1, true},
        {0.046, 0.1, false},
        {0.03, std::numeric_limits<double>::max(), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kAnalyzer.acceptsShift(c.best, c.second), c.accepted) << c.best << " / " << c.second;
    }
}

TEST(ScrollingFrameAnalyzer, FindsKnownShifts)
{
    const QImage content = scrollingContent(1200, 2400);
    const QImage previous = scrolledFrame(content, 0, 800);
    struct Case { int scrolled; int expectedOffset; double maximumScore; };
    // 800 frame rows on 360 sample rows make 800 / 360 = 2.22 rows each. A scroll of 125 is 56.25
    // sample rows, so whole sample rows alone could not give the exact offset. A scroll of 200
    // falls on whole sample rows and must score practically zero.
    const Case cases[] = {
        // Sample rows stand for 2.22 frame rows: every shift is measured to the frame row.
        {125, 125, 0.045},
        {250, 250, 0.045},
        {25, 25, 0.045},
        {500, 500, 0.045},
        {37, 37, 0.045},
        {10, 10, 0.045},  // 4.5 sample rows
        {131, 131, 0.045},
        {7, 7, 0.045},
        {200, 200, 1e-9},  // exactly 90 sample rows

    };
    for (const Case& c : cases) {
        const ScrollingFrameAnalysis result = kAnalyzer.analyze(previous, scrolledFrame(content, c.scrolled, 800));
        EXPECT_EQ(result.kind, ScrollingFrameAnalysis::Kind::shifted) << c.scrolled;
        EXPECT_EQ(result.verticalOffset, c.expectedOffset) << c.scrolled;
        EXPECT_LE(result.score, c.maximumScore) << c.scrolled;
    }
}

TEST(ScrollingFrameAnalyzer, ClassifiesUnchangedNoisyAndUnrelatedFrames)
{
    const QImage content = scrollingContent(1200, 2000);
    const QImage frame = scrolledFrame(content, 0, 800);
    struct Case { const char* label; QImage previous; QImage current; ScrollingFrameAnalysis::Kind kind; int offset; };
    // The identical case uses a deep copy, so equality has to be found in the pixels and not
    // through shared data. Flat greys far apart fit no shift, while flat greys one level apart
    // count as the same picture.
    const Case cases[] = {
        {"identical", frame, frame.copy(), ScrollingFrameAnalysis::Kind::unchanged, 0},
        {"faint noise", frame, withNoise(frame, 2, 1), ScrollingFrameAnalysis::Kind::unchanged, 0},
        {"shift with noise", frame, withNoise(scrolledFrame(content, 125, 800), 12, 2), ScrollingFrameAnalysis::Kind::shifted, 125},
        {"unrelated", frame, scrolledFrame(scrollingContent(1200, 800, 7), 0, 800), ScrollingFrameAnalysis::Kind::noReliableMatch, 0},
        {"uniform greys", uniform(1200, 800, 40), uniform(1200, 800, 200), ScrollingFrameAnalysis::Kind::noReliableMatch, 0},
        {"uniform near greys", uniform(1200, 800, 100), uniform(1200, 800, 101), ScrollingFrameAnalysis::Kind::unchanged, 0},
    };
    for (const Case& c : cases) {
        const ScrollingFrameAnalysis result = kAnalyzer.analyze(c.previous, c.current);
        EXPECT_EQ(result.kind, c.kind) << c.label;
        EXPECT_EQ(result.verticalOffset, c.offset) << c.label;
    }
}

// Lines that look alike in the thumbnails: the full rows tell how far they moved, and content
// that repeats where they cannot tell is ambiguous, never a guess.
TEST(ScrollingFrameAnalyzer, LinesThatDifferOnlyInTheirNumbers)
{
    using Kind = ScrollingFrameAnalysis::Kind;
    const QImage log = test::logContent(600, 400);
    const QImage frame = scrolledFrame(log, 16 * 30, 480);
    QImage blinked = frame.copy();
    for (int y = 16 * 29 + 2; y < 16 * 29 + 14; ++y) {
        for (int x = 120; x < 128; ++x) {
            blinked.setPixelColor(x, y, Qt::black);  // a cursor at the last line's end
        }
    }
    // Lines 0-99 all read 0000; numbered lines follow.
    const QImage alike = test::logContent(600, 200, 100);
    struct Case {
        const char* label;
        QImage previous;
        QImage current;
        Kind kind;
        int offset;
    } cases[] = {
        {"one line", frame, scrolledFrame(log, 16 * 31, 480), Kind::shifted, 16},
        {"a notch of three lines", frame, scrolledFrame(log, 16 * 33, 480), Kind::shifted, 48},
        {"ten lines", frame, scrolledFrame(log, 16 * 40, 480), Kind::shifted, 160},
        {"twenty lines", frame, scrolledFrame(log, 16 * 50, 480), Kind::shifted, 320},
        {"three lines and a row", frame, scrolledFrame(log, 16 * 33 + 1, 480), Kind::shifted, 49},
        {"at rest", frame, frame.copy(), Kind::unchanged, 0},
        {"at rest, the cursor blinked", frame, blinked, Kind::unchanged, 0},
        {"alike lines, numbered ones coming in", scrolledFrame(alike, 16 * 70, 480), scrolledFrame(alike, 16 * 73, 480),
         Kind::ambiguous, 0},
    };
    for (const Case& c : cases) {
        const ScrollingFrameAnalysis result = kAnalyzer.analyze(c.previous, c.current);
        EXPECT_EQ(int(result.kind), int(c.kind)) << c.label;
        EXPECT_EQ(result.verticalOffset, c.offset) << c.label;
    }
}

TEST(ScrollingFrameAnalyzer, ReadsCommonCaptureFormatsAlike)
{
    const QImage content = scrollingContent(1200, 1600);
    const QImage previous = scrolledFrame(content, 0, 800);
    const QImage current = scrolledFrame(content, 250, 800);
    // These formats differ in channel order, and RGB888 has three bytes per pixel instead of four,
    // so the analysis may not assume one memory layout.
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied,
                                        QImage::Format_RGBX8888, QImage::Format_RGB888}) {
        const ScrollingFrameAnalysis result =
            kAnalyzer.analyze(previous.convertToFormat(format), current.convertToFormat(format));
        EXPECT_EQ(result.kind, ScrollingFrameAnalysis::Kind::shifted) << format;
        EXPECT_EQ(result.verticalOffset, 250) << format;
    }
}

TEST(ScrollingFrameAnalyzer, TwoRowFramesTryOneShift)
{
    QImage previous = makeBitmap(40, 2);
    previous.fill(Qt::black);
    QImage current = previous.copy();
    // The copy above was taken while both rows were black, so each frame gets its own white row.
    // Moving by one row compares white with white, hence the score of exactly 0.
    std::memset(previous.scanLine(1), 255, 40 * 4);  // white row moves up into row 0
    std::memset(current.scanLine(0), 255, 40 * 4);
    EXPECT_EQ(kAnalyzer.analyze(previous, current), ScrollingFrameAnalysis::shifted(1, 0));
}

TEST(ScrollingFrameAnalyzer, RejectsIncompatibleFrames)
{
    struct Case { QImage previous; QImage current; };
    // Either dimension may differ by just one. Equal sizes are refused too when a single row
    // leaves no shift to try, or when the images are null.
    const Case cases[] = {
        {makeBitmap(100, 80), makeBitmap(100, 81)},
        {makeBitmap(100, 80), makeBitmap(99, 80)},
        {makeBitmap(100, 1), makeBitmap(100, 1)},
        {QImage(), QImage()},
    };
    for (const Case& c : cases) {
        try {
            kAnalyzer.analyze(c.previous, c.current);
            ADD_FAILURE() << "analysed " << c.previous.width() << "x" << c.previous.height();
        } catch (const ScrollingFrameAnalyzerError& e) {
            EXPECT_EQ(e.code(), ScrollingFrameAnalyzerError::Code::incompatibleFrameSizes);
        }
    }
}

TEST(ScrollingFrameAnalyzer, StopsAtCancellationPoints)
{
    const QImage content = scrollingContent(1200, 1600);
    const QImage previous = scrolledFrame(content, 0, 800);
    const QImage current = scrolledFrame(content, 125, 800);
    // Cancelled at entry (before even checking sizes), and before the third shift.
    for (int cancelAtCall : {1, 3}) {
        int calls = 0;
        const CancellationCheck check = [&calls, cancelAtCall] { return ++calls >= cancelAtCall; };
        // The null image would fail the size check, so getting CancellationError instead proves
        // that cancellation is looked at first. The call count proves that nothing asks again once
        // the check has returned true.
        EXPECT_THROW(kAnalyzer.analyze(cancelAtCall == 1 ? QImage() : previous, current, check), CancellationError);
        EXPECT_EQ(calls, cancelAtCall);
    }
}
