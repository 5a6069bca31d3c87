#include "core/image/PNGEncoder.h"

#include "core/memory/MappedBuffer.h"

#include <QColorSpace>
#include <QtEndian>

#include <libdeflate.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace tavrinox {

namespace {

using Byte = std::uint8_t;
using Compressor = std::unique_ptr<libdeflate_compressor, decltype(&libdeflate_free_compressor)>;

constexpr int kConversionStripRows = 32;  // rows un-premultiplied per call into Qt

// Byte offsets of the channels within a 4-byte pixel.
struct ChannelOffsets {
    int r;
    int g;
    int b;
    int a;
    bool operator==(const ChannelOffsets&) const = default;
};

constexpr ChannelOffsets kRGBAOrder{0, 1, 2, 3};
// QImage's 32-bit ARGB formats are native-endian words.
constexpr ChannelOffsets kARGB32Order =
    Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? ChannelOffsets{2, 1, 0, 3} : ChannelOffsets{1, 2, 3, 0};

// The image in a format whose rows can be read directly: 4 bytes per pixel.
struct Source {
    QImage image;
    ChannelOffsets offsets;
    bool hasAlpha;
    bool premultiplied;
};

Source readableSource(const QImage& image)
{
    switch (image.format()) {
    case QImage::Format_RGBA8888_Premultiplied:
        return {image, kRGBAOrder, true, true};
    case QImage::Format_RGBA8888:
        return {image, kRGBAOrder, true, false};
    case QImage::Format_RGBX8888:
        return {image, kRGBAOrder, false, false};
    case QImage::Format_ARGB32_Premultiplied:
        return {image, kARGB32Order, true, true};
    case QImage::Format_ARGB32:
        return {image, kARGB32Order, true, false};
    case QImage::Format_RGB32:
        return {image, kARGB32Order, false, false};
    default:
        break;
    }
    if (!image.hasAlphaChannel()) {
        return {image.convertToFormat(QImage::Format_RGBX8888), kRGBAOrder, false, false};
    }
    const bool premultiplied = image.pixelFormat().premultiplied() == QPixelFormat::Premultiplied;
    return {image.convertToFormat(premultiplied ? QImage::Format_RGBA8888_Premultiplied : QImage::Format_RGBA8888),
            kRGBAOrder, true, premultiplied};
}

std::unique_ptr<Byte[]> allocate(std::size_t size)
{
    std::unique_ptr<Byte[]> buffer(new (std::nothrow) Byte[size]);
    if (!buffer) {
        throw PNGEncoderError(PNGEncoderError::Code::imageTooLarge);
    }
    return buffer;
}

bool isOpaque(const Source& source)
{
    if (!source.hasAlpha) {
        return true;
    }
    // Whole pixels as native words: AND them all and look at the alpha byte once per row.
    quint32 alphaMask = 0;
    reinterpret_cast<Byte*>(&alphaMask)[source.offsets.a] = 0xff;
    const int width = source.image.width();
    for (int y = 0; y < source.image.height(); ++y) {
        const Byte* row = source.image.constScanLine(y);
        quint32 all = 0xffffffff;
        for (int x = 0; x < width; ++x) {
            quint32 pixel;
            std::memcpy(&pixel, row + 4 * x, 4);
            all &= pixel;
        }
        if ((all & alphaMask) != alphaMask) {
            return false;
        }
    }
    return true;
}

template <int R, int G, int B>
void packRGB(const Byte* in, int width, Byte* out)
{
    for (int x = 0; x < width; ++x, in += 4, out += 3) {
        out[0] = in[R];
        out[1] = in[G];
        out[2] = in[B];
    }
}

template <int R, int G, int B, int A>
void packRGBA(const Byte* in, int width, Byte* out)
{
    for (int x = 0; x < width; ++x, in += 4, out += 4) {
        out[0] = in[R];
        out[1] = in[G];
        out[2] = in[B];
        out[3] = in[A];
    }
}

// Hands out each row in PNG byte order: RGB for an opaque image, straight RGBA otherwise. The row
// handed out before stays valid, so it can serve as the row above.
class RowReader {
public:
    RowReader(const Source& source, bool opaque)
        : source_(source), opaque_(opaque), width_(source.image.width()),
          rowBytes_(std::size_t(width_) * (opaque ? 3 : 4)), buffers_{allocate(rowBytes_), allocate(rowBytes_)}
    {
    }

