#include "core/annotation/Pixelate.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <QColorSpace>

#include "core/image/Bitmap.h"

namespace tavrinox {

namespace {

// The block index of every pixel along one axis, counted from 0 at the first pixel.
std::vector<int> blockIndexes(int length, double blockSize)
{
    const double centre = length / 2.0;
    std::vector<int> index(static_cast<std::size_t>(length));
    const int first = int(std::floor((0.5 - centre) / blockSize));
    for (int i = 0; i < length; ++i) {
        index[std::size_t(i)] = int(std::floor((i + 0.5 - centre) / blockSize)) - first;
    }
    return index;
}

} // namespace

QImage pixelate(const QImage& image, double blockSize)
{
    const QImage source = asBitmap(image);
    if (source.isNull() || !(blockSize >= 1) || !std::isfinite(blockSize)) {
        return {};
    }
    const int w = source.width();
    const int h = source.height();
    QImage out = makeBitmap(w, h);
    if (out.isNull()) {
        return {};
    }
    out.setColorSpace(source.colorSpace());
    const std::vector<int> columns = blockIndexes(w, blockSize);
    const std::vector<int> rows = blockIndexes(h, blockSize);
    const std::size_t blockColumns = std::size_t(columns.back()) + 1;
    std::vector<quint64> sums(blockColumns * 4);
    std::vector<quint32> counts(blockColumns);

    int y0 = 0;
    while (y0 < h) {
        int y1 = y0;
        while (y1 < h && rows[std::size_t(y1)] == rows[std::size_t(y0)]) {
            ++y1;
        }
        std::fill(sums.begin(), sums.end(), 0);
        std::fill(counts.begin(), counts.end(), 0);
        for (int y = y0; y < y1; ++y) {
            const uchar* px = source.constScanLine(y);
            for (int x = 0; x < w; ++x, px += 4) {
                const std::size_t b = std::size_t(columns[std::size_t(x)]);
                quint64* s = &sums[b * 4];
                s[0] += px[0];
                s[1] += px[1];
                s[2] += px[2];
                s[3] += px[3];
                ++counts[b];
            }
        }
        std::vector<quint32> averages(blockColumns);
        for (std::size_t b = 0; b < blockColumns; ++b) {
            const quint64 n = counts[b];
            uchar rgba[4];
            for (int c = 0; c < 4; ++c) {
                rgba[c] = uchar(n ? (sums[b * 4 + std::size_t(c)] + n / 2) / n : 0);
            }
            std::memcpy(&averages[b], rgba, 4);
        }
        for (int y = y0; y < y1; ++y) {
            auto* px = reinterpret_cast<quint32*>(out.scanLine(y));
            for (int x = 0; x < w; ++x) {
                px[x] = averages[std::size_t(columns[std::size_t(x)])];
            }
        }
        y0 = y1;
    }
    return out;
}

} // namespace tavrinox
