/*
 * Runs one capture as a chain of coroutines over a private copy of the service's settings.
 * runCapture() polls the region and compares each new frame with the last joined one; on movement
 * it hands over to settle(), which waits for rest and measures the shift through finalAlignment().
 * The new strip is then cut and appended, and join() stitches the strips once a stop reason is
 * set. A finish request ends the loop with what has been joined so far, whereas a stop request or
 * an alignment failure leaves by exception without a result.
 */
#include "app/capture/scrolling/ScrollingCaptureService.h"

#include "app/capture/CaptureTask.h"
#include "app/capture/ScreenCaptureKitCaptureError.h"
#include "app/capture/UserInitiatedWork.h"

namespace tavrinox {

namespace {

constexpr double kMinimumRegionSide = 10;
// Unreliable comparisons in a row after which the user is told that nothing joins.
constexpr int kUnalignedNoticeAfter = 3;

// Everything one capture uses, copied so that the capture outlives nothing it depends on.
struct CaptureRun {
    // The order of the fields matters: capture() fills them by position.
    ScrollingCaptureConfiguration configuration;
    ScrollingCaptureService::FrameGrabber captureFrame;
    ScrollingCaptureService::Sleep sleep;
    ScrollingFrameAnalyzer analyzer;
    Rect rect;
    // Fixed when the capture starts, so a window created later is not left out of the grabs.
    QList<std::uint32_t> excludedWindowIDs;
    // May be null, in which case the capture cannot be finished by request and runs until another
    // stop reason or an error.
    std::shared_ptr<ScrollingCaptureControl> control;
    ScrollingCaptureService::Progress progress;
    std::stop_token stopToken;

    bool finishRequested() const { return control && control->isFinishRequested; }
    void report(qsizetype frameCount, int joinedHeight, ScrollingCaptureProgressPhase phase) const
    {
        if (progress) {
            progress(int(frameCount), joinedHeight, configuration.maximumOutputHeight, phase);
        }
    }
};

// How a settling phase ended. The image and the offset carry meaning for settled only; the other
// kinds leave them empty and zero.
struct SettleOutcome {
    // ambiguous: the rested frame moved against the previous one by an amount that cannot be told.
    enum class Kind { finishRequested, noMovement, settled, ambiguous };
    Kind kind = Kind::noMovement;
    QImage image;
    int verticalOffset = 0;

