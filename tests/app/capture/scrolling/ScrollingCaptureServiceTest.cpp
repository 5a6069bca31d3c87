// The capture loop over scripted frames and an instant clock.

#include "app/capture/scrolling/ScrollingCaptureService.h"
#include "app/capture/scrolling/ScrollingCaptureTexts.h"

#include "app/foundation/concurrency/TaskCancellation.h"
#include "core/image/Bitmap.h"
#include "tests/core/scrolling/ScrollingTestImages.h"
#include "tests/support/AwaitTask.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <functional>
#include <memory>
#include <vector>

namespace tavrinox {
namespace {

using Phase = ScrollingCaptureProgressPhase;

// The size of a scripted frame. With whole frames joined, the expected height of a result is
// kHeight plus the rows scrolled: 150 + 98 = 248, for example.
constexpr int kWidth = 200;
constexpr int kHeight = 150;

// Page-like content whose every shift is unambiguous: blocks of varied colour, 16 x 10 pixels.
QImage pageContent(int height)
{
    QImage image = makeBitmap(kWidth, height);
    for (int y = 0; y < height; ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < kWidth; ++x) {
            // The integer divisions give every pixel of a block the same hash: x from 0 to 15 and
            // y from 0 to 9 all yield block (0, 0). The content depends on nothing else, so it is
            // the same on every run.
            std::uint32_t h = std::uint32_t(x / 16) * 73856093u ^ std::uint32_t(y / 10) * 19349663u;
            // Shifting and multiplying spreads the differences over all the bits, so that the
            // three low bytes used as colour vary from one block to the next.
            h ^= h >> 13;
            h *= 0x5bd1e995u;
            h ^= h >> 15;
            line[4 * x + 0] = uchar(h);
            line[4 * x + 1] = uchar(h >> 8);
            line[4 * x + 2] = uchar(h >> 16);
            // Opaque, so that converting to a format without alpha leaves the colours as they are.
            line[4 * x + 3] = 255;
        }
    }
    return image;
}

// The same seed gives the same image, while different seeds give frames that no shift can align.
// Tests use one seed again for a still screen and a new one for a changed screen.
QImage noise(std::uint32_t seed, int width = kWidth, int height = kHeight)
{
    QImage image = makeBitmap(width, height);
    QRandomGenerator random(seed);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // Writes a whole pixel at a time, with the top byte forced to opaque alpha.
            line[x] = random.generate() | 0xFF000000u;
        }
    }
    return image;
}

// Wraps a finished image in the task type that the service awaits. It is taken by value so that
// the coroutine owns its copy and does not depend on the caller's variable.
QCoro::Task<QImage> ready(QImage image) { co_return image; }

// Stands in for a real pause: it takes no time, yet still ends the loop by throwing when a stop
// was requested, so cancellation shows up at a pause.
QCoro::Task<> instantSleep(std::stop_token stopToken)
{
    if (stopToken.stop_requested()) {
        throw TaskCancelledError();
    }
    co_return;
}

// What the fake screen shows at each grab, the pauses taken and the progress reported. Its own
// callbacks reach it through a plain pointer: a shared one would keep it alive for ever.
struct Script {
    // Must be set before run(), which calls it unchecked; the two hooks below may stay empty.
    std::function<QImage(int grab)> frame;
    // Gets the index of the grab, counted from 0.
    std::function<void(int grab)> afterGrab;
    // Gets the number of pauses so far, counted from 1 and including the current one.
    std::function<void(int sleep)> afterSleep;
    int grabs = 0;
    std::vector<std::chrono::nanoseconds> sleeps;
    std::vector<Phase> phases;
    std::vector<int> heights;
    std::shared_ptr<ScrollingCaptureControl> control = std::make_shared<ScrollingCaptureControl>();
    std::stop_source stop;

    // Content scrolled to the listed tops, one per grab; the last one stays.
    static std::function<QImage(int)> scrolling(QImage content, std::vector<int> tops)
    {
        return [content, tops](int grab) {
            // Grabs past the end of the list stay on its last entry: with tops {0, 30, 45, 60},
            // grab 7 reads index 3 and shows top 60. The list must not be empty, since size() - 1
            // would then wrap around.
            const int top = tops[std::min<std::size_t>(std::size_t(grab), tops.size() - 1)];
            // Each top plus kHeight has to lie within the content, because QImage::copy fills rows
            // outside the image with zero pixels.
            return content.copy(0, top, kWidth, kHeight);
        };
    }
};

