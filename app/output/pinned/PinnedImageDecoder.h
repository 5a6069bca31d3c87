#pragma once

// Reading an image file the user chose for a pinned panel. The file's size and the image's
// declared size are checked before anything is decoded, and the decoder runs under an
// allocation limit, so a small file that declares a gigantic image is refused, not expanded.

#include "app/output/pinned/PinnedImageFileError.h"

#include <QCoro/QCoroTask>
#include <QImage>
#include <QString>

#include <cstdint>
#include <stop_token>

namespace tavrinox {

struct PinnedImageDecodePolicy {
    std::int64_t maximumFileBytes = 0;
    // Longest side of the decoded image; larger images are scaled down while decoding.
    int maximumPixelDimension = 0;
    // Largest full-size bitmap (4 bytes a pixel) the decoder may allocate before scaling down.
    int maximumDecodeMegabytes = 512;

    // What both file flows use: 128 MiB files, 4096-pixel images.
    static PinnedImageDecodePolicy standard() { return PinnedImageDecodePolicy{134217728, 4096, 512}; }
};

// Blocking; call off the GUI thread. Throws PinnedImageFileError, or TaskCancelledError when a stop
// is requested (the image is dropped). The image is upright (orientation tags applied).
QImage decodePinnedImage(const QString& path, const PinnedImageDecodePolicy& policy, std::stop_token stop = {});

// The same on the thread pool; the awaiting coroutine resumes on its own thread.
QCoro::Task<QImage> loadPinnedImage(QString path, PinnedImageDecodePolicy policy);

} // namespace tavrinox
