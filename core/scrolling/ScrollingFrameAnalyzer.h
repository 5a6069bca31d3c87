#pragma once

// Compares two successive frames of a scrolling capture on small grey thumbnails: unchanged,
// moved up by some rows, or no trustworthy explanation.

#include <QImage>

#include <exception>

#include "core/error/TypedError.h"
#include "core/concurrency/Cancellation.h"

namespace tavrinox {

struct ScrollingFrameAnalysis {
    // ambiguous: the content moved, but several shifts explain it alike even on the full frame
    // rows (content that repeats), so how far cannot be told.
    enum class Kind { shifted, unchanged, noReliableMatch, ambiguous };

    Kind kind = Kind::noReliableMatch;
    // Rows of the full-size frame the content moved up; the new content is the current frame's
    // bottom verticalOffset rows. Only for shifted.
    int verticalOffset = 0;
    // Difference score of the best shift, 0 = identical, 1 = maximal. Only for shifted.
    double score = 0;

    static ScrollingFrameAnalysis shifted(int verticalOffset, double score) { return {Kind::shifted, verticalOffset, score}; }
    static ScrollingFrameAnalysis unchanged() { return {Kind::unchanged, 0, 0}; }
    static ScrollingFrameAnalysis noReliableMatch() { return {Kind::noReliableMatch, 0, 0}; }
    static ScrollingFrameAnalysis ambiguous() { return {Kind::ambiguous, 0, 0}; }

    friend bool operator==(const ScrollingFrameAnalysis&, const ScrollingFrameAnalysis&) = default;
};

class ScrollingFrameAnalyzerError : public TypedError {
public:
    // cannotCreateImage is part of the error's vocabulary but never raised.
    enum class Code { incompatibleFrameSizes, cannotCreateContext, cannotCreateImage };
    explicit ScrollingFrameAnalyzerError(Code code) : TypedError(code, describe(code)) {}
    Code code() const { return kind<Code>(); }
    friend bool operator==(const ScrollingFrameAnalyzerError& a, const ScrollingFrameAnalyzerError& b)
    {
        return a.code() == b.code();
    }

private:
    static QString describe(Code code);
};

// Thumbnail size and search range derived from a frame size.
struct ScrollingSampleGeometry {
    int sampleWidth = 1;
    int sampleHeight = 2;
    int columnStep = 1;
    // Largest upward shift tried, in thumbnail rows.
    int maximumShift = 1;
    friend bool operator==(const ScrollingSampleGeometry&, const ScrollingSampleGeometry&) = default;
};

class ScrollingFrameAnalyzer {
public:
    ScrollingFrameAnalyzer(int maximumSampleWidth, int maximumSampleHeight, double unchangedThreshold,
                           double reliableMatchThreshold, double minimumOverlapRatio);

    // Throws ScrollingFrameAnalyzerError, or CancellationError at entry and before every shift.
    // When the thumbnails leave more than one plausible shift (no shift included), the full
    // frame rows decide between them; what they cannot decide is `ambiguous`.
    ScrollingFrameAnalysis analyze(const QImage& previous, const QImage& current,
                                   const CancellationCheck& isCancelled = {}) const;

    ScrollingSampleGeometry sampleGeometry(int frameWidth, int frameHeight) const;
    // Whether the best shift is good enough and clearly better than the runner-up.
    bool acceptsShift(double bestScore, double secondBestScore) const;

private:
    int maximumSampleWidth_;
    int maximumSampleHeight_;
    double unchangedThreshold_;
    double reliableMatchThreshold_;
    double minimumOverlapRatio_;
};

} // namespace tavrinox
