/*
 * Averages an image over square blocks and hands the averages back pixel by pixel. The constructor
 * maps each row and column to a block, prepare fills in the averages of the blocks an area
 * touches, and pixel then only looks them up, so it must follow prepare. Pixelations keeps one
 * such grid per block side for repeated use, while pixelate runs the sequence once over a whole
 * image.
 */
#include "core/annotation/Pixelate.h"

#include <QColorSpace>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/image/Bitmap.h"

namespace tavrinox {

namespace {

// The block index of every pixel along one axis, counted from 0 at the first pixel, and the
// first pixel of every block.
void blockIndexes(int length, double blockSize, std::vector<int>& index, std::vector<int>& firsts)
{
    // Blocks are laid out from the centre, so both ends can hold partial ones. Length 10 with side
    // 4 gives blocks starting at 0, 1, 5 and 9, that is widths 1, 4, 4 and 1.
    const double centre = length / 2.0;
    index.resize(std::size_t(length));
    const int first = int(std::floor((0.5 - centre) / blockSize));
    for (int i = 0; i < length; ++i) {
        const int b = int(std::floor((i + 0.5 - centre) / blockSize)) - first;
        // With a side of at least 1 the index grows by 0 or 1 per pixel, so the entry added here
        // is always the one for block b.
        if (i == 0 || b != index[std::size_t(i - 1)]) {
            firsts.push_back(i);
        }
        index[std::size_t(i)] = b;
    }
    // The end marker lets the last block find its end the same way as the others.
    firsts.push_back(length);
}

} // namespace

// Only pixels are read, channel by channel: a source in a drawable format is shared, never
// copied, and its pixels come back in its own format.
PixelationGrid::PixelationGrid(const QImage& source, double blockSize)
    : source_(isAnnotationDrawable(source.format()) ? source : source.convertToFormat(kBitmapFormat))
{
    // The negated test also catches a NaN side. Returning here leaves colours_ empty, which is
    // what isValid reports.
    if (source_.isNull() || !(blockSize >= 1) || !std::isfinite(blockSize)) {
        return;
    }
    blockIndexes(source_.width(), blockSize, columnBlock_, blockFirstColumn_);
    blockIndexes(source_.height(), blockSize, rowBlock_, blockFirstRow_);
    blockColumns_ = blockFirstColumn_.size() - 1;
    const std::size_t blocks = blockColumns_ * (blockFirstRow_.size() - 1);
    colours_.assign(blocks, 0);
    // A separate flag is needed because 0 is also a legitimate colour, that of a fully transparent
    // pixel.
    done_.assign(blocks, 0);
}

void PixelationGrid::prepare(const QRect& wanted)
{
    const QRect area = wanted.intersected(source_.rect());
    if (!isValid() || area.isEmpty()) {
        return;
    }
    const int bx0 = columnBlock_[std::size_t(area.left())];
    const int bx1 = columnBlock_[std::size_t(area.right())];
    const int by0 = rowBlock_[std::size_t(area.top())];
    const int by1 = rowBlock_[std::size_t(area.bottom())];
    std::vector<quint64> sums;
    for (int by = by0; by <= by1; ++by) {
        // The block's full extent is summed even where it reaches outside the area, so its colour
        // does not depend on which area asked first.
        const int y0 = blockFirstRow_[std::size_t(by)];
        const int y1 = blockFirstRow_[std::size_t(by) + 1];
        for (int bx = bx0; bx <= bx1; ++bx) {
            const std::size_t block = std::size_t(by) * blockColumns_ + std::size_t(bx);
            if (done_[block]) {
                continue;
            }
            const int x0 = blockFirstColumn_[std::size_t(bx)];
            const int x1 = blockFirstColumn_[std::size_t(bx) + 1];
            quint64 sum[4] = {0, 0, 0, 0};
            for (int y = y0; y < y1; ++y) {
                const uchar* px = source_.constScanLine(y) + std::size_t(x0) * 4;
                for (int x = x0; x < x1; ++x, px += 4) {
                    sum[0] += px[0];
                    sum[1] += px[1];
                    sum[2] += px[2];
                    sum[3] += px[3];
                }
            }
            const quint64 n = quint64(y1 - y0) * quint64(x1 - x0);
            uchar rgba[4];
            for (int c = 0; c < 4; ++c) {
                // Adding n / 2 rounds to nearest instead of down: a sum of 5 over 2 pixels gives
                // 3.
                rgba[c] = uchar((sum[c] + n / 2) / n);
            }
            // Copying bytes keeps the channel order of the source, whatever it is, so the value
            // can be written out as a pixel directly.
            std::memcpy(&colours_[block], rgba, 4);
            done_[block] = 1;
        }
    }
}

PixelationGrid* Pixelations::grid(double blockSide)
{
    auto it = grids_.find(blockSide);
    if (it == grids_.end()) {
        it = grids_.try_emplace(blockSide, source_, blockSide).first;
    }
    // An invalid grid stays in the map, so asking again does not rebuild it. Map entries do not
    // move, so pointers handed out earlier survive the adding of other sides.
    return it->second.isValid() ? &it->second : nullptr;
}

QImage pixelate(const QImage& image, double blockSize)
{
    PixelationGrid grid(image, blockSize);
    if (!grid.isValid()) {
        return {};
    }
    QImage out = makeBitmap(image.width(), image.height());
    if (out.isNull()) {
        return {};
    }
    grid.prepare(out.rect());
    for (int y = 0; y < out.height(); ++y) {
        auto* px = reinterpret_cast<quint32*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            px[x] = grid.pixel(x, y);
        }
    }
    return out;
}

} // namespace tavrinox