// Runs one whole capture over the script and returns its result. An exception that ends the
// capture comes out of this call, which is what the expectThrows() tests rely on.
ScrollingCaptureResult run(const std::shared_ptr<Script>& script, Rect rect = Rect(0, 0, kWidth, kHeight),
                           ScrollingCaptureConfiguration configuration = {})
{
    ScrollingCaptureService service(
        configuration,
        [script](Rect, QList<std::uint32_t>) {
            // Counts the grab but passes on the index from before the increment, so the first
            // frame is grab 0 and grabs ends up as the total.
            const int grab = script->grabs++;
            QImage image = script->frame(grab);
            if (script->afterGrab) {
                // The frame is already made at this point, so a Finish requested here takes effect
                // with this grab's image still being handed to the service.
                script->afterGrab(grab);
            }
            return ready(image);
        },
        [script](std::chrono::nanoseconds duration, std::stop_token stopToken) {
            script->sleeps.push_back(duration);
            if (script->afterSleep) {
                // Runs before instantSleep() looks at the token, so a stop requested in the hook
                // makes this same pause throw, not the next one.
                script->afterSleep(int(script->sleeps.size()));
            }
            return instantSleep(stopToken);
        });
    auto progress = [script, configuration](int, int height, int maximum, Phase phase) {
        // The limit reported to the user has to be the configured one, in each report of each test
        // that goes through run().
        EXPECT_EQ(maximum, configuration.maximumOutputHeight);
        script->phases.push_back(phase);
        script->heights.push_back(height);
    };
    return test::awaitTask(service.capture(rect, {7}, script->control, progress, script->stop.get_token()));
}

// Checks that the result is an unbroken copy of the content from firstRow on; a row lost or joined
// twice at a seam would put every row below it out of step. Going row by row lets a failure name
// the first wrong row.
void expectRows(const QImage& result, const QImage& content, int firstRow)
{
    // Past the end of the content, copy() would supply zero rows to compare with, so such a result
    // stops here.
    ASSERT_LE(firstRow + result.height(), content.height());
    for (int y = 0; y < result.height(); ++y) {
        // QImage comparison also compares formats, so the expected row is first brought to the
        // format of the result.
        const QImage expected = content.copy(0, firstRow + y, kWidth, 1).convertToFormat(result.format());
        const QImage actual = result.copy(0, y, kWidth, 1);
        ASSERT_EQ(actual, expected) << "row " << y;
    }
}

// Callers name Error explicitly, since it cannot be deduced from a lambda. An exception of another
// type is not caught here and goes on to the test framework.
template <typename Error>
void expectThrows(const std::function<void()>& body, const std::function<void(const Error&)>& check = {})
{
    try {
        body();
        ADD_FAILURE() << "nothing was thrown";
    } catch (const Error& error) {
        // The check is optional: a default-made std::function is empty, and calling it would
        // throw.
        if (check) {
            check(error);
        }
    }
}

TEST(ScrollingCaptureService, StitchesEachSettledScrollExactlyOnce)
{
    const QImage content = pageContent(2000);
    auto script = std::make_shared<Script>();
    // Still, a scroll of 37 rows that settles, still, a scroll of 61 rows seen in two steps
    // (moving, then at rest), still; Finish after that.
    script->frame = Script::scrolling(content, {0, 0, 37, 37, 37, 37, 70, 98, 98, 98});
    script->afterGrab = [s = script.get()](int grab) {
        if (grab == 9) {
            s->control->isFinishRequested = true;
        }
    };
    const ScrollingCaptureResult result = run(script);
    EXPECT_EQ(result.stopReason, ScrollingCaptureStopReason::finishedByUser);
    // The first frame and one for each of the two scrolls; still frames and those seen in motion
    // are not counted.
    EXPECT_EQ(result.frameCount, 3);
    ASSERT_EQ(result.image.height(), kHeight + 98);
    expectRows(result.image, content, 0);
    EXPECT_NE(std::find(script->phases.begin(), script->phases.end(), Phase::settling), script->phases.end());
    // The scroll caught at 70 on its way to 98 is joined once, after it settles, so there are two
    // joins and not three.
    EXPECT_EQ(std::count(script->phases.begin(), script->phases.end(), Phase::stitched), 2);
    EXPECT_EQ(script->heights.back(), kHeight + 98);
    for (const auto pause : script->sleeps) {
        // Holds for the pauses while settling as well as for those while waiting for a scroll.
        EXPECT_EQ(pause, std::chrono::milliseconds(90));
    }
}

