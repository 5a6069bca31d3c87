#pragma once

// Reads back the page image of a PDF written by the capture exporter (one image XObject, 8-bit
// RGB, Flate-compressed rows with the PNG "up" predictor, an optional 8-bit grey soft mask).
// It is not a PDF reader: any other structure gives no image.

#include <QByteArray>
#include <QImage>

#include <optional>

namespace tavrinox {

bool looksLikePdf(const QByteArray& head);
// None for anything the exporter does not write, or beyond 16384 pixels a side.
std::optional<QImage> readCapturePdfImage(const QByteArray& pdf);

} // namespace tavrinox
