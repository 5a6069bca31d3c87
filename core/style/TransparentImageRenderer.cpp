/*
 * Composes a capture onto a larger canvas with a blurred shadow, rounded corners and an optional
 * white ground. `render` converts the source to sRGB, sizes the canvas from the padding, fills it
 * with the shadow or with transparency, draws the card over that and flattens last. The canvas
 * starts uninitialised, so the fill must come before the card. Pixels are handled as four
 * premultiplied bytes with alpha last, and one corner mask shapes both the shadow and the card.
 */
#include "core/style/TransparentImageRenderer.h"

#include <QColorSpace>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>

#include "core/image/Bitmap.h"
#include "core/style/CornerMask.h"
#include "core/style/ShadowBlur.h"

namespace tavrinox {

namespace {

using Code = TransparentImageRendererError::Code;

// Far above any real shadow; keeps the canvas size arithmetic in range.
constexpr double kMaxPadding = 1 << 20;
// The same bound as new bitmaps: far above any real capture.
constexpr qint64 kMaxCanvasPixels = qint64(1) << 28;

// Computes a * b / 255, rounded, without a division, for inputs in 0...255. For 128 and 128 the
// sum is 16512, and (16512 + 64) >> 8 gives 64; multiplying by 255 returns the other value
// unchanged.
inline quint32 mul255(quint32 a, quint32 b)
{
    const quint32 t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

QImage sourceBitmap(const QImage& image)
{
    QImage source = asBitmap(image);
    // An image without a valid colour space is not converted: its numbers are used as sRGB.
    if (source.colorSpace().isValid() && source.colorSpace() != QColorSpace(QColorSpace::SRgb)) {
        source.convertToColorSpace(QColorSpace::SRgb);
    }
    return source;
}

// A canvas whose every pixel the caller writes.
QImage uninitializedCanvas(qint64 width, qint64 height)
{
    // The sides are checked before the product, so the 64-bit multiplication cannot overflow. A
    // null image tells `render` to throw.
    if (width <= 0 || height <= 0 || width > INT_MAX || height > INT_MAX || width * height > kMaxCanvasPixels) {
        return {};
    }
    QImage canvas(int(width), int(height), kBitmapFormat);
    if (!canvas.isNull()) {
        canvas.setColorSpace(QColorSpace::SRgb);
    }
    return canvas;
}

// Coverage of the card outline moved by the shadow offset, one byte per canvas pixel.
QImage shadowCoverage(const QSize& canvasSize, const QRectF& card, const CornerMask& mask, double dx, double dy)
{
    QImage coverage(canvasSize, QImage::Format_Alpha8);
    if (coverage.isNull()) {
        throw TransparentImageRendererError(Code::cannotCreateContext);
    }
    // The size test keeps the integer conversions below in range. `padding` ignores offsets when
    // there is no blur, so a huge offset can reach this point.
    if (dx != std::floor(dx) || dy != std::floor(dy) || std::fabs(dx) > kMaxPadding || std::fabs(dy) > kMaxPadding) {
        // Fractional offsets: rasterise the moved outline itself.
        coverage.fill(0);
        QPainter painter(&coverage);
        painter.setRenderHint(QPainter::Antialiasing, true);
        QPainterPath outline;
        outline.addRoundedRect(card.translated(dx, dy), mask.radius(), mask.radius());
        painter.fillPath(outline, Qt::black);
        return coverage;
    }
    // Whole-pixel offsets: the card's own corner mask, moved; no pixel is written twice.
    const int left = int(card.x() + dx);
    const int top = int(card.y() + dy);
    const int w = mask.width();
    const int h = mask.height();
    const int width = coverage.width();
    const int height = coverage.height();
    // This path does not clear the plane first, so rows and columns outside the moved card must be
    // written as 0.
    for (int y = 0; y < height; ++y) {
        uchar* row = coverage.scanLine(y);
        const int my = y - top;
        if (my < 0 || my >= h) {
            std::memset(row, 0, std::size_t(width));
            continue;
        }
        for (int x = 0; x < width; ++x) {
            const int mx = x - left;
            // With padding 36 and dx 10, `left` is 46, so canvas column 46 reads mask column 0.
            row[x] = mx >= 0 && mx < w ? mask.soft(mx, my) : 0;
        }
    }
    return coverage;
}

// Writes the blurred shadow of the card outline into every pixel of the canvas. The shadow
// falls below the card for a positive offsetY.
void drawShadow(QImage& canvas, const QRectF& card, const CornerMask& mask, const ShadowStyle& shadow)
{
    const double alpha = std::clamp(shadow.opacity * shadow.color.alpha, 0.0, 1.0);
    QImage coverage = shadowCoverage(canvas.size(), card, mask, shadow.offsetX, shadow.offsetY);
    blurCoverage(coverage.bits(), coverage.width(), coverage.height(), coverage.bytesPerLine(),
                 shadow.blur > 0 ? shadow.blur : 0);

    // `std::clamp` would pass not-a-number through to `lround`, which has no defined result for
    // it; such components, and infinite ones, become 0.
    const auto unit = [](double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; };
    const quint32 a = quint32(std::lround(alpha * 255));
    const quint32 r = quint32(std::lround(unit(shadow.color.red) * 255));
    const quint32 g = quint32(std::lround(unit(shadow.color.green) * 255));
    const quint32 b = quint32(std::lround(unit(shadow.color.blue) * 255));
    // The shadow pixel for each coverage value, in the canvas's byte order.
    std::array<quint32, 256> table{};
    // Colours are multiplied by the pixel's alpha because the canvas is premultiplied. Black at
    // opacity 0.5 gives a = 128, and coverage 128 then yields the bytes 0, 0, 0, 64. Copying bytes
    // keeps the channel order independent of the machine's endianness.
    for (quint32 c = 0; c < 256; ++c) {
        const quint32 pa = mul255(a, c);
        const uchar bytes[4] = {uchar(mul255(r, pa)), uchar(mul255(g, pa)), uchar(mul255(b, pa)), uchar(pa)};
        std::memcpy(&table[c], bytes, 4);
    }
    const int width = canvas.width();
    const int height = canvas.height();
    for (int y = 0; y < height; ++y) {
        const uchar* cov = coverage.constScanLine(y);
        auto* px = reinterpret_cast<quint32*>(canvas.scanLine(y));
        for (int x = 0; x < width; ++x) {
            px[x] = table[cov[x]];
        }
    }
}

// Draws the image 1:1 into the card at (p, p). A rounded card is clipped by the soft mask; a
// transparent background first clears everything the corner touches, so no shadow shows
// through the card or its rim.
void drawCard(QImage& canvas, const QImage& source, int p, const CornerMask& mask, BackgroundStyle background)
{
    const int w = source.width();
    const int h = source.height();
    // A square card needs no mask: whole rows replace the shadow, even under translucent image
    // pixels.
    if (!(mask.radius() > 0)) {
        for (int y = 0; y < h; ++y) {
            std::copy_n(source.constScanLine(y), std::size_t(w) * 4, canvas.scanLine(p + y) + std::size_t(p) * 4);
        }
        return;
    }
    const bool transparent = background == BackgroundStyle::transparent;
    for (int y = 0; y < h; ++y) {
        const uchar* src = source.constScanLine(y);
        uchar* dst = canvas.scanLine(p + y) + std::size_t(p) * 4;
        // Only a transparent background may take this shortcut. On white, translucent image pixels
        // in any row still have to be blended over the shadow.
        if (transparent && !mask.isCornerRow(y)) {
            std::copy_n(src, std::size_t(w) * 4, dst);  // fully covered row
            continue;
        }
        for (int x = 0; x < w; ++x) {
            const quint32 m = mask.soft(x, y);
            const uchar* s = src + 4 * x;
            uchar* d = dst + 4 * x;
            if (m == 255) {
                if (transparent || s[3] == 255) {
                    std::copy_n(s, 4, d);
                    continue;
                }
            } else if (m == 0) {
                // Outside the rounded corner the shadow already on the canvas stays.
                continue;
            }
            const quint32 sa = mul255(s[3], m);
            if (transparent) {
                for (int c = 0; c < 4; ++c) {
                    // Overwrites instead of blending, so a half-covered rim pixel holds only the
                    // faded image and none of the shadow.
                    d[c] = uchar(mul255(s[c], m));
                }
            } else {
                for (int c = 0; c < 4; ++c) {
                    // Source-over for premultiplied values. An opaque 255 at mask 128 over 64
                    // gives 128 + 32 = 160. The limit stops two upward roundings from wrapping
                    // past 255 in a byte.
                    d[c] = uchar(std::min<quint32>(255, mul255(s[c], m) + mul255(d[c], 255 - sa)));
                }
            }
        }
    }
}

// Adds white in proportion to the missing alpha: a black shadow pixel with alpha 77 becomes an
// opaque grey of 178. The padding turns opaque as well.
void flattenOnWhite(QImage& canvas)
{
    const int width = canvas.width();
    const int height = canvas.height();
    for (int y = 0; y < height; ++y) {
        uchar* px = canvas.scanLine(y);
        for (int x = 0; x < width; ++x, px += 4) {
            const uchar rest = uchar(255 - px[3]);
            px[0] = uchar(std::min(255, px[0] + rest));
            px[1] = uchar(std::min(255, px[1] + rest));
            px[2] = uchar(std::min(255, px[2] + rest));
            px[3] = 255;
        }
    }
}

} // namespace

// Static because the constructor calls it while the base class is still being initialised.
QString TransparentImageRendererError::describe(Code code)
{
    switch (code) {
    case Code::cannotCreateContext:
        return "The screenshot style could not be applied: no image of the styled size could be made.";
    case Code::cannotCreateImage:
        return "The screenshot style could not be applied: the styled image could not be made.";
    }
    return "TransparentImageRendererError";
}

int TransparentImageRenderer::padding(const ShadowStyle& shadow)
{
    if (!(shadow.opacity > 0 && shadow.blur > 0)) {
        return 0;
    }
    // The larger offset counts on all four sides, which keeps the card centred. Blur 40 without
    // offsets gives 36; blur 36 with offsetY 22 gives 32.4 + 22, rounded up to 55.
    const double p = std::ceil(shadow.blur * 0.9 + std::max(std::fabs(shadow.offsetX), std::fabs(shadow.offsetY)));
    // Tested before the conversion, since an out-of-range double has no defined `int` value. The
    // negated form also catches a `p` that is not a number.
    if (!(p <= kMaxPadding)) {
        return -1;  // not finite or absurdly large
    }
    return int(p);
}

QImage TransparentImageRenderer::render(const QImage& image, const ScreenshotStyle& style) const
{
    if (style.cardEffect != ScreenshotCardEffect::presentation) {
        return image;
    }
    const QImage source = sourceBitmap(image);
    const int p = padding(style.shadow);
    if (source.isNull() || p < 0) {
        throw TransparentImageRendererError(Code::cannotCreateContext);
    }
    const int w = source.width();
    const int h = source.height();
    // Widened to 64 bits before adding, so the size check sees the true dimensions.
    QImage canvas = uninitializedCanvas(qint64(w) + 2 * qint64(p), qint64(h) + 2 * qint64(p));
    if (canvas.isNull()) {
        throw TransparentImageRendererError(Code::cannotCreateContext);
    }
    const CornerMask mask(w, h, style.cornerRadius);
    const QRectF card(p, p, w, h);
    const ShadowStyle& shadow = style.shadow;
    const bool white = style.background == BackgroundStyle::white;
    // The colour's alpha counts here but not in `padding`, so a shadow with a fully transparent
    // colour can still leave an empty margin.
    const bool shadowShows = std::clamp(shadow.opacity * shadow.color.alpha, 0.0, 1.0) > 0 &&
                             std::isfinite(shadow.offsetX) && std::isfinite(shadow.offsetY) &&
                             (white || shadow.blur >= 0);
    if (shadowShows) {
        drawShadow(canvas, card, mask, shadow);
    } else {
        // `drawCard` skips pixels outside the corners and may blend with what is there, so they
        // need a defined value even without a shadow.
        canvas.fill(Qt::transparent);
    }
    drawCard(canvas, source, p, mask, style.background);
    // Runs last so that white lies beneath both the shadow and the card.
    if (white) {
        flattenOnWhite(canvas);
    }
    return canvas;
}

} // namespace tavrinox
