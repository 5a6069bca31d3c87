/*
 * Builds one tall image from the whole first frame and the bottom rows of each later frame, laid
 * one below the other. A first pass over the frames checks the offsets and adds up the height, so
 * the canvas is allocated once at its final size and drawing can trust its row numbers. Pixels
 * then move as raw bytes, which is why frames are brought to the shared bitmap format and to sRGB
 * before any copying. Cutting a single strip out of one frame uses the same helpers.
 */
#include "core/scrolling/ScrollingStitcher.h"

#include "core/image/Bitmap.h"

#include <QColorSpace>

#include <algorithm>
#include <cstring>

namespace tavrinox {

QString ScrollingStitcherError::describe(Code code)
{
    switch (code) {
    case Code::invalidVerticalOffset:
        return "ScrollingStitcherError.invalidVerticalOffset";
    case Code::outputTooTall:
        return "ScrollingStitcherError.outputTooTall";
    case Code::noFrames:
        return "ScrollingStitcherError.noFrames";
    case Code::cannotCropFrame:
        return "ScrollingStitcherError.cannotCropFrame";
    case Code::cannotCreateContext:
        return "ScrollingStitcherError.cannotCreateContext";
    case Code::cannotCreateImage:
        return "ScrollingStitcherError.cannotCreateImage";
    }
    return "ScrollingStitcherError";
}

namespace {
// Copies `rows` rows starting at `sourceRow` of a bitmap into the canvas at `targetRow`, column 0,
// and clears the rest of those canvas rows: the canvas is not cleared beforehand, so every byte
// is written exactly once.
void copyRows(const QImage& bitmap, int sourceRow, int rows, QImage& canvas, int targetRow)
{
    // Both images must hold 4 bytes per pixel, and the bitmap must not be wider than the canvas,
    // or the unsigned difference below would wrap around. An 800 pixel row on a 1000 pixel canvas
    // copies 3200 bytes and clears 800.
    const std::size_t bytes = std::size_t(bitmap.width()) * 4;
    const std::size_t rowBytes = std::size_t(canvas.width()) * 4;
    for (int i = 0; i < rows; ++i) {
        uchar* target = canvas.scanLine(targetRow + i);
        std::memcpy(target, bitmap.constScanLine(sourceRow + i), bytes);
        std::memset(target + bytes, 0, rowBytes - bytes);
    }
}

// The frame's pixels as sRGB bitmap values: rows are copied byte for byte into an sRGB canvas,
// so a frame tagged with another colour space is converted first.
QImage sRGBBitmap(const QImage& image)
{
    QImage bitmap = asBitmap(image);
    // An image without a valid colour space also differs from sRGB, but Qt's conversion does
    // nothing for it, so its values stay as they are.
    if (!bitmap.isNull() && bitmap.colorSpace() != QColorSpace(QColorSpace::SRgb)) {
        bitmap.convertToColorSpace(QColorSpace::SRgb);
    }
    return bitmap;
}

// An sRGB bitmap whose pixels are left for the caller to write.
QImage uninitialisedBitmap(int width, int height)
{
    // The product is taken in 64 bits so it cannot overflow an int. The limit is 268,435,456
    // pixels, 1 GiB at 4 bytes each; callers see a null image beyond it.
    if (width <= 0 || height <= 0 || qint64(width) * height > (qint64(1) << 28)) {
        return {};
    }
    QImage image(width, height, kBitmapFormat);
    if (!image.isNull()) {
        image.setColorSpace(QColorSpace::SRgb);
    }
    return image;
}
} // namespace

QImage ScrollingStitcher::stitch(const QList<ScrollingStitchFrame>& frames, int maximumOutputHeight,
                                 const CancellationCheck& isCancelled) const
{
    if (frames.isEmpty()) {
        throw ScrollingStitcherError(ScrollingStitcherError::Code::noFrames);
    }
    const ScrollingStitchFrame& first = frames.front();
    if (first.verticalOffsetFromPrevious != 0) {
        throw ScrollingStitcherError::invalidVerticalOffset(first.verticalOffsetFromPrevious);
    }
    int width = 0;
    // The canvas is as wide as the widest frame; narrower ones sit at the left edge.
    for (const ScrollingStitchFrame& frame : frames) {
        width = std::max(width, frame.image.width());
    }
    qint64 height = first.image.height();
    for (qsizetype i = 1; i < frames.size(); ++i) {
        const int offset = frames[i].verticalOffsetFromPrevious;
        // The strip is cut from the frame's own bottom rows, so it needs at least one row and no
        // more than the frame has.
        if (offset < 1 || offset > frames[i].image.height()) {
            throw ScrollingStitcherError::invalidVerticalOffset(offset);
        }
        height += offset;
        // Checked at every step, so the sum stops growing as soon as it passes the maximum. A 600
        // row first frame with offsets 200 and 150 gives 950.
        if (height > maximumOutputHeight) {
            throw ScrollingStitcherError::outputTooTall(maximumOutputHeight);
        }
    }
    // Covers a lone frame, for which the loop above never runs.
    if (maximumOutputHeight < height) {
        throw ScrollingStitcherError::outputTooTall(maximumOutputHeight);
    }
    throwIfCancelled(isCancelled);
    // This path skips the conversion, so the result keeps the frame's own format and colour space.
    if (frames.size() == 1) {
        return first.image;
    }

    QImage canvas = uninitialisedBitmap(width, int(height));
    if (canvas.isNull()) {
        throw ScrollingStitcherError(ScrollingStitcherError::Code::cannotCreateContext);
    }
    const QImage top = sRGBBitmap(first.image);
    // A first frame without rows is tolerated: it adds nothing, and the next strip starts at row
    // 0.
    if (top.isNull() && first.image.height() > 0) {
        throw ScrollingStitcherError(ScrollingStitcherError::Code::cannotCropFrame);
    }
    copyRows(top, 0, top.height(), canvas, 0);
    int row = top.height();
    for (qsizetype i = 1; i < frames.size(); ++i) {
        throwIfCancelled(isCancelled);
        const QImage bitmap = sRGBBitmap(frames[i].image);
        if (bitmap.isNull()) {
            throw ScrollingStitcherError(ScrollingStitcherError::Code::cannotCropFrame);
        }
        const int offset = frames[i].verticalOffsetFromPrevious;
        // With 600 row frames and an offset of 200, source rows 400 to 599 land at canvas rows 600
        // to 799, and the next strip starts at 800.
        copyRows(bitmap, bitmap.height() - offset, offset, canvas, row);
        row += offset;
    }
    return canvas;
}

QImage ScrollingStitcher::copyNewContent(const QImage& frame, int height, const CancellationCheck& isCancelled)
{
    if (height < 1 || height > frame.height()) {
        throw ScrollingStitcherError::invalidVerticalOffset(height);
    }
    throwIfCancelled(isCancelled);
    const QImage bitmap = sRGBBitmap(frame);
    QImage result = uninitialisedBitmap(frame.width(), height);
    // Either failure is reported with the same code here, whereas stitch tells a failed frame from
    // a failed canvas.
    if (bitmap.isNull() || result.isNull()) {
        throw ScrollingStitcherError(ScrollingStitcherError::Code::cannotCreateContext);
    }
    copyRows(bitmap, bitmap.height() - height, height, result, 0);
    return result;
}

} // namespace tavrinox
