#pragma once

#include <QImage>

#include <cstdint>
#include <vector>

namespace tavrinox {

// Area-averaged luminance of an image scaled to width x height, rows packed, first row on top.
// Colour is taken premultiplied, i.e. composited over black. Empty when the image is null or the
// size is not positive.
std::vector<std::uint8_t> greyThumbnail(const QImage& image, int width, int height);

} // namespace tavrinox
