#pragma once

// Bitmaps for the core's image operations: 8 bits per component, RGBA with premultiplied alpha,
// sRGB. Operations draw into a new bitmap and never change the image they are given.

#include <QImage>

class QPainter;

namespace tavrinox {

constexpr QImage::Format kBitmapFormat = QImage::Format_RGBA8888_Premultiplied;

// A new transparent bitmap, or a null image when the size is not positive or too large.
QImage makeBitmap(int width, int height);

// The image in kBitmapFormat with an sRGB colour space; shares the data when already so.
QImage asBitmap(const QImage& image);

// Makes the painter draw with the origin at the bottom-left corner and y growing upwards,
// for a canvas of the given height in pixels.
void useBottomLeftOrigin(QPainter& painter, int canvasHeight);

} // namespace tavrinox
