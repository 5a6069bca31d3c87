#pragma once

#include <QImage>
#include <QRect>

#include <map>
#include <vector>

namespace tavrinox {

// Square blocks over an image, each the average of the pixels it replaces. The grid is anchored
// at the image centre. Block colours are computed on demand, so a mosaic over a small area costs
// only that area, and mosaics sharing a block size share the work.
class PixelationGrid {
public:
    // The source must stay alive and unchanged while the grid is used.
    PixelationGrid(const QImage& source, double blockSize);

    bool isValid() const { return !colours_.empty(); }

    // Computes every block that touches the area (pixels counted from the top-left corner).
    // Calls on areas of different block rows may run at the same time.
    void prepare(const QRect& area);
    // Whether two source rows lie in the same row of blocks, and the first row of a row's block.
    bool sameBlockRow(int y0, int y1) const { return rowBlock_[std::size_t(y0)] == rowBlock_[std::size_t(y1)]; }
    int blockRowStart(int y) const { return blockFirstRow_[std::size_t(rowBlock_[std::size_t(y)])]; }
    // The pixelated pixel, as stored in the image's format; its block must have been prepared.
    quint32 pixel(int x, int y) const
    {
        return colours_[std::size_t(rowBlock_[std::size_t(y)]) * blockColumns_ + std::size_t(columnBlock_[std::size_t(x)])];
    }

private:
    QImage source_;
    std::vector<int> columnBlock_;
    std::vector<int> rowBlock_;
    std::vector<int> blockFirstColumn_;  // first pixel of each block, plus one past the end
    std::vector<int> blockFirstRow_;
    std::size_t blockColumns_ = 0;
    std::vector<quint32> colours_;
    // One byte per block (not packed bits), so that neighbouring blocks are set independently.
    std::vector<quint8> done_;
};

// The pixelated forms of one source, one grid per block side, kept from draw to draw so that each
// block is averaged once however often it is drawn.
class Pixelations {
public:
    // The source (in a format isAnnotationDrawable takes) must stay unchanged while it is pixelated.
    explicit Pixelations(QImage source) : source_(std::move(source)) {}

    const QImage& source() const { return source_; }
    // The grid of blocks of that side; null when none can be made.
    PixelationGrid* grid(double blockSide);

private:
    QImage source_;
    std::map<double, PixelationGrid> grids_;
};

// The whole image pixelated with square blocks of the given side (at least 1). A null image for
// a null input or an invalid side.
QImage pixelate(const QImage& image, double blockSize);

} // namespace tavrinox
