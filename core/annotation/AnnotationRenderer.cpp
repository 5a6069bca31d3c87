/*
 * Lays annotation paints onto a picture: render prepares an sRGB bitmap and a separate canvas,
 * turns each annotation into its paint and hands the paints to draw, which goes through them in
 * two passes. Each fill becomes a coverage mask, through which blend merges either a flat colour
 * or mosaic pixels. Masks, paints and mosaics share picture coordinates; blend alone translates
 * them into the target's memory by its origin.
 */
#include "core/annotation/AnnotationRenderer.h"

#include <QColorSpace>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/annotation/CoverageRasterizer.h"
#include "core/image/Bitmap.h"

namespace tavrinox {

namespace {

using Code = AnnotationRendererError::Code;

// The product of two values in 0...255 over 255, rounded to nearest without a division: 128 and
// 128 give 16512 after the bias, then (16512 + 64) >> 8 = 64.
inline quint32 mul255(quint32 a, quint32 b)
{
    const quint32 t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

// Source-over of a premultiplied source through a coverage mask. The mask and the source are in
// picture pixels; the target holds the part of the picture whose top-left pixel is `origin`.
template <typename Source>
void blend(QImage& target, QPoint origin, const CoverageMask& mask, const Source& source)
{
    uchar* bits = target.bits();
    const qsizetype bytesPerLine = target.bytesPerLine();
    for (int y = mask.area.top(); y <= mask.area.bottom(); ++y) {
        // Biased so that the picture's x indexes the row directly: with an origin at x = 100,
        // pixel 103 lands at byte 12. Nothing is bounds-checked here, so the mask must lie within
        // the target; layFill clips it to that.
        uchar* row = bits + (y - origin.y()) * bytesPerLine - std::ptrdiff_t(origin.x()) * 4;
        const std::size_t r = std::size_t(y - mask.area.top());
        for (std::size_t i = mask.rows[r]; i < mask.rows[r + 1]; ++i) {
            const CoverageMask::Run& run = mask.runs[i];
            const quint32 m = run.alpha;
            for (int x = run.x; x < run.x + run.length; ++x) {
                uchar src[4];
                source(x, y, src);
                uchar* d = row + std::ptrdiff_t(x) * 4;
                if (m == 255 && src[3] == 255) {
                    std::memcpy(d, src, 4);
                    continue;
                }
                const quint32 sa = mul255(src[3], m);
                for (int c = 0; c < 4; ++c) {
                    // The source is already premultiplied, so its channels are scaled by the mask
                    // alone. A channel no greater than its alpha cannot take the sum past 255; the
                    // cap catches the rest.
                    d[c] = uchar(std::min<quint32>(255, mul255(src[c], m) + mul255(d[c], 255 - sa)));
                }
            }
        }
    }
}

// The path is rasterized where it lies in the picture, clipped to the target's part: a pixel's
// coverage is the same whichever part is drawn, so a part redrawn in place matches a whole render.
void layFill(QImage& target, QPoint origin, const AnnotationPaint::Fill& fill, Pixelations& pixelations)
{
    const CoverageMask mask = rasterizeNonZero(fill.outline, QRect(origin, target.size()), fill.offset);
    if (mask.isEmpty()) {
        return;
    }
    if (fill.pixelBlock > 0) {
        PixelationGrid* grid = pixelations.grid(fill.pixelBlock);
        const QRect area = mask.area & pixelations.source().rect();
        if (!grid || area.isEmpty()) {
            return;
        }
        grid->prepare(area);
        blend(target, origin, mask, [&](int x, int y, uchar* src) {
            // A zero source has alpha 0, so blend leaves target pixels beyond the capture as they
            // were.
            if (!area.contains(x, y)) {
                std::memset(src, 0, 4);
                return;
            }
            const quint32 value = grid->pixel(x, y);
            std::memcpy(src, &value, 4);
        });
        return;
    }
    const QColor& color = fill.color;
    // Channels are multiplied by alpha before rounding, so full red at alpha 0.42 stores 107 in
    // both red and alpha.
    const double a = color.alphaF();
    const int red = int(std::lround(color.redF() * a * 255));
    const int green = int(std::lround(color.greenF() * a * 255));
    const int blue = int(std::lround(color.blueF() * a * 255));
    const int alpha = int(std::lround(a * 255));
    // The premultiplied colour as the target stores it.
    uchar premultiplied[4] = {uchar(red), uchar(green), uchar(blue), uchar(alpha)};
    // This format is one 32-bit word per pixel, not bytes in red, green, blue, alpha order, so the
    // word is packed whole and its bytes copied.
    if (target.format() == QImage::Format_ARGB32_Premultiplied) {
        const quint32 argb = qRgba(red, green, blue, alpha);
        std::memcpy(premultiplied, &argb, 4);
    }
    blend(target, origin, mask, [&](int, int, uchar* src) { std::memcpy(src, premultiplied, 4); });
}

} // namespace

QString AnnotationRendererError::describe(Code code)
{
    return code == Code::cannotCreateContext ? "cannotCreateContext" : "cannotCreateImage";
}

QImage AnnotationRenderer::render(const QImage& image, const AnnotationDrawing& drawing) const
{
    if (drawing.annotations.empty()) {
        return image;
    }
    QImage source = asBitmap(image);
    if (source.isNull()) {
        throw AnnotationRendererError(Code::cannotCreateContext);
    }
    if (source.colorSpace() != QColorSpace(QColorSpace::SRgb)) {
        source.convertToColorSpace(QColorSpace::SRgb);
    }
    // A deep copy, because mosaics read the source while the canvas is being painted; sharing
    // pixels would pixelate annotations too.
    QImage canvas = source.copy();
    if (canvas.isNull()) {
        throw AnnotationRendererError(Code::cannotCreateContext);
    }
    std::vector<AnnotationPaint> paints;
    paints.reserve(drawing.annotations.size());
    for (const ScreenshotAnnotation& a : drawing.annotations) {
        paints.push_back(AnnotationPaint::of(a, drawing.pixelsPerPoint, source.size()));
    }
    // Pointers are taken only once paints is complete, since a reallocation would leave them
    // dangling.
    std::vector<const AnnotationPaint*> order;
    order.reserve(paints.size());
    for (const AnnotationPaint& paint : paints) {
        order.push_back(&paint);
    }
    Pixelations pixelations(source);
    draw(canvas, QPoint(0, 0), order, pixelations);
    return canvas;
}

void AnnotationRenderer::draw(QImage& target, QPoint targetOrigin, const std::vector<const AnnotationPaint*>& paints,
                              Pixelations& pixelations)
{
    if (paints.empty() || target.isNull()) {
        return;
    }
    // Mosaic pixels are copied raw from the source's format into the target, so the two formats
    // must match.
    if (!isAnnotationDrawable(target.format()) || pixelations.source().format() != target.format()) {
        throw AnnotationRendererError(Code::cannotCreateContext);
    }
    const QRect part(targetOrigin, target.size());
    // A list of mosaic, arrow, mosaic is laid as arrow, mosaic, mosaic: list order holds within
    // each pass.
    for (const bool mosaics : {false, true}) {
        for (const AnnotationPaint* paint : paints) {
            if (paint->isMosaic != mosaics || !paint->bounds.intersects(part)) {
                continue;
            }
            for (const AnnotationPaint::Fill& fill : paint->fills) {
                layFill(target, targetOrigin, fill, pixelations);
            }
        }
    }
}

} // namespace tavrinox
