#pragma once

// The one PNG writer: captures, the presentation card and the clipboard all go through it.
// Rows are filtered on one thread and compressed in one call to libdeflate.

#include "core/image/PNGEncoderError.h"
#include "core/image/PNGRowFilter.h"

#include <QByteArray>
#include <QImage>

namespace tavrinox {

struct PNGEncodingOptions {
    int compressionLevel = 4;  // libdeflate's scale, 0...12
    PNGRowFilter filter = PNGRowFilter::up;
    qsizetype maximumIDATSize = qsizetype(1) << 20;  // compressed bytes per IDAT chunk, at least 1
};

// PNG bytes of the image: 8-bit RGB when every pixel is opaque, otherwise 8-bit RGBA with
// premultiplied pixels un-premultiplied by Qt's own conversion, so the stored values are the ones
// Qt's writer stores. Formats other than the 8-bit RGBA and 32-bit ARGB families are converted to
// 8-bit RGBA first. An sRGB colour space is written as an sRGB chunk, any other valid one as its
// ICC profile, none as no colour chunk; the resolution goes into pHYs as Qt writes it. Image text
// is not written. Throws PNGEncoderError. Safe on any thread.
QByteArray encodePNG(const QImage& image, const PNGEncodingOptions& options = {});

} // namespace tavrinox