TEST(ScrollingCaptureService, RefusesRegionsItCannotCapture)
{
    auto tiny = std::make_shared<Script>();
    tiny->frame = [](int) { return noise(1); };
    // Nine pixels wide is refused, while the cases below get through this check with a region of
    // 10 x 10.
    expectThrows<ScrollingCaptureServiceError>([&] { run(tiny, Rect(0, 0, 9, 200)); },
                                               [](const ScrollingCaptureServiceError& e) {
                                                   EXPECT_EQ(e.code(), ScrollingCaptureServiceError::Code::regionTooSmall);
                                                   EXPECT_EQ(e.description(), "Scrolling capture region is too small.");
                                               });
    // The region is refused before the screen is grabbed at all.
    EXPECT_EQ(tiny->grabs, 0);

    // One pixel wide and 100000 high: a clear error, not an allocation of the whole result.
    struct Case {
        int width;
        int height;
        bool accepted;
    };
    for (const Case c : {Case{10, 32768, true}, Case{10, 32769, false}, Case{1, 100000, false}}) {
        SCOPED_TRACE(c.height);
        auto script = std::make_shared<Script>();
        script->frame = [c](int) { return noise(2, c.width, c.height); };
        // Finish is requested before the capture begins, and the accepted case still returns its
        // first frame.
        script->control->isFinishRequested = true;
        if (c.accepted) {
            // The region passed in is small in every case and only the grabbed frame is tall, so
            // the height limit is tested against the frame itself: 32768 rows pass and 32769 do
            // not.
            const ScrollingCaptureResult result = run(script, Rect(0, 0, 10, 10));
            EXPECT_EQ(result.frameCount, 1);
            EXPECT_EQ(result.image.size(), QSize(c.width, c.height));
            EXPECT_EQ(result.stopReason, ScrollingCaptureStopReason::finishedByUser);
        } else {
            expectThrows<ScrollingCaptureServiceError>([&] { run(script, Rect(0, 0, 10, 10)); },
                                                       [](const ScrollingCaptureServiceError& e) {
                                                           EXPECT_EQ(e, ScrollingCaptureServiceError::regionExceedsMaximumHeight(32768));
                                                           EXPECT_EQ(e.description(), "The selected region is taller than the 32768-pixel scrolling capture limit.");
                                                       });
        }
    }
}

TEST(ScrollingCaptureService, SixteenUnreliableComparisonsInARowFail)
{
    // Fifteen unrelated frames, one still frame that resets the count, then sixteen unrelated.
    const QImage still = noise(100);
    auto script = std::make_shared<Script>();
    script->frame = [still](int grab) {
        // Grab 16 matches grab 0, not the frame just before it: the comparison is with the last
        // frame kept, so an unrelated frame in between does not replace it.
        if (grab == 0 || grab == 16) {
            return still;
        }
        return noise(std::uint32_t(grab));
    };
    expectThrows<ScrollingCaptureServiceError>([&] { run(script); }, [](const ScrollingCaptureServiceError& e) {
        EXPECT_EQ(e.code(), ScrollingCaptureServiceError::Code::couldNotAlignFrames);
    });
    // Grabs 17 to 32 are the sixteen in a row, 33 grabs in all. Each unrelated frame costs a
    // single grab, so none of them starts a wait for settling. Without the reset at grab 16, the
    // capture would have failed at that grab.
    EXPECT_EQ(script->grabs, 1 + 15 + 1 + 16);
}

