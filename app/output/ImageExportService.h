#pragma once

// Encodes a rendered capture as JPEG, WebP or PDF bytes. PNG bytes come from the core's renderer.
// The encoders have no side effects and may run on any thread.

#include <QByteArray>
#include <QImage>

#include "app/output/ImageExportError.h"

namespace tavrinox {

class ImageExportService {
public:
    // Throws ImageExportError(cannotEncodeJPEG). Transparent parts are flattened onto white,
    // since JPEG has no alpha.
    QByteArray jpegData(const QImage& image, double quality) const;
    // Lossy libwebp encode; throws ImageExportError(cannotEncodeWebP), also for images larger
    // than WebP allows (16383 pixels per side).
    QByteArray webpData(const QImage& image, double quality) const;
    // One page the size of the image (one point per pixel) with the image embedded losslessly.
    // Throws ImageExportError(cannotEncodePDF).
    QByteArray pdfData(const QImage& image) const;

    // The JPEG compression factor for a quality setting (0.05 to 1).
    static double jpegCompressionFactor(double quality);
    // libwebp's quality (5 to 100) for a quality setting.
    static float webpQuality(double quality);
    // Turns premultiplied RGBA bytes into straight alpha in place.
    static void unpremultiplyRGBA(uchar* pixels, qsizetype pixelCount);

    static constexpr int kMaxWebPDimension = 16383;
};

} // namespace tavrinox