    const Byte* row(int y)
    {
        const Byte* in = source_.image.constScanLine(y);
        const bool rgbaOrder = source_.offsets == kRGBAOrder;
        if (!opaque_ && source_.premultiplied) {
            return unpremultipliedRow(y);
        }
        if (!opaque_ && rgbaOrder) {
            return in;
        }
        Byte* out = buffers_[y & 1].get();
        if (opaque_ && rgbaOrder) {
            packRGB<kRGBAOrder.r, kRGBAOrder.g, kRGBAOrder.b>(in, width_, out);
        } else if (opaque_) {
            packRGB<kARGB32Order.r, kARGB32Order.g, kARGB32Order.b>(in, width_, out);
        } else {
            packRGBA<kARGB32Order.r, kARGB32Order.g, kARGB32Order.b, kARGB32Order.a>(in, width_, out);
        }
        return out;
    }

private:
    // Qt's conversion, in strips of rows, so that the values match Qt's writer exactly.
    const Byte* unpremultipliedRow(int y)
    {
        if (strip_.isNull() || y >= stripStart_ + strip_.height()) {
            const QImage& image = source_.image;
            previousStrip_ = strip_;  // keeps the row above alive
            stripStart_ = y;
            const int rows = std::min(kConversionStripRows, image.height() - y);
            const QImage view(image.constScanLine(y), width_, rows, image.bytesPerLine(), image.format());
            strip_ = view.convertToFormat(QImage::Format_RGBA8888);
            if (strip_.isNull()) {
                throw PNGEncoderError(PNGEncoderError::Code::imageTooLarge);
            }
        }
        return strip_.constScanLine(y - stripStart_);
    }

    const Source& source_;
    bool opaque_;
    int width_;
    std::size_t rowBytes_;
    std::unique_ptr<Byte[]> buffers_[2];
    QImage strip_;
    QImage previousStrip_;
    int stripStart_ = 0;
};

// A whole-image buffer: in a mapping of its own, so a save neither faults it in 4 KiB at a time
// nor leaves it with the allocator.
MappedBuffer allocateLarge(std::size_t size)
{
    MappedBuffer buffer(size);
    if (buffer.isNull()) {
        throw PNGEncoderError(PNGEncoderError::Code::imageTooLarge);
    }
    return buffer;
}

// The image's rows, each preceded by its filter type byte: the data the zlib stream carries.
struct FilteredRows {
    MappedBuffer bytes;
    std::size_t size;
};

FilteredRows filteredRows(const Source& source, bool opaque, PNGRowFilter filter)
{
    const std::size_t width = std::size_t(source.image.width());
    const std::size_t height = std::size_t(source.image.height());
    const std::size_t channels = opaque ? 3 : 4;
    const std::size_t rowBytes = width * channels;
    std::size_t size = 0;
    if (__builtin_mul_overflow(height, rowBytes + 1, &size)) {
        throw PNGEncoderError(PNGEncoderError::Code::imageTooLarge);
    }
    FilteredRows rows{allocateLarge(size), size};
    std::unique_ptr<Byte[]> scratch = allocate(rowBytes + 1);
    RowReader reader(source, opaque);
    const Byte* above = nullptr;
    for (std::size_t y = 0; y < height; ++y) {
        const Byte* current = reader.row(int(y));
        filterPNGRow(filter, current, above, rowBytes, channels, rows.bytes.data() + y * (rowBytes + 1), scratch.get());
        above = current;
    }
    return rows;
}

struct Compressed {
    MappedBuffer bytes;
    std::size_t size;
};

// One zlib stream of the data.
Compressed zlibCompressed(libdeflate_compressor* compressor, const Byte* data, std::size_t size)
{
    const std::size_t bound = libdeflate_zlib_compress_bound(compressor, size);
    Compressed out{allocateLarge(bound), 0};
    out.size = libdeflate_zlib_compress(compressor, data, size, out.bytes.data(), bound);
    if (out.size == 0) {
        throw PNGEncoderError(PNGEncoderError::Code::cannotCompress);
    }
    return out;
}

void appendBigEndian(QByteArray& png, quint32 value)
{
    const quint32 bigEndian = qToBigEndian(value);
    png.append(reinterpret_cast<const char*>(&bigEndian), 4);
}

void appendChunk(QByteArray& png, const char* type, const Byte* data, std::size_t size)
{
    appendBigEndian(png, quint32(size));
    const qsizetype start = png.size();
    png.append(type, 4);
    png.append(reinterpret_cast<const char*>(data), qsizetype(size));
    appendBigEndian(png, libdeflate_crc32(0, png.constData() + start, size + 4));
}

void appendChunk(QByteArray& png, const char* type, const QByteArray& data)
{
    appendChunk(png, type, reinterpret_cast<const Byte*>(data.constData()), std::size_t(data.size()));
}

QByteArray headerData(const QImage& image, bool opaque)
{
    QByteArray ihdr;
    appendBigEndian(ihdr, quint32(image.width()));
    appendBigEndian(ihdr, quint32(image.height()));
    ihdr.append(char(8));               // bits per channel
    ihdr.append(char(opaque ? 2 : 6));  // colour type: RGB or RGBA
    ihdr.append(3, '\0');               // deflate, filter method 0, no interlace
    return ihdr;
}

void appendColourChunk(QByteArray& png, const QColorSpace& colourSpace, libdeflate_compressor* compressor)
{
    if (!colourSpace.isValid()) {
        return;
    }
    if (colourSpace == QColorSpace(QColorSpace::SRgb)) {
        appendChunk(png, "sRGB", QByteArray(1, '\0'));  // perceptual intent
        return;
    }
    const QByteArray profile = colourSpace.iccProfile();
    if (profile.isEmpty()) {
        return;
    }
    const Compressed compressed =
        zlibCompressed(compressor, reinterpret_cast<const Byte*>(profile.constData()), std::size_t(profile.size()));
    QByteArray iccp("ICC profile\0\0", 13);  // name, terminator, compression method 0
    iccp.append(reinterpret_cast<const char*>(compressed.bytes.data()), qsizetype(compressed.size));
    appendChunk(png, "iCCP", iccp);
}

void appendResolutionChunk(QByteArray& png, const QImage& image)
{
    if (image.dotsPerMeterX() <= 0 && image.dotsPerMeterY() <= 0) {
        return;
    }
    QByteArray phys;
    appendBigEndian(phys, quint32(std::max(0, image.dotsPerMeterX())));
    appendBigEndian(phys, quint32(std::max(0, image.dotsPerMeterY())));
    phys.append(char(1));  // unit: metre
    appendChunk(png, "pHYs", phys);
}

} // namespace

