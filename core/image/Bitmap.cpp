/*
 * Creates, converts and shares pixel buffers for drawing. Failures come back as null images, so
 * callers must test isNull().
 */
#include "core/image/Bitmap.h"

#include <QColorSpace>
#include <QPainter>

namespace tavrinox {

namespace {
// Guards allocation size: 2^28 pixels (1 GiB of RGBA) is far above any real capture.
constexpr qint64 kMaxPixels = qint64(1) << 28;
}

QImage makeBitmap(int width, int height)
{
    // Widened before multiplying, because 65536 by 65536 would overflow an int.
    if (width <= 0 || height <= 0 || qint64(width) * qint64(height) > kMaxPixels) {
        return {};
    }
    QImage image(width, height, kBitmapFormat);
    if (image.isNull()) {
        return {};
    }
    image.setColorSpace(QColorSpace::SRgb);
    // QImage leaves new pixels uninitialised.
    image.fill(Qt::transparent);
    return image;
}

QImage asBitmap(const QImage& image)
{
    if (image.isNull()) {
        return {};
    }
    QImage result = image.format() == kBitmapFormat ? image : image.convertToFormat(kBitmapFormat);
    // This only tags the image; pixel values stay unchanged.
    if (!result.colorSpace().isValid()) {
        result.setColorSpace(QColorSpace::SRgb);
    }
    return result;
}

QImage bitmapPart(const QImage& bitmap, const QRect& part)
{
    if (bitmap.isNull() || bitmap.depth() != 32 || part.isEmpty() || !bitmap.rect().contains(part)) {
        return {};
    }
    // This heap copy shares the pixels and holds a reference to them until the part's cleanup
    // function deletes it.
    auto* whole = new QImage(bitmap);
    const uchar* first = whole->constBits() + part.top() * whole->bytesPerLine() + std::ptrdiff_t(part.left()) * 4;
    QImage shared(first, part.width(), part.height(), whole->bytesPerLine(), whole->format(),
                  [](void* owner) { delete static_cast<QImage*>(owner); }, whole);
    return shared;
}

void useBottomLeftOrigin(QPainter& painter, int canvasHeight)
{
    // The translation must come first: on a canvas 100 high, y 10 then lands at 90.
    painter.translate(0, canvasHeight);
    painter.scale(1, -1);
}

} // namespace tavrinox
