/*
 * Rasterises the top-left corner of a rounded rectangle into a tile of coverage bytes, which the
 * header's lookups mirror to the other corners. All work happens in the constructor; without a
 * tile, every pixel counts as covered.
 */
#include "core/style/CornerMask.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace tavrinox {

namespace {
constexpr int kSupersampling = 4;
}

CornerMask::CornerMask(int width, int height, double radius)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), radius_(0)
{
    // Written as a negated comparison so that a not-a-number radius also ends here.
    if (width_ == 0 || height_ == 0 || !(radius > 0)) {
        return;
    }
    // For a 10 × 6 image and radius 8 this gives min(8, 3) = 3 and a 3 × 3 tile; a fractional
    // radius is rounded up so the tile holds the whole curve.
    radius_ = std::min(radius, std::min(width_, height_) * 0.5);
    const int side = int(std::ceil(radius_));
    tileWidth_ = std::min(side, width_);
    tileHeight_ = std::min(side, height_);

    QImage big(tileWidth_ * kSupersampling, tileHeight_ * kSupersampling, QImage::Format_Alpha8);
    if (big.isNull()) {
        tileWidth_ = tileHeight_ = 0;  // out of memory: square corners rather than nothing
        return;
    }
    big.fill(0);
    {
        QPainter painter(&big);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.scale(kSupersampling, kSupersampling);
        QPainterPath path;
        // The full rectangle is drawn, but the image clips it to the corner.
        path.addRoundedRect(QRectF(0, 0, width_, height_), radius_, radius_);
        painter.fillPath(path, Qt::white);
    }

    tile_.assign(std::size_t(tileWidth_) * std::size_t(tileHeight_), 0);
    constexpr int samples = kSupersampling * kSupersampling;
    for (int ty = 0; ty < tileHeight_; ++ty) {
        for (int tx = 0; tx < tileWidth_; ++tx) {
            int sum = 0;
            for (int sy = 0; sy < kSupersampling; ++sy) {
                const uchar* row = big.constScanLine(ty * kSupersampling + sy) + tx * kSupersampling;
                for (int sx = 0; sx < kSupersampling; ++sx) {
                    sum += row[sx];
                }
            }
            // Adding half the sample count rounds to nearest: eight full samples of 16 give (2040
            // + 8) / 16 = 128.
            tile_[std::size_t(ty) * std::size_t(tileWidth_) + std::size_t(tx)] =
                quint8((sum + samples / 2) / samples);
        }
    }
}

} // namespace tavrinox
