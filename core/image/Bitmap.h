#pragma once

// Bitmaps for the core's image operations: 8 bits per component, RGBA with premultiplied alpha,
// sRGB. Operations draw into a new bitmap and never change the image they are given.

#include <QImage>

class QPainter;

namespace tavrinox {

constexpr QImage::Format kBitmapFormat = QImage::Format_RGBA8888_Premultiplied;

// Whether annotations may be drawn into images of this format in place: the bitmap format, or
// the premultiplied ARGB a window's backing store holds, which it then shows without converting.
// Both keep 8 bits per channel and alpha in the last byte on this platform.
constexpr bool isAnnotationDrawable(QImage::Format format)
{
    return format == kBitmapFormat || format == QImage::Format_ARGB32_Premultiplied;
}
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "ARGB32 keeps its alpha in the last byte");

// A new transparent bitmap, or a null image when the size is not positive or too large.
QImage makeBitmap(int width, int height);

// The image in kBitmapFormat with an sRGB colour space; shares the data when already so.
QImage asBitmap(const QImage& image);

// The pixels of `part` of an image of 32 bits per pixel, read-only and shared with it rather
// than copied (and without its colour space); the whole stays alive as long as the part does.
// A null image when `part` is not inside the image.
QImage bitmapPart(const QImage& bitmap, const QRect& part);

// Makes the painter draw with the origin at the bottom-left corner and y growing upwards,
// for a canvas of the given height in pixels.
void useBottomLeftOrigin(QPainter& painter, int canvasHeight);

} // namespace tavrinox