QByteArray encodePNG(const QImage& image, const PNGEncodingOptions& options)
{
    if (image.isNull()) {
        throw PNGEncoderError(PNGEncoderError::Code::nullImage);
    }
    const Compressor compressor(libdeflate_alloc_compressor(options.compressionLevel), &libdeflate_free_compressor);
    if (!compressor) {
        throw PNGEncoderError(PNGEncoderError::Code::cannotCompress);
    }
    const Source source = readableSource(image);
    if (source.image.isNull()) {
        throw PNGEncoderError(PNGEncoderError::Code::imageTooLarge);  // the conversion could not allocate
    }
    const bool opaque = isOpaque(source);
    Compressed idat{MappedBuffer(), 0};
    {
        const FilteredRows rows = filteredRows(source, opaque, options.filter);
        idat = zlibCompressed(compressor.get(), rows.bytes.data(), rows.size);
    }

    const std::size_t idatLimit = std::size_t(std::clamp<qsizetype>(options.maximumIDATSize, 1, 0x7fffffff));
    const std::size_t idatChunks = (idat.size + idatLimit - 1) / idatLimit;
    QByteArray png;
    png.reserve(qsizetype(idat.size + 12 * idatChunks + 1024));
    png.append("\x89PNG\r\n\x1a\n", 8);
    appendChunk(png, "IHDR", headerData(image, opaque));
    appendColourChunk(png, image.colorSpace(), compressor.get());
    appendResolutionChunk(png, image);
    for (std::size_t offset = 0; offset < idat.size; offset += idatLimit) {
        appendChunk(png, "IDAT", idat.bytes.data() + offset, std::min(idatLimit, idat.size - offset));
    }
    appendChunk(png, "IEND", nullptr, 0);
    return png;
}

} // namespace tavrinox
