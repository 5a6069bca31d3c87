#pragma once

// The rules of the editor's live mosaic layer, which keeps one pixelated copy of the source per
// block size instead of pixelating per annotation: block sizes, the pixel budget shared by the
// copies of one request, the shape and bounds each mosaic covers, and the making of one copy.

#include <QImage>
#include <QPainterPath>

#include <vector>

#include "core/annotation/ScreenshotAnnotation.h"
#include "core/concurrency/Cancellation.h"
#include "core/concurrency/ParallelJobs.h"

namespace tavrinox {

struct MosaicPreview {
    MosaicPreview() = delete;

    static constexpr qint64 totalPixelBudget = 16777216;   // all copies of one request
    static constexpr qint64 copyPixelBudget = 4194304;     // one copy at most

    // 12 up to a line width of 12, else the width capped at 64, rounded half away from zero.
    static int blockSize(double lineWidth);
    // The block sizes the annotations need a copy for (strokes, and rectangles in smear mode),
    // ascending, without repeats. Block-mode rectangles are covered by a colour instead.
    static std::vector<int> neededBlockSizes(const std::vector<ScreenshotAnnotation>& annotations);
    // The pixels each copy may hold when `copies` copies share the total budget.
    static qint64 pixelBudget(std::size_t copies);
    // Whether the annotation shows a pixelated copy (otherwise an opaque colour).
    static bool isPixelated(const ScreenshotAnnotation& annotation);
    // The opaque colour of a block-mode rectangle, and of a stroke whose copy is not ready yet:
    // the fill when it is not transparent, else the stroke, at full alpha.
    static QColor coverColor(const AnnotationStyle& style);

    // The covered area in image pixels (origin bottom-left, y up): a rectangle, a dot of the
    // brush width, or the polyline stroked with round caps and joins. Empty for other geometry.
    static QPainterPath shape(const ScreenshotAnnotation& annotation);
    // The rectangle holding the shape; the zero rectangle for other geometry.
    static Rect bounds(const ScreenshotAnnotation& annotation);

    // The source pixelated with square blocks whose grid is centred on the image, shrunk
    // uniformly (never enlarged) to at most `pixelBudget` pixels by taking each output pixel's
    // block, so blocks stay sharp when the copy is stretched back over the source. Null for a
    // null source. Checks `isCancelled` between rows of blocks. Bands of block rows go to `jobs`
    // (a 4K copy is a full pass over 33 MB of pixels); the result does not depend on it.
    static QImage pixelatedCopy(const QImage& source, int blockSize, qint64 pixelBudget,
                                const CancellationCheck& isCancelled = {}, const ParallelJobs& jobs = {});
    // The copy's pixel size for a source size and budget: floor(f w) x floor(f h), each at
    // least 1, with f = min(1, sqrt(budget / (w h))).
    static QSize copySize(QSize source, qint64 pixelBudget);
};

} // namespace tavrinox