TEST(ScrollingCaptureService, EndsAtTheFrameAndHeightLimits)
{
    const QImage content = pageContent(3000);
    {
        SCOPED_TRACE("frames");
        std::vector<int> tops{0};
        for (int i = 1; i < 60; ++i) {
            // Each position is shown twice because a join waits for two equal frames. The 59 steps
            // offered are more than the limit allows, so the script does not run out first.
            tops.push_back(i * 20);  // moved, then at rest
            tops.push_back(i * 20);
        }
        auto script = std::make_shared<Script>();
        script->frame = Script::scrolling(content, tops);
        const ScrollingCaptureResult result = run(script);
        EXPECT_EQ(result.stopReason, ScrollingCaptureStopReason::maximumFrames);
        EXPECT_EQ(result.frameCount, 40);
        // The first frame and 39 joins of 20 rows: 150 + 780 = 930.
        EXPECT_EQ(result.image.height(), kHeight + 39 * 20);
        expectRows(result.image, content, 0);
    }
    {
        SCOPED_TRACE("height");
        ScrollingCaptureConfiguration configuration;
        // One row short of a third join: the limit is 150 + 50 + 24 = 224, while three scrolls of
        // 25 rows need 225.
        configuration.maximumOutputHeight = kHeight + 2 * 25 + 24;
        auto script = std::make_shared<Script>();
        script->frame = Script::scrolling(content, {0, 25, 25, 50, 50, 75, 75, 100, 100});
        const ScrollingCaptureResult result = run(script, Rect(0, 0, kWidth, kHeight), configuration);
        EXPECT_EQ(result.stopReason, ScrollingCaptureStopReason::maximumHeight);
        EXPECT_EQ(result.frameCount, 3);
        // The join that would go over the limit is left out whole: the height stays at 200 and is
        // not filled up to 224.
        EXPECT_EQ(result.image.height(), kHeight + 50);
        expectRows(result.image, content, 0);
    }
}

TEST(ScrollingCaptureService, SettlingWaitsAtMostSixteenPollsAndFinishEndsIt)
{
    const QImage content = pageContent(3000);
    {
        SCOPED_TRACE("keeps moving");
        std::vector<int> tops{0};
        for (int i = 1; i <= 40; ++i) {
            // Grab n shows top n * 5, so no two neighbouring frames are equal and the wait for
            // rest can end only by its own limit.
            tops.push_back(i * 5);
        }
        auto script = std::make_shared<Script>();
        script->frame = Script::scrolling(content, tops);
        script->afterGrab = [s = script.get()](int grab) {
            // The frame of grab 18 lies at top 90, five rows beyond the last join. The expected
            // height leaves those rows out, so the frame on which Finish is seen is not joined
            // here.
            if (grab == 18) {
                s->control->isFinishRequested = true;
            }
        };
        // First frame, one in the main loop, sixteen settle polls: aligned against the 16th poll
        // (top 17 * 5), then Finish on the next grab.
        const ScrollingCaptureResult result = run(script);
        EXPECT_EQ(result.frameCount, 2);
        EXPECT_EQ(result.image.height(), kHeight + 17 * 5);
        expectRows(result.image, content, 0);
    }
    {
        SCOPED_TRACE("finish while settling");
        auto script = std::make_shared<Script>();
        script->frame = Script::scrolling(content, {0, 30, 45, 60});
        script->afterGrab = [s = script.get()](int grab) {
            // Grab 1 starts the settling and grab 2 is its first poll, so the request arrives
            // inside the settling loop and not in the main one.
            if (grab == 2) {
                s->control->isFinishRequested = true;
            }
        };
        const ScrollingCaptureResult result = run(script);
        EXPECT_EQ(result.stopReason, ScrollingCaptureStopReason::finishedByUser);
        // A scroll that had not come to rest is dropped, leaving just the first frame.
        EXPECT_EQ(result.frameCount, 1);
        expectRows(result.image, content, 0);
        EXPECT_EQ(script->grabs, 3);
    }
}

