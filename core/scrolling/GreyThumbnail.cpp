/*
 * Shrinks an image to a small grey map by averaging the luminance of the source pixels that fall
 * into each cell. Columns are assigned to cells once up front, then a single pass over the rows
 * adds weighted sums per cell and writes a thumbnail row whenever the row cell changes. Because
 * rows arrive in order, one row of sums is enough, and flush must clear it before the next cell
 * begins.
 */
#include "core/scrolling/GreyThumbnail.h"

#include "core/image/Bitmap.h"

namespace tavrinox {

namespace {
// Byte positions of the colours within a four-byte pixel.
struct ChannelOffsets {
    int red;
    int green;
    int blue;
};

// Formats read in place; anything else is converted first.
bool directOffsets(QImage::Format format, ChannelOffsets& offsets)
{
    switch (format) {
    case QImage::Format_RGBA8888_Premultiplied:
    case QImage::Format_RGBX8888:
        offsets = {0, 1, 2};
        return true;
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGB32:
        // 0xAARRGGBB words.
        if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
            offsets = {2, 1, 0};
        } else {
            offsets = {1, 2, 3};
        }
        return true;
    default:
        return false;
    }
}
} // namespace

std::vector<std::uint8_t> greyThumbnail(const QImage& source, int width, int height)
{
    if (source.isNull() || width <= 0 || height <= 0) {
        return {};
    }
    ChannelOffsets offsets{};
    QImage image = source;
    if (!directOffsets(image.format(), offsets)) {
        image = image.convertToFormat(kBitmapFormat);
        offsets = {0, 1, 2};
    }
    const int srcWidth = image.width();
    const int srcHeight = image.height();

    // Each source column and row falls into exactly one thumbnail cell.
    std::vector<int> cellOfColumn(srcWidth);
    std::vector<std::uint32_t> columnsPerCell(width, 0);
    for (int x = 0; x < srcWidth; ++x) {
        // The 64-bit product keeps large sizes from overflowing. Ten columns into four cells are
        // split 3, 2, 3, 2.
        const int cell = int(qint64(x) * width / srcWidth);
        cellOfColumn[x] = cell;
        ++columnsPerCell[cell];
    }

    std::vector<std::uint8_t> result(std::size_t(width) * height, 0);
    std::vector<std::uint64_t> sums(width, 0);
    int rowsInCell = 0;
    int currentCell = 0;
    const auto flush = [&](int cell) {
        std::uint8_t* out = result.data() + std::size_t(cell) * width;
        for (int i = 0; i < width; ++i) {
            // Zero when the thumbnail is wider than the source and no column fell into this cell,
            // which then stays black. Otherwise half the divisor is added to round to nearest.
            const std::uint64_t count = std::uint64_t(columnsPerCell[i]) * std::uint64_t(rowsInCell);
            // Luminance sums carry 8 fractional bits.
            out[i] = count ? std::uint8_t((sums[i] + (count << 7)) / (count << 8)) : 0;
            sums[i] = 0;
        }
        rowsInCell = 0;
    };

    for (int y = 0; y < srcHeight; ++y) {
        const int cell = int(qint64(y) * height / srcHeight);
        // When enlarging, cell numbers jump; the skipped rows keep their initial 0.
        if (cell != currentCell) {
            if (rowsInCell > 0) {
                flush(currentCell);
            }
            currentCell = cell;
        }
        const std::uint8_t* line = image.constScanLine(y);
        const int* cells = cellOfColumn.data();
        std::uint64_t* rowSums = sums.data();
        // Columns of one cell are contiguous: accumulate a run locally before storing it.
        std::uint64_t run = 0;
        int runCell = cells[0];
        for (int x = 0; x < srcWidth; ++x) {
            const std::uint8_t* p = line + 4 * x;
            // The weights add up to 256, so white gives 65280, which flush turns back into 255.
            const std::uint32_t luma = 77u * p[offsets.red] + 150u * p[offsets.green] + 29u * p[offsets.blue];
            if (cells[x] != runCell) {
                rowSums[runCell] += run;
                run = 0;
                runCell = cells[x];
            }
            run += luma;
        }
        // The loop stores a run only when the cell changes, so the last one is added here.
        rowSums[runCell] += run;
        ++rowsInCell;
    }
    // The last cell has no following row to trigger its flush.
    if (rowsInCell > 0) {
        flush(currentCell);
    }
    return result;
}

} // namespace tavrinox
