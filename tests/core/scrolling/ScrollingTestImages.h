#pragma once

#include "core/image/Bitmap.h"

#include <QImage>

#include <cstdint>

namespace tavrinox::test {

// Deterministic page-like content: blocks of varied colour, distinct from row to row.
inline QImage scrollingContent(int width, int height, std::uint32_t seed = 1)
{
    QImage image = makeBitmap(width, height);
    for (int y = 0; y < height; ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            std::uint32_t h = std::uint32_t(x / 16) * 73856093u ^ std::uint32_t(y / 10) * 19349663u ^ seed * 83492791u;
            h ^= h >> 13;
            h *= 0x5bd1e995u;
            h ^= h >> 15;
            line[4 * x + 0] = uchar(h);
            line[4 * x + 1] = uchar(h >> 8);
            line[4 * x + 2] = uchar(h >> 16);
            line[4 * x + 3] = 255;
        }
    }
    return image;
}

// The rows [top, top + height) of a content image.
inline QImage scrolledFrame(const QImage& content, int top, int height)
{
    return content.copy(0, top, content.width(), height);
}

} // namespace tavrinox::test