TEST(ScrollingCaptureService, CancellationAndChangedFramesEndTheLoop)
{
    const QImage content = pageContent(2000);
    {
        SCOPED_TRACE("content that never moves polls until cancelled");
        auto script = std::make_shared<Script>();
        script->frame = Script::scrolling(content, {0});
        script->afterSleep = [s = script.get()](int sleeps) {
            if (sleeps == 25) {
                s->stop.request_stop();
            }
        };
        expectThrows<TaskCancelledError>([&] { run(script); });
        EXPECT_EQ(script->sleeps.size(), 25u);
        // As many grabs as pauses: each grab is followed by a pause, and the 25th pause throws
        // before a 26th grab can happen.
        EXPECT_EQ(script->grabs, 25);
    }
    {
        SCOPED_TRACE("the display changed its mode: what was captured is kept");
        auto script = std::make_shared<Script>();
        const auto scrolled = Script::scrolling(content, {0, 40, 40});
        // From grab 3 on, the frames are half as wide. A frame of another size cannot be joined,
        // and it ends the capture as a normal result, not as an error.
        script->frame = [scrolled](int grab) { return grab < 3 ? scrolled(grab) : noise(3, kWidth / 2, kHeight); };
        const ScrollingCaptureResult result = run(script);
        EXPECT_EQ(result.stopReason, ScrollingCaptureStopReason::endOfContent);
        // The first frame and the scroll to 40, which had settled by grab 2.
        EXPECT_EQ(result.frameCount, 2);
        expectRows(result.image, content, 0);
    }
}

// Lines that look alike are joined where the full rows tell how far they moved; where nothing
// can tell, the capture ends with what it had joined, never with a guess.
TEST(ScrollingCaptureService, RepetitiveLinesJoinExactlyOrEndWithWhatWasJoined)
{
    const QImage log = test::logContent(kWidth, 400);
    auto numbered = std::make_shared<Script>();
    // Notches of three lines, then a burst of five, each settling before the next.
    numbered->frame = Script::scrolling(log, {0, 0, 48, 48, 48, 96, 96, 96, 176, 176, 176});
    numbered->afterGrab = [s = numbered.get()](int grab) {
        if (grab == 10) {
            s->control->isFinishRequested = true;
        }
    };
    const ScrollingCaptureResult joined = run(numbered);
    EXPECT_EQ(joined.stopReason, ScrollingCaptureStopReason::finishedByUser);
    EXPECT_EQ(joined.frameCount, 4);
    ASSERT_EQ(joined.image.height(), kHeight + 176);
    expectRows(joined.image, log, 0);

    // Lines 0-99 alike: a scroll from among them that brings the numbered ones in cannot be
    // measured (three lines, four or five: the frames agree alike).
    const QImage alike = test::logContent(kWidth, 200, 100);
    auto repeating = std::make_shared<Script>();
    // At row 1440 the frame covers rows up to 1589, all from alike lines. At row 1488 it reaches
    // row 1637, so the numbered lines from row 1600 on come into view. The rows that both frames
    // share are alike and give no measure of the distance.
    repeating->frame = Script::scrolling(alike, {16 * 90, 16 * 90, 16 * 93, 16 * 93, 16 * 93});
    repeating->afterGrab = [s = repeating.get()](int grab) {
        // Ends a run that failed to stop by itself; otherwise the last frame would be polled
        // without end.
        if (grab == 8) {
            s->control->isFinishRequested = true;  // only if the capture went on
        }
    };
    const ScrollingCaptureResult kept = run(repeating);
    EXPECT_EQ(kept.stopReason, ScrollingCaptureStopReason::ambiguousShift);
    EXPECT_EQ(kept.frameCount, 1);
    ASSERT_EQ(kept.image.height(), kHeight);
    // The frame at rest after the unmeasured scroll adds nothing: the result is the starting view,
    // at row 1440 of the content.
    expectRows(kept.image, alike, 16 * 90);
}

