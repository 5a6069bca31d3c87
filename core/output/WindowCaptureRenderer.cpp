/*
 * Cuts empty margins off a captured window, optionally draws it over two soft shadows, and works
 * out which frame in points matches the captured pixels. render trims first, pads the result, and
 * builds both shadows from one coverage plane of the window at its final place. Each shadow is
 * erased beneath the window before the next is drawn, and the window itself comes last. Allocation
 * failures are thrown as WindowCaptureRendererError rather than returned as null images. The frame
 * fitting at the end is plain geometry and independent of the drawing.
 */
#include "core/output/WindowCaptureRenderer.h"

#include "core/image/Bitmap.h"
#include "core/output/ShadowLayer.h"

#include <QColorSpace>
#include <QPainter>

#include <array>
#include <cmath>
#include <limits>

namespace tavrinox {

QString WindowCaptureRendererError::describe(Code code)
{
    return code == Code::cannotCreateContext ? "WindowCaptureRendererError.cannotCreateContext"
                                              : "WindowCaptureRendererError.cannotCreateImage";
}

namespace {
using Error = WindowCaptureRendererError;

// Alpha 0 and 1 both count as empty: a faint 1 is what some compositors leave in margins.
constexpr uchar kVisibleAlphaAbove = 1;

// Tests the columns from `from` up to but not including `to`. Pixels are four bytes with alpha
// last.
bool rowVisible(const uchar* line, int from, int to)
{
    for (int x = from; x < to; ++x) {
        if (line[4 * x + 3] > kVisibleAlphaAbove) {
            return true;
        }
    }
    return false;
}

// Opaque black wherever the window has any coverage, transparent elsewhere.
QImage silhouetteOf(const QImage& bitmap)
{
    // Maps alpha 0 to 0 and 1...255 to 255. Unlike trimming, alpha 1 counts here, so the shadow is
    // removed beneath even the faintest window pixel.
    std::array<uchar, 256> alphaTable{};
    for (int i = 1; i < 256; ++i) {
        alphaTable[i] = 255;
    }
    QImage silhouette = makeBitmap(bitmap.width(), bitmap.height());
    if (silhouette.isNull()) {
        throw Error(Error::Code::cannotCreateContext);
    }
    for (int y = 0; y < bitmap.height(); ++y) {
        const uchar* in = bitmap.constScanLine(y);
        uchar* out = silhouette.scanLine(y);
        for (int x = 0; x < bitmap.width(); ++x) {
            out[4 * x + 3] = alphaTable[in[4 * x + 3]];  // colour bytes stay 0
        }
    }
    return silhouette;
}
} // namespace

QImage WindowCaptureRenderer::trimmingTransparentCanvas(const QImage& image)
{
    // Converted only to read the alpha; the crop is taken from the original image, which keeps its
    // own format.
    const QImage bitmap = asBitmap(image);
    if (bitmap.isNull()) {
        throw Error(Error::Code::cannotCreateContext);
    }
    const int width = bitmap.width();
    const int height = bitmap.height();
    int top = 0;
    while (top < height && !rowVisible(bitmap.constScanLine(top), 0, width)) {
        ++top;
    }
    if (top == height) {
        return image;
    }
    int bottom = height - 1;
    // Row top is known to be visible, so the search can stop there without testing it again.
    while (bottom > top && !rowVisible(bitmap.constScanLine(bottom), 0, width)) {
        --bottom;
    }
    // Starts as an empty range that each row can only widen. A row is searched just outside the
    // bounds found so far: once left is 20, later rows test columns 0 to 19 only.
    int left = width;
    int right = -1;
    for (int y = top; y <= bottom; ++y) {
        const uchar* line = bitmap.constScanLine(y);
        for (int x = 0; x < left; ++x) {
            if (line[4 * x + 3] > kVisibleAlphaAbove) {
                left = x;
                break;
            }
        }
        for (int x = width - 1; x > right; --x) {
            if (line[4 * x + 3] > kVisibleAlphaAbove) {
                right = x;
                break;
            }
        }
    }
    if (left == 0 && top == 0 && right == width - 1 && bottom == height - 1) {
        return image;
    }
    // Both bounds are inclusive, hence the + 1: left 20 and right 79 give 60 columns.
    const QImage cropped = image.copy(left, top, right - left + 1, bottom - top + 1);
    if (cropped.isNull()) {
        throw Error(Error::Code::cannotCreateImage);
    }
    return cropped;
}

QImage WindowCaptureRenderer::render(const QImage& image, double backingScaleFactor, bool keepShadow) const
{
    if (!keepShadow) {
        return image;
    }
    const QImage trimmed = asBitmap(trimmingTransparentCanvas(image));
    if (trimmed.isNull()) {
        throw Error(Error::Code::cannotCreateContext);
    }
    // NaN, infinite, zero and negative scales fall back to one pixel per point.
    const double scale = std::isfinite(backingScaleFactor) && backingScaleFactor > 0 ? backingScaleFactor : 1.0;
    const int w = trimmed.width();
    const int h = trimmed.height();
    // Checked in double: a huge scale must not wrap the padding round to a small int.
    const double paddingPixels = std::max(1.0, std::ceil(shadowPaddingInPoints * scale));
    if (double(std::max(w, h)) + 2 * paddingPixels > double(std::numeric_limits<int>::max())) {
        throw Error(Error::Code::cannotCreateContext);
    }
    // At scale 2 the padding is 24, so an 800 x 600 window gets an 848 x 648 canvas.
    const int padding = int(paddingPixels);

    QImage canvas = makeBitmap(w + 2 * padding, h + 2 * padding);
    if (canvas.isNull()) {
        throw Error(Error::Code::cannotCreateContext);
    }
    // The pixels are copied unconverted, so the canvas must carry the same colour space for them
    // to look the same.
    canvas.setColorSpace(trimmed.colorSpace());
    const QImage silhouette = silhouetteOf(trimmed);

    // The window's coverage at its place on the canvas, source of both shadows.
    QImage placed = makeBitmap(canvas.width(), canvas.height());
    if (placed.isNull()) {
        throw Error(Error::Code::cannotCreateContext);
    }
    {
        // The block ends the painter before the pixels of placed are read for the coverage.
        QPainter painter(&placed);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(padding, padding, trimmed);
    }
    const AlphaPlane coverage = alphaPlaneOf(placed);

    struct Shadow { double offsetDown; double blur; double opacity; };
    // Lengths are scaled from points to pixels. At scale 2 the outer shadow moves down 4 with blur
    // 16, a deviation of 8, and the contact shadow moves down 1 with blur 4.
    const Shadow shadows[] = {{2 * scale, 8 * scale, 0.48}, {0.5 * scale, 2 * scale, 0.36}};

    QPainter painter(&canvas);
    for (const Shadow& shadow : shadows) {
        const QImage layer = shadowImage(coverage, 0, shadow.offsetDown, shadow.blur, shadow.opacity);
        if (layer.isNull()) {
            throw Error(Error::Code::cannotCreateContext);
        }
        // Must be set on every pass, as the previous one left DestinationOut active.
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.drawImage(0, 0, layer);
        // Only the shadow outside the window stays, so translucent parts are not darkened.
        painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        painter.drawImage(padding, padding, silhouette);
    }
    // The canvas is fully clear beneath the window by now, so translucent pixels arrive with their
    // own alpha.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(padding, padding, trimmed);
    painter.end();
    return canvas;
}

namespace WindowCaptureSelectionRect {

Rect visibleContentFrame(const Rect& windowFrame, Size imagePixelSize, double backingScaleFactor,
                         bool allowsExpansion, double maximumInset)
{
    const Rect frame = windowFrame.standardized();
    // Written as negated comparisons so that NaN sizes or scales also return the frame unchanged.
    if (!(frame.size.width > 0) || !(frame.size.height > 0) || !(imagePixelSize.width > 0)
        || !(imagePixelSize.height > 0) || !(backingScaleFactor > 0)) {
        return frame;
    }
    const double capturedWidth = imagePixelSize.width / backingScaleFactor;
    const double capturedHeight = imagePixelSize.height / backingScaleFactor;
    const Rect centred(frame.midX() - capturedWidth * 0.5, frame.midY() - capturedHeight * 0.5, capturedWidth,
                       capturedHeight);

    // Enters when either axis is more than half a point larger than the frame. A frame of 400 x
    // 300 with 840 x 640 pixels at scale 2 was captured as 420 x 320, so dx and dy are 10.
    if (capturedWidth - frame.size.width > 0.5 || capturedHeight - frame.size.height > 0.5) {
        if (!allowsExpansion) {
            return frame;
        }
        // One axis may grow while the other shrinks; the shrinking one counts as 0 against the
        // limit.
        const double dx = std::max(0.0, (capturedWidth - frame.size.width) * 0.5);
        const double dy = std::max(0.0, (capturedHeight - frame.size.height) * 0.5);
        if (dx > maximumInset || dy > maximumInset) {
            return frame;
        }
        return centred;
    }
    const double ix = (frame.size.width - capturedWidth) * 0.5;
    const double iy = (frame.size.height - capturedHeight) * 0.5;
    // A quarter point per side is taken as rounding, the same half point in total as above. One
    // axis beyond it is enough to resize.
    if (!(ix > 0.25) && !(iy > 0.25)) {
        return frame;
    }
    if (ix > maximumInset || iy > maximumInset) {
        return frame;
    }
    return centred;
}

} // namespace WindowCaptureSelectionRect

} // namespace tavrinox
