#pragma once

#include <QtGlobal>

#include <vector>

namespace tavrinox {

// Coverage of a w × h image by the rounded rectangle (0, 0, w, h) with a corner radius, sampled
// at four times the size and averaged down so the corners are antialiased. Only one corner tile
// is rasterised; the shape is symmetric, so the other three are its mirror images and every
// pixel outside the tiles is fully covered.
class CornerMask {
public:
    // The radius is limited to half the shorter side; a radius of 0 or less covers everything.
    CornerMask(int width, int height, double radius);

    int width() const { return width_; }
    int height() const { return height_; }
    double radius() const { return radius_; }

    // Pixels count from the top-left corner.
    quint8 soft(int x, int y) const
    {
        const int tx = x < tileWidth_ ? x : (x >= width_ - tileWidth_ ? width_ - 1 - x : -1);
        const int ty = y < tileHeight_ ? y : (y >= height_ - tileHeight_ ? height_ - 1 - y : -1);
        if (tx < 0 || ty < 0) {
            return 255;
        }
        return tile_[std::size_t(ty) * std::size_t(tileWidth_) + std::size_t(tx)];
    }
    // Rows outside the corner tiles are fully covered.
    bool isCornerRow(int y) const { return y < tileHeight_ || y >= height_ - tileHeight_; }
    // Every pixel the rounded rectangle touches at all.
    bool hard(int x, int y) const { return soft(x, y) > 0; }

private:
    int width_;
    int height_;
    double radius_;
    int tileWidth_ = 0;
    int tileHeight_ = 0;
    std::vector<quint8> tile_;
};

} // namespace tavrinox