// What keeps the capture from joining is reported while it runs: content that changed past any
// shift, from the third such comparison in a row on; content that moved by what several shifts
// explain and came to rest looking as before (scrolled by whole repeats of itself).
TEST(ScrollingCaptureService, ReportsWhenNothingNewJoins)
{
    const auto count = [](const std::vector<Phase>& phases, Phase phase) {
        return std::count(phases.begin(), phases.end(), phase);
    };
    {
        SCOPED_TRACE("unaligned");
        const QImage still = noise(100);
        auto script = std::make_shared<Script>();
        // Four unrelated frames, the still one again, then Finish.
        script->frame = [still](int grab) { return grab >= 1 && grab <= 4 ? noise(std::uint32_t(grab)) : still; };
        script->afterGrab = [s = script.get()](int grab) {
            if (grab == 6) {
                s->control->isFinishRequested = true;
            }
        };
        const ScrollingCaptureResult result = run(script);
        EXPECT_EQ(result.frameCount, 1);
        // Of the four comparisons in a row, the third and the fourth are reported and the first
        // two stay silent.
        EXPECT_EQ(count(script->phases, Phase::unalignedContent), 2);
        const auto first = std::find(script->phases.begin(), script->phases.end(), Phase::unalignedContent);
        // Counts just the reports that come before the first unaligned one, which fixes when it
        // appears and not only how often.
        EXPECT_EQ(std::count(script->phases.begin(), first, Phase::waitingForScroll), 4)
            << "reported after the third comparison";
        EXPECT_EQ(count(script->phases, Phase::repeatingContent), 0);
    }
    {
        SCOPED_TRACE("repeating");
        // Alike lines caught half a line into a scroll of three, then at rest three lines on.
        const QImage alike = test::logContent(kWidth, 200, 100);
        auto script = std::make_shared<Script>();
        // The tops are 160, 168 and 208. The shift of 8 rows could as well be 24 or 40, and the
        // view at 208 equals the one at 160, since 48 rows are three whole lines.
        script->frame = Script::scrolling(alike, {16 * 10, 16 * 10 + 8, 16 * 13});
        script->afterGrab = [s = script.get()](int grab) {
            if (grab == 6) {
                s->control->isFinishRequested = true;
            }
        };
        const ScrollingCaptureResult result = run(script);
        // Unlike the ambiguous scroll in the test before, this one comes to rest on a view equal
        // to the frame kept, so the capture reports it and goes on until Finish.
        EXPECT_EQ(result.stopReason, ScrollingCaptureStopReason::finishedByUser);
        EXPECT_EQ(result.frameCount, 1);
        EXPECT_EQ(count(script->phases, Phase::repeatingContent), 1);
        EXPECT_EQ(count(script->phases, Phase::unalignedContent), 0);
    }
    {
        SCOPED_TRACE("page content joins without a report");
        auto script = std::make_shared<Script>();
        script->frame = Script::scrolling(pageContent(2000), {0, 40, 40, 80, 80});
        script->afterGrab = [s = script.get()](int grab) {
            if (grab == 5) {
                s->control->isFinishRequested = true;
            }
        };
        // Shows that the two warnings are not raised for ordinary scrolling: two clean joins of 40
        // rows each and neither phase reported.
        EXPECT_EQ(run(script).frameCount, 3);
        EXPECT_EQ(count(script->phases, Phase::repeatingContent) + count(script->phases, Phase::unalignedContent), 0);
    }
}

TEST(ScrollingCaptureTexts, ProgressDetailJoinsPhaseHeightAndLimit)
{
    // The height and the limit appear as plain digits in this line, whereas the Spanish stop
    // message below groups the same limit as 32.768.
    EXPECT_EQ(scrollingProgressDetail(Phase::stitched, 3, 2400, 32768, AppLanguage::japanese),
              "3 フレームを結合済み  ·  2400 / 32768 px");
    EXPECT_EQ(scrollingProgressDetail(Phase::stitched, 3, 2400, 32768, AppLanguage::english),
              "Stitched 3 frames  ·  2400 / 32768 px");
    EXPECT_EQ(scrollingPanelFirstDetail(AppLanguage::japanese), "最初のフレームを準備中…");
    EXPECT_EQ(scrollingStopMessage(ScrollingCaptureStopReason::maximumHeight, AppLanguage::spanish),
              "Se alcanzó el límite de 32.768 píxeles; se conservó la captura válida.");
    // This stop reason has no message at all, so callers have to handle an empty optional.
    EXPECT_EQ(scrollingStopMessage(ScrollingCaptureStopReason::endOfContent, AppLanguage::english), std::nullopt);
    EXPECT_EQ(scrollingStopMessage(ScrollingCaptureStopReason::ambiguousShift, AppLanguage::english),
              "The content repeats too much to tell how far it scrolled; the capture was kept up to there.");
    // The name takes no language argument and matches the enumerator, unlike the translated
    // message above.
    EXPECT_EQ(stopReasonName(ScrollingCaptureStopReason::ambiguousShift), "ambiguousShift");
}

} // namespace
} // namespace tavrinox