    static SettleOutcome finishRequested() { return {Kind::finishRequested, {}, 0}; }
    static SettleOutcome noMovement() { return {Kind::noMovement, {}, 0}; }
    static SettleOutcome ambiguous() { return {Kind::ambiguous, {}, 0}; }
};

// A display that changed its mode, or a region that now lies partly off its display, yields
// frames of another size; what was captured before is still valid and is kept.
class FrameSizeChanged : public std::exception {
public:
    const char* what() const noexcept override { return "The captured region changed its size."; }
};

// Grabs one frame and checks it. Like the other helpers it holds `run` by reference across
// suspensions, so the caller must keep it alive until the task ends; runCapture() does so by
// owning it.
QCoro::Task<QImage> grab(const CaptureRun& run, QSize expectedSize)
{
    QCoro::Task<QImage> grabbing = run.captureFrame(run.rect, run.excludedWindowIDs);
    QImage frame = co_await grabbing;
    if (frame.isNull()) {
        throw ScreenCaptureKitCaptureError::emptyScreenshotOutput();
    }
    // The first grab passes QSize(), which is not valid, and so accepts any size. Later grabs pass
    // the size of the first frame, since frames can only be compared and stitched at one size.
    if (expectedSize.isValid() && frame.size() != expectedSize) {
        throw FrameSizeChanged();
    }
    co_return frame;
}

QCoro::Task<> pause(const CaptureRun& run)
{
    QCoro::Task<> sleeping = run.sleep(std::chrono::nanoseconds(run.configuration.pollingDelayNanoseconds), run.stopToken);
    co_await sleeping;
}

// The images are taken by value and the analyser is copied into the work, so the worker holds its
// own references and does not reach into `run`. QImage shares its pixels, which keeps these copies
// cheap.
QCoro::Task<ScrollingFrameAnalysis> compare(const CaptureRun& run, QImage previous, QImage current)
{
    QCoro::Task<ScrollingFrameAnalysis> comparing =
        runUserInitiatedWork(run.stopToken, [analyzer = run.analyzer, previous, current](std::stop_token token) {
            return analyzer.analyze(previous, current, [token] { return token.stop_requested(); });
        });
    co_return co_await comparing;
}

QCoro::Task<SettleOutcome> finalAlignment(const CaptureRun& run, QImage previous, QImage rested)
{
    QCoro::Task<ScrollingFrameAnalysis> comparing = compare(run, previous, rested);
    const ScrollingFrameAnalysis analysis = co_await comparing;
    // A finish request that came in during the comparison outranks its result, even one that would
    // throw below.
    if (run.finishRequested()) {
        co_return SettleOutcome::finishRequested();
    }
    switch (analysis.kind) {
    case ScrollingFrameAnalysis::Kind::unchanged:
        co_return SettleOutcome::noMovement();
    case ScrollingFrameAnalysis::Kind::noReliableMatch:
        // Ends the capture with an error, unlike an ambiguous shift, after which the joined part
        // is kept.
        throw ScrollingCaptureServiceError::couldNotAlignFrames();
    case ScrollingFrameAnalysis::Kind::ambiguous:
        co_return SettleOutcome::ambiguous();
    case ScrollingFrameAnalysis::Kind::shifted:
        break;
    }
    SettleOutcome settled{SettleOutcome::Kind::settled, std::move(rested), analysis.verticalOffset};
    co_return settled;
}

// Polls until the content stops moving (or the poll limit is reached), then measures how far
// the rested frame moved against the previous one.
QCoro::Task<SettleOutcome> settle(const CaptureRun& run, QImage previous, QImage current)
{
    QImage latest = current;
    int polls = 0;
    int stableObservations = 0;
    checkCancellation(run.stopToken);
    for (;;) {
        checkCancellation(run.stopToken);
        if (run.finishRequested()) {
            co_return SettleOutcome::finishRequested();
        }
        QCoro::Task<QImage> grabbing = grab(run, previous.size());
        const QImage next = co_await grabbing;
        // The request is checked again after each suspension, because it can arrive during any of
        // them. The frame just grabbed is dropped, so content that has not come to rest is not
        // joined.
        if (run.finishRequested()) {
            co_return SettleOutcome::finishRequested();
        }
        QCoro::Task<ScrollingFrameAnalysis> comparing = compare(run, latest, next);
        const ScrollingFrameAnalysis analysis = co_await comparing;
        if (run.finishRequested()) {
            co_return SettleOutcome::finishRequested();
        }
        // The counter rises only for unchanged frames, and any other result resets it below. With
        // two observations required, the results shifted, unchanged, unchanged settle on the third
        // poll. A configured value below 1 counts as 1.
        if (analysis.kind == ScrollingFrameAnalysis::Kind::unchanged
            && ++stableObservations >= std::max(1, run.configuration.requiredStableObservations)) {
            QCoro::Task<SettleOutcome> aligning = finalAlignment(run, previous, next);
            co_return co_await aligning;
        }
        if (analysis.kind != ScrollingFrameAnalysis::Kind::unchanged) {
            stableObservations = 0;
        }
        ++polls;
        // Content that keeps moving, such as an animation, would otherwise hold the loop here for
        // good. At the limit the newest frame is aligned as if it had rested.
        if (polls >= run.configuration.maximumSettlePolls) {
            QCoro::Task<SettleOutcome> aligning = finalAlignment(run, previous, next);
            co_return co_await aligning;
        }
        latest = next;
        checkCancellation(run.stopToken);
        if (run.finishRequested()) {
            co_return SettleOutcome::finishRequested();
        }
        // The pause comes last, so the first poll follows the detected movement without delay.
        QCoro::Task<> sleeping = pause(run);
        co_await sleeping;
    }
}

// Stitches in the background from a copy of the frame list. Finish requests no longer matter here,
// but a stop request is still passed to the stitcher. If nothing was scrolled, the list holds just
// the first frame.
QCoro::Task<ScrollingCaptureResult> join(const CaptureRun& run, QList<ScrollingStitchFrame> frames,
                                         ScrollingCaptureStopReason reason)
{
    const int maximum = run.configuration.maximumOutputHeight;
    QCoro::Task<QImage> stitching = runUserInitiatedWork(run.stopToken, [frames, maximum](std::stop_token token) {
        return ScrollingStitcher().stitch(frames, maximum, [token] { return token.stop_requested(); });
    });
    const QImage image = co_await stitching;
    ScrollingCaptureResult result{image, int(frames.size()), reason};
    co_return result;
}

QCoro::Task<ScrollingCaptureResult> runCapture(CaptureRun run)
{
    const Rect region = run.rect.standardized();
    // Written as a negated comparison so that a NaN side is refused too. The standardized
    // rectangle serves this check only; the grabber receives the rectangle as given.
    if (!(region.width() >= kMinimumRegionSide) || !(region.height() >= kMinimumRegionSide)) {
        throw ScrollingCaptureServiceError::regionTooSmall();
    }
    const int maximumHeight = run.configuration.maximumOutputHeight;
    checkCancellation(run.stopToken);
    QCoro::Task<QImage> grabbingFirst = grab(run, QSize());
    const QImage first = co_await grabbingFirst;
    // Compared in pixels of the grabbed frame, which can be more than the region's own height on a
    // scaled display. This is why the check has to wait for the first grab.
    if (first.height() > maximumHeight) {
        throw ScrollingCaptureServiceError::regionExceedsMaximumHeight(maximumHeight);
    }

    // The first frame is kept whole with offset 0, and later entries are strips. joinedHeight
    // stays the first height plus the offsets: 600 followed by shifts of 150 and 200 gives 950
    // from three frames.
    QList<ScrollingStitchFrame> frames{ScrollingStitchFrame{first, 0}};
    int joinedHeight = first.height();
    // The last joined frame. It advances only after a join, so each offset is measured from the
    // bottom of what has already been kept.
    QImage previous = first;
    int unreliableInARow = 0;
    run.report(frames.size(), joinedHeight, ScrollingCaptureProgressPhase::waitingForScroll);

    std::optional<ScrollingCaptureStopReason> stop;
    // The first grab stays outside this block; a size change from here on, also one met inside
    // settle(), ends the capture normally.
    try {
        while (!stop) {
            checkCancellation(run.stopToken);
            if (run.finishRequested()) {
                stop = ScrollingCaptureStopReason::finishedByUser;
                break;
            }
            run.report(frames.size(), joinedHeight, ScrollingCaptureProgressPhase::waitingForScroll);
            QCoro::Task<> sleeping = pause(run);
            co_await sleeping;
            checkCancellation(run.stopToken);

            QCoro::Task<QImage> grabbing = grab(run, first.size());
            const QImage current = co_await grabbing;
            if (run.finishRequested()) {
                stop = ScrollingCaptureStopReason::finishedByUser;
                break;
            }
            QCoro::Task<ScrollingFrameAnalysis> comparing = compare(run, previous, current);
            const ScrollingFrameAnalysis analysis = co_await comparing;
            if (run.finishRequested()) {
                stop = ScrollingCaptureStopReason::finishedByUser;
                break;
            }

            // A break inside the cases leaves the switch only; the loop ends because `stop` has
            // been set.
            switch (analysis.kind) {
            case ScrollingFrameAnalysis::Kind::unchanged:
                unreliableInARow = 0;
                break;

            case ScrollingFrameAnalysis::Kind::noReliableMatch:
                // Gives up on the failure that makes maximumSettlePolls in a row: with a limit of
                // 20, nineteen are tolerated and the twentieth throws. The notice below appears
                // from the third on, so a limit of 3 or less throws before it is shown.
                if (unreliableInARow >= run.configuration.maximumSettlePolls - 1) {
                    throw ScrollingCaptureServiceError::couldNotAlignFrames();
                }
                if (++unreliableInARow >= kUnalignedNoticeAfter) {
                    // The next turn reports waitingForScroll straight away, so a receiver that
                    // wants the notice to stay visible has to hold it itself.
                    run.report(frames.size(), joinedHeight, ScrollingCaptureProgressPhase::unalignedContent);
                }
                break;
            // Movement that cannot be measured yet may still be measured once the content rests.
            case ScrollingFrameAnalysis::Kind::ambiguous:
            case ScrollingFrameAnalysis::Kind::shifted: {
                run.report(frames.size(), joinedHeight, ScrollingCaptureProgressPhase::settling);
                SettleOutcome outcome;
                try {
                    QCoro::Task<SettleOutcome> settling = settle(run, previous, current);
                    outcome = co_await settling;
                } catch (const ScrollingFrameAnalyzerError&) {
                    // A finish request wins over an analyser failure, so that the user still gets
                    // what was joined.
                    if (!run.finishRequested()) {
                        throw ScrollingCaptureServiceError::couldNotAlignFrames();
                    }
                    outcome.kind = SettleOutcome::Kind::finishRequested;
                }
                if (outcome.kind == SettleOutcome::Kind::finishRequested) {
                    stop = ScrollingCaptureStopReason::finishedByUser;
                    break;
                }
                if (outcome.kind == SettleOutcome::Kind::noMovement) {
                    unreliableInARow = 0;
                    if (analysis.kind == ScrollingFrameAnalysis::Kind::ambiguous) {
                        // It moved by what could have been several shifts and rested looking as
                        // before: scrolled by whole repeats of its content.
                        run.report(frames.size(), joinedHeight, ScrollingCaptureProgressPhase::repeatingContent);
                    }
                    break;
                }
                if (outcome.kind == SettleOutcome::Kind::ambiguous) {
                    // Joining on would skip or repeat content: what was joined so far is kept.
                    stop = ScrollingCaptureStopReason::ambiguousShift;
                    break;
                }
                const int offset = outcome.verticalOffset;
                // Widened so that the sum cannot overflow int. A strip that does not fit is
                // dropped whole, not trimmed: with a maximum of 1000, 900 joined and an offset of
                // 150, the result stays at 900. Reaching the maximum exactly is allowed.
                if (qint64(joinedHeight) + offset > maximumHeight) {
                    stop = ScrollingCaptureStopReason::maximumHeight;
                    break;
                }
                if (run.finishRequested()) {
                    stop = ScrollingCaptureStopReason::finishedByUser;
                    break;
                }
                const QImage settled = outcome.image;
                // Only the newly revealed part goes into the list, while the full settled frame is
                // kept as `previous`, since the next comparison needs a frame of full size.
                QCoro::Task<QImage> cutting = runUserInitiatedWork(run.stopToken, [settled, offset](std::stop_token token) {
                    return ScrollingStitcher::copyNewContent(settled, offset, [token] { return token.stop_requested(); });
                });
                const QImage strip = co_await cutting;
                if (run.finishRequested()) {
                    stop = ScrollingCaptureStopReason::finishedByUser;
                    break;
                }
                // The strip, the height and `previous` must advance together. If a finish request
                // skips this step, the earlier state is still consistent and can be stitched.
                frames.append(ScrollingStitchFrame{strip, offset});
                joinedHeight += offset;
                run.report(frames.size(), joinedHeight, ScrollingCaptureProgressPhase::stitched);
                previous = settled;
                unreliableInARow = 0;
                break;
            }
            }
            // The count includes the first frame. Testing `stop` first keeps a reason set in the
            // switch from being overwritten.
            if (!stop && frames.size() >= run.configuration.maximumFrames) {
                stop = ScrollingCaptureStopReason::maximumFrames;
            }
        }
    } catch (const FrameSizeChanged&) {
        stop = ScrollingCaptureStopReason::endOfContent;
    }
    // `stop` holds a value here: the loop runs until it is set, the handler above sets it, and
    // other exceptions do not reach this line.
    QCoro::Task<ScrollingCaptureResult> joining = join(run, frames, *stop);
    co_return co_await joining;
}

} // namespace

ScrollingCaptureService::ScrollingCaptureService(ScrollingCaptureConfiguration configuration, FrameGrabber captureFrame,
                                                 Sleep sleep)
    : configuration_(configuration),
      captureFrame_(std::move(captureFrame)),
      sleep_(std::move(sleep)),
      analyzer_(defaultAnalyzer())
{
}

// The constructor takes its analyser from here, so the polling loop and the settling phase compare
// by the same values.
ScrollingFrameAnalyzer ScrollingCaptureService::defaultAnalyzer()
{
    return ScrollingFrameAnalyzer(96, 360, 0.012, 0.045, 0.3);
}

QCoro::Task<ScrollingCaptureResult> ScrollingCaptureService::capture(Rect rect, QList<std::uint32_t> excludingWindowIDs,
                                                                     std::shared_ptr<ScrollingCaptureControl> control,
                                                                     Progress progress, std::stop_token stopToken) const
{
    // A QCoro task starts running when it is called, so this copy is made before the caller gets
    // control back. Nothing after it touches a member of the service.
    CaptureRun run{configuration_, captureFrame_, sleep_,   analyzer_, rect, std::move(excludingWindowIDs),
                   std::move(control), std::move(progress), stopToken};
    QCoro::Task<ScrollingCaptureResult> running = runCapture(std::move(run));
    co_return co_await running;
}

} // namespace tavrinox
