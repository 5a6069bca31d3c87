#pragma once

// Joins the first frame of a scrolling capture and the new-content strips of later frames,
// top to bottom, into one tall image.

#include <QImage>
#include <QList>

#include <exception>

#include "core/error/TypedError.h"
#include "core/concurrency/Cancellation.h"

namespace tavrinox {

struct ScrollingStitchFrame {
    QImage image;
    // Rows of new content this frame adds below the previous one; 0 for the first frame.
    int verticalOffsetFromPrevious = 0;
};

class ScrollingStitcherError : public TypedError {
public:
    enum class Code { invalidVerticalOffset, outputTooTall, noFrames, cannotCropFrame, cannotCreateContext, cannotCreateImage };

    explicit ScrollingStitcherError(Code code, int value = 0) : TypedError(code, describe(code)), value_(value) {}
    static ScrollingStitcherError invalidVerticalOffset(int offset) { return ScrollingStitcherError(Code::invalidVerticalOffset, offset); }
    static ScrollingStitcherError outputTooTall(int maximum) { return ScrollingStitcherError(Code::outputTooTall, maximum); }

    Code code() const { return kind<Code>(); }
    // The offending offset or height (invalidVerticalOffset) or the exceeded maximum (outputTooTall).
    int value() const { return value_; }
    friend bool operator==(const ScrollingStitcherError& a, const ScrollingStitcherError& b)
    {
        return a.code() == b.code() && a.value_ == b.value_;
    }

private:
    static QString describe(Code code);

    int value_;
};

class ScrollingStitcher {
public:
    // Throws ScrollingStitcherError, or CancellationError once before drawing and before each
    // later frame. A single frame is returned as it is.
    QImage stitch(const QList<ScrollingStitchFrame>& frames, int maximumOutputHeight,
                  const CancellationCheck& isCancelled = {}) const;

    // A new image of the bottom `height` rows of the frame, full width.
    static QImage copyNewContent(const QImage& frame, int height, const CancellationCheck& isCancelled = {});
};

} // namespace tavrinox
