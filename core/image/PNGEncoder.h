#pragma once

// The one PNG writer: captures, the presentation card and the clipboard all go through it.
// A large image is cut into runs of rows that are filtered and compressed side by side (by the
// caller's runner) and joined into the one zlib stream PNG needs.

#include "core/concurrency/ParallelJobs.h"
#include "core/image/PNGEncoderError.h"
#include "core/image/PNGRowFilter.h"

#include <QByteArray>
#include <QImage>

namespace tavrinox {

// How zlib looks for repeats: `runLength` only for runs of one byte value (after the row filter,
// most of a screenshot), `standard` anywhere in its window.
enum class PNGDeflateStrategy { standard, runLength };

struct PNGEncodingOptions {
    int compressionLevel = 3;  // zlib's scale, 0...9
    PNGRowFilter filter = PNGRowFilter::up;
    qsizetype maximumIDATSize = qsizetype(1) << 20;  // compressed bytes per IDAT chunk, at least 1
    // Runs the runs of a large image side by side; empty: one after the other on the calling
    // thread. The bytes are the same either way.
    ParallelJobs jobs = {};
    PNGDeflateStrategy strategy = PNGDeflateStrategy::standard;
};

// PNG bytes of the image: 8-bit RGB when every pixel is opaque, otherwise 8-bit RGBA with
// premultiplied pixels un-premultiplied by Qt's own conversion, so the stored values are the ones
// Qt's writer stores. Formats other than the 8-bit RGBA and 32-bit ARGB families are converted to
// 8-bit RGBA first. An sRGB colour space is written as an sRGB chunk, any other valid one as its
// ICC profile, none as no colour chunk; the resolution goes into pHYs as Qt writes it. Image text
// is not written. Throws PNGEncoderError. Safe on any thread.
QByteArray encodePNG(const QImage& image, const PNGEncodingOptions& options = {});

} // namespace tavrinox
