#pragma once

// The values a scrolling capture is configured with, reports while it runs and returns.

#include "app/foundation/errors/AppErrorKinds.h"

#include <QImage>
#include <QString>

#include <cstdint>

namespace tavrinox {

struct ScrollingCaptureConfiguration {
    // The loop ends once the frame list holds this many frames (the first included).
    int maximumFrames = 40;
    // Pixels: the first frame may not be taller, and the joined image never is.
    int maximumOutputHeight = 32768;
    // Comparisons reporting `unchanged` that end settling.
    int requiredStableObservations = 1;
    // Polls while settling; also the count of unreliable comparisons in a row that fails.
    int maximumSettlePolls = 16;
    std::uint64_t pollingDelayNanoseconds = 90'000'000;

    friend bool operator==(const ScrollingCaptureConfiguration&, const ScrollingCaptureConfiguration&) = default;
};

// Shared by the workflow and one running capture; only ever goes from false to true.
struct ScrollingCaptureControl {
    bool isFinishRequested = false;
};

// ambiguousShift: the content moved by an amount that could not be told (it repeats); what was
// joined before is kept.
enum class ScrollingCaptureStopReason { finishedByUser, endOfContent, maximumFrames, maximumHeight, ambiguousShift };
// The case name, as logged.
QString stopReasonName(ScrollingCaptureStopReason reason);

// repeatingContent: the content moved, then rested where it looked as before (it repeats);
// unalignedContent: it changed, several comparisons in a row, in a way no shift explains. Both
// mean that nothing new was joined.
enum class ScrollingCaptureProgressPhase { waitingForScroll, settling, stitched, repeatingContent, unalignedContent };

struct ScrollingCaptureResult {
    QImage image;
    int frameCount = 0;
    ScrollingCaptureStopReason stopReason = ScrollingCaptureStopReason::finishedByUser;
};

class ScrollingCaptureServiceError : public ScrollingCaptureFailure, public DescribedError {
public:
    using Code = ScrollingCaptureFailure::Kind;

    static ScrollingCaptureServiceError regionExceedsMaximumHeight(int maximum)
    {
        return ScrollingCaptureServiceError(Code::regionExceedsMaximumHeight, maximum);
    }
    static ScrollingCaptureServiceError regionTooSmall() { return ScrollingCaptureServiceError(Code::regionTooSmall); }
    static ScrollingCaptureServiceError couldNotAlignFrames()
    {
        return ScrollingCaptureServiceError(Code::couldNotAlignFrames);
    }

    Code code() const { return kind(); }
    QString description() const override;
    const char* what() const noexcept override { return what_.constData(); }

    friend bool operator==(const ScrollingCaptureServiceError& a, const ScrollingCaptureServiceError& b)
    {
        return a.kind() == b.kind() && a.maximumHeight() == b.maximumHeight();
    }

private:
    explicit ScrollingCaptureServiceError(Code code, int maximum = 0)
        : ScrollingCaptureFailure(code, maximum), what_(description().toUtf8())
    {
    }

    QByteArray what_;
};

} // namespace tavrinox
