/*
 * Answers every question the live mosaic layer asks about an annotation: its block size, the area
 * it covers, the colour that stands in for a copy, and the shrunken pixelated copy itself. Block
 * sizes from neededBlockSizes are counted to get a budget from pixelBudget, and pixelatedCopy then
 * averages blocks through a PixelationGrid and samples one per output pixel. Nothing is kept
 * between calls. Inside pixelatedCopy the grid and the output image are shared by parallel bands,
 * which stay apart because each band owns whole block rows.
 */
#include "core/annotation/MosaicPreview.h"

#include <QPainterPathStroker>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "core/annotation/AnnotationRenderer.h"
#include "core/annotation/Pixelate.h"
#include "core/image/Bitmap.h"

namespace tavrinox {

namespace {

double brushWidth(const AnnotationStyle& style) { return AnnotationRenderer::mosaicBrushWidth(style.lineWidth); }

// Non-finite channels become 0 first, since std::clamp would pass a NaN straight through to the
// colour.
double unit(double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; }

} // namespace

int MosaicPreview::blockSize(double lineWidth)
{
    // Written as a negation so that a NaN width also lands on 12.
    if (!(lineWidth > 12)) {
        return 12;
    }
    // The cap comes before the rounding, so an infinite width gives 64 and the conversion to int
    // stays in range. A width of 12.5 gives 13.
    return int(std::lround(std::min(lineWidth, 64.0)));
}

bool MosaicPreview::isPixelated(const ScreenshotAnnotation& annotation)
{
    // Having points is enough for strokes whatever their mode; the mosaic mode only decides for
    // the remaining geometry.
    return annotation.geometry.asPoints() != nullptr || annotation.style.mosaicMode == AnnotationMosaicMode::smear;
}

std::vector<int> MosaicPreview::neededBlockSizes(const std::vector<ScreenshotAnnotation>& annotations)
{
    std::vector<int> sizes;
    for (const ScreenshotAnnotation& a : annotations) {
        if (a.tool == AnnotationTool::mosaic && isPixelated(a)) {
            sizes.push_back(blockSize(a.style.lineWidth));
        }
    }
    // std::unique drops neighbouring repeats only, so the sort has to come first. Widths 5, 30 and
    // 12 give 12, 30, 12 and end as 12, 30: two copies for three marks.
    std::sort(sizes.begin(), sizes.end());
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    return sizes;
}

qint64 MosaicPreview::pixelBudget(std::size_t copies)
{
    // Avoids the division by zero below when nothing needs a copy.
    if (copies == 0) {
        return copyPixelBudget;
    }
    // Up to four copies each get the full 4194304 pixels; with five, the shared total takes over
    // and each gets 3355443.
    return std::min(totalPixelBudget / qint64(copies), copyPixelBudget);
}

QColor MosaicPreview::coverColor(const AnnotationStyle& style)
{
    // Even a faint fill wins over the stroke, because the alpha is only tested here and then
    // replaced by 1.
    const RGBAColor& c = style.fill.alpha > 0 ? style.fill : style.stroke;
    return QColor::fromRgbF(float(unit(c.red)), float(unit(c.green)), float(unit(c.blue)), 1.0f);
}

QPainterPath MosaicPreview::shape(const ScreenshotAnnotation& annotation)
{
    QPainterPath path;
    if (const Rect* r = annotation.geometry.asRect()) {
        const Rect s = r->standardized();
        path.addRect(s.origin.x, s.origin.y, s.size.width, s.size.height);
        return path;
    }
    const auto* points = annotation.geometry.asPoints();
    if (!points || points->empty()) {
        return path;
    }
    const double width = brushWidth(annotation.style);
    if (points->size() == 1) {
        path.addEllipse(QPointF(points->front().x, points->front().y), width / 2, width / 2);
        return path;
    }
    QPainterPath line;
    line.moveTo(points->front().x, points->front().y);
    for (std::size_t i = 1; i < points->size(); ++i) {
        line.lineTo((*points)[i].x, (*points)[i].y);
    }
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    // The path is the outline of the widened line, meant to be filled rather than stroked again.
    path = stroker.createStroke(line);
    if (path.isEmpty()) {  // a stroke that never moved is a dot
        path.addEllipse(QPointF(points->front().x, points->front().y), width / 2, width / 2);
    }
    return path;
}

Rect MosaicPreview::bounds(const ScreenshotAnnotation& annotation)
{
    if (const Rect* r = annotation.geometry.asRect()) {
        return r->standardized();
    }
    const auto* points = annotation.geometry.asPoints();
    if (!points || points->empty()) {
        return Rect(0, 0, 0, 0);
    }
    double minX = points->front().x, maxX = minX, minY = points->front().y, maxY = minY;
    for (const Point& p : *points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // Half the brush width on each side is enough because round caps and joins reach no further
    // than that from the line. Points (10, 10) and (30, 10) with a brush 8 wide give origin (6, 6)
    // and size 28 x 8.
    const double half = brushWidth(annotation.style) / 2;
    return Rect(minX - half, minY - half, maxX - minX + 2 * half, maxY - minY + 2 * half);
}

QSize MosaicPreview::copySize(QSize source, qint64 pixelBudget)
{
    // Multiplied as doubles, since the product of two int sides can overflow. A 3000 x 2000 source
    // with a budget of 4194304 has f of about 0.836 and becomes 2508 x 1672.
    const double pixels = double(source.width()) * double(source.height());
    const double f = pixels > 0 ? std::min(1.0, std::sqrt(double(pixelBudget) / pixels)) : 1.0;
    return {std::max(1, int(std::floor(f * source.width()))), std::max(1, int(std::floor(f * source.height())))};
}

QImage MosaicPreview::pixelatedCopy(const QImage& source, int blockSize, qint64 pixelBudget,
                                    const CancellationCheck& isCancelled, const ParallelJobs& jobs)
{
    if (source.isNull() || blockSize < 1) {
        return {};
    }
    PixelationGrid grid(source, blockSize);
    if (!grid.isValid()) {
        return {};
    }
    const QSize size = copySize(source.size(), pixelBudget);
    QImage copy = makeBitmap(size.width(), size.height());
    if (copy.isNull()) {
        return {};
    }
    // Each output pixel takes the block under its centre.
    const double fx = double(source.width()) / size.width();
    const double fy = double(source.height()) / size.height();
    // The source column and row of each output pixel are worked out once, so the inner loop only
    // looks values up. The min keeps a rounding error at the far edge from indexing past the
    // source.
    std::vector<int> columns(std::size_t(size.width()));
    for (int x = 0; x < size.width(); ++x) {
        columns[std::size_t(x)] = std::min(source.width() - 1, int((x + 0.5) * fx));
    }
    std::vector<int> rows(std::size_t(size.height()));
    for (int y = 0; y < size.height(); ++y) {
        rows[std::size_t(y)] = std::min(source.height() - 1, int((y + 0.5) * fy));
    }
    // Output rows in bands that end where a block row ends, so that no two bands make the same
    // block; each band makes its blocks a few block rows at a time, so that a cancellation is
    // seen soon.
    const int bandCount = std::max(1, std::min(8, size.height() / std::max(1, 4 * blockSize)));
    std::vector<int> bandStart{0};
    for (int band = 1; band < bandCount; ++band) {
        // Starts from an even split and moves down to the next block row. Unshrunk, with 150 rows
        // and blocks of 12, there are 3 bands: row 50 moves to 51 and row 100 to 111.
        int y = std::max(bandStart.back(), size.height() * band / bandCount);
        while (y > bandStart.back() && y < size.height() && grid.sameBlockRow(rows[std::size_t(y - 1)], rows[std::size_t(y)])) {
            ++y;
        }
        // A split that did not advance or ran to the end is dropped, so no band is empty and there
        // may be fewer than bandCount.
        if (y > bandStart.back() && y < size.height()) {
            bandStart.push_back(y);
        }
    }
    bandStart.push_back(size.height());
    std::atomic<bool> cancelled{false};
    runJobs(jobs, int(bandStart.size()) - 1, [&](int band) {
        int preparedTo = rows[std::size_t(bandStart[std::size_t(band)])];  // source rows whose blocks are ready
        // Moves back to the top of the block row, so the steps below are counted from a block
        // edge.
        preparedTo = grid.blockRowStart(preparedTo);
        for (int y = bandStart[std::size_t(band)]; y < bandStart[std::size_t(band) + 1]; ++y) {
            const int sy = rows[std::size_t(y)];
            if (sy >= preparedTo) {
                // The flag is tested first so that one band's cancellation stops the others at
                // their next step, without asking the callback again.
                if (cancelled.load() || (isCancelled && isCancelled())) {
                    cancelled = true;
                    return;
                }
                // The last source row this band reads. Preparing beyond it could compute a block
                // that another band is writing at the same time.
                const int last = rows[std::size_t(bandStart[std::size_t(band) + 1] - 1)];
                // Normally four block rows at once. In a strongly shrunk copy sy can jump further
                // than that, so the step grows to include sy. A step may end inside a block;
                // prepare finishes whole blocks and skips them next time.
                const int height = std::min(std::max(blockSize * 4, sy + 1 - preparedTo), last + 1 - preparedTo);
                grid.prepare(QRect(0, preparedTo, source.width(), height));
                preparedTo += height;
            }
            auto* line = reinterpret_cast<quint32*>(copy.scanLine(y));
            for (int x = 0; x < size.width(); ++x) {
                line[x] = grid.pixel(columns[std::size_t(x)], sy);
            }
        }
    });
    // Thrown only after runJobs has returned, so the exception leaves from here and not from
    // inside a job. A partly filled copy is never returned.
    if (cancelled.load()) {
        throw CancellationError();
    }
    return copy;
}

} // namespace tavrinox
