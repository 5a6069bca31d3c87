#pragma once

// Encodes a rendered capture as JPEG, WebP or PDF bytes. PNG bytes come from encodePNG
// (core/image/PNGEncoder.h).
// The encoders have no side effects and may run on any thread.

#include <QByteArray>
#include <QImage>

#include "app/output/ImageExportError.h"
#include "core/output/TemporaryPreviewFileStore.h"
#include "core/style/TransparentImageRenderer.h"

#include <qcoro/qcorotask.h>

namespace tavrinox {

class ImageExportService {
public:
    // Previews live in the private per-user preview folder for two hours.
    static constexpr double kPreviewExpirationInterval = 7200;

    explicit ImageExportService(TemporaryPreviewFileStore temporaryPreviewStore = TemporaryPreviewFileStore(
                                    TemporaryPreviewFileStore::defaultRootDirectory(), kPreviewExpirationInterval))
        : temporaryPreviewStore(std::move(temporaryPreviewStore))
    {
    }

    TransparentImageRenderer renderer;
    TemporaryPreviewFileStore temporaryPreviewStore;

    // Throws ImageExportError(cannotEncodeJPEG). Transparent parts are flattened onto white,
    // since JPEG has no alpha.
    QByteArray jpegData(const QImage& image, double quality) const;
    // Lossy libwebp encode; throws ImageExportError(cannotEncodeWebP), also for images larger
    // than WebP allows (16383 pixels per side).
    QByteArray webpData(const QImage& image, double quality) const;
    // One page the size of the image (one point per pixel) with the image embedded losslessly.
    // Throws ImageExportError(cannotEncodePDF).
    QByteArray pdfData(const QImage& image) const;

    // Deletes expired previews on a worker thread. Never fails: the result only says whether
    // pruning succeeded.
    QCoro::Task<bool> pruneExpiredPreviews() const;

    // The JPEG compression factor for a quality setting (0.05 to 1).
    static double jpegCompressionFactor(double quality);
    // libwebp's quality (5 to 100) for a quality setting.
    static float webpQuality(double quality);
    // Turns premultiplied RGBA bytes into straight alpha in place.
    static void unpremultiplyRGBA(uchar* pixels, qsizetype pixelCount);

    static constexpr int kMaxWebPDimension = 16383;
};

} // namespace tavrinox
