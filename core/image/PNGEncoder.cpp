#include "core/image/PNGEncoder.h"

#include "core/memory/MappedBuffer.h"

#include <QColorSpace>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <new>
#include <span>
#include <vector>

namespace tavrinox {

namespace {

using Byte = std::uint8_t;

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

// A compressed run's output buffer: in a mapping of its own, so a save neither faults it in 4 KiB
// at a time nor leaves it with the allocator.
MappedBuffer allocateLarge(std::size_t size)
{
    MappedBuffer buffer(size);
    if (buffer.isNull()) {
        throw PNGEncoderError(PNGEncoderError::Code::imageTooLarge);
    }
    return buffer;
}

constexpr std::size_t kRunBytes = std::size_t(1) << 20;     // filtered bytes a run is worth a thread for
constexpr int kMaximumRuns = 8;                              // more would outnumber a desktop's cores
constexpr std::size_t kBatchBytes = std::size_t(256) << 10;  // filtered rows handed to zlib per call
constexpr std::size_t kFlushBytes = 16;                      // room for the sync flush's empty block

// Rows [first, end) filtered and compressed on their own: raw deflate that, except for the image's
// last run, ends byte-aligned without a final block (a sync flush), so the runs' outputs joined in
// order are one deflate stream. Each run starts without history, which costs almost nothing at a
// megabyte or more per run, and lets every run be compressed at the same time.
struct CompressedRun {
    MappedBuffer bytes;
    std::size_t size = 0;
    uLong adler = 1;         // of the run's filtered bytes
    std::size_t inputSize = 0;
};

struct Deflater {
    z_stream stream{};
    Deflater(int level, PNGDeflateStrategy strategy)
    {
        const int zlibStrategy = strategy == PNGDeflateStrategy::runLength ? Z_RLE : Z_DEFAULT_STRATEGY;
        if (deflateInit2(&stream, level, Z_DEFLATED, -MAX_WBITS, 8, zlibStrategy) != Z_OK) {
            throw PNGEncoderError(PNGEncoderError::Code::cannotCompress);
        }
    }
    ~Deflater() { deflateEnd(&stream); }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;
};

struct RunRequest {
    const Source& source;
    bool opaque;
    PNGRowFilter filter;
    int level;
    PNGDeflateStrategy strategy;
};

CompressedRun compressRun(const RunRequest& request, int first, int end, bool last)
{
    const std::size_t channels = request.opaque ? 3 : 4;
    const std::size_t rowBytes = std::size_t(request.source.image.width()) * channels;
    const std::size_t filteredRow = rowBytes + 1;
    const std::size_t batchRows = std::max<std::size_t>(1, kBatchBytes / filteredRow);

    Deflater deflater(request.level, request.strategy);
    z_stream& stream = deflater.stream;
    CompressedRun run;
    run.inputSize = std::size_t(end - first) * filteredRow;
    // Sized, and refused when too large, before any pixel is read.
    const std::size_t capacity = deflateBound(&stream, uLong(run.inputSize)) + kFlushBytes;
    run.bytes = allocateLarge(capacity);
    std::unique_ptr<Byte[]> batch = allocate(batchRows * filteredRow);
    std::unique_ptr<Byte[]> scratch = allocate(filteredRow);
    RowReader reader(request.source, request.opaque);
    const Byte* above = first > 0 ? reader.row(first - 1) : nullptr;

    // Hands zlib `size` bytes (none when only flushing) and takes its output until it is done.
    const auto deflateBytes = [&](const Byte* data, std::size_t size, int flush) {
        stream.next_in = const_cast<Byte*>(data);
        stream.avail_in = uInt(size);
        for (;;) {
            const std::size_t room = std::min<std::size_t>(capacity - run.size, std::numeric_limits<uInt>::max());
            if (room == 0) {
                throw PNGEncoderError(PNGEncoderError::Code::cannotCompress);  // beyond zlib's own bound
            }
            stream.next_out = run.bytes.data() + run.size;
            stream.avail_out = uInt(room);
            const int result = deflate(&stream, flush);
            run.size += room - stream.avail_out;
            if (result == Z_BUF_ERROR && flush != Z_FINISH && stream.avail_in == 0) {
                return;  // nothing was left to flush
            }
            if (result != Z_OK && result != Z_STREAM_END) {
                throw PNGEncoderError(PNGEncoderError::Code::cannotCompress);
            }
            // zlib is done with a call once it took every byte and had output room to spare.
            if (flush == Z_FINISH ? result == Z_STREAM_END : stream.avail_in == 0 && stream.avail_out > 0) {
                return;
            }
        }
    };

    for (int y = first; y < end;) {
        const int rows = int(std::min<std::size_t>(batchRows, std::size_t(end - y)));
        for (int i = 0; i < rows; ++i, ++y) {
            const Byte* current = reader.row(y);
            filterPNGRow(request.filter, current, above, rowBytes, channels, batch.get() + std::size_t(i) * filteredRow,
                         scratch.get());
            above = current;
        }
        const std::size_t size = std::size_t(rows) * filteredRow;
        run.adler = adler32_z(run.adler, batch.get(), size);
        deflateBytes(batch.get(), size, Z_NO_FLUSH);
    }
    deflateBytes(nullptr, 0, last ? Z_FINISH : Z_SYNC_FLUSH);
    return run;
}

void appendBigEndian(QByteArray& png, quint32 value)
{
    const quint32 bigEndian = qToBigEndian(value);
    png.append(reinterpret_cast<const char*>(&bigEndian), 4);
}

// A chunk whose data is the given pieces, in order.
void appendChunk(QByteArray& png, const char* type, std::span<const std::span<const Byte>> pieces)
{
    std::size_t size = 0;
    for (const auto piece : pieces) {
        size += piece.size();
    }
    appendBigEndian(png, quint32(size));
    const qsizetype start = png.size();
    png.append(type, 4);
    for (const auto piece : pieces) {
        png.append(reinterpret_cast<const char*>(piece.data()), qsizetype(piece.size()));
    }
    appendBigEndian(png, quint32(crc32_z(0, reinterpret_cast<const Bytef*>(png.constData() + start), size + 4)));
}

void appendChunk(QByteArray& png, const char* type, const QByteArray& data)
{
    const std::span<const Byte> piece(reinterpret_cast<const Byte*>(data.constData()), std::size_t(data.size()));
    appendChunk(png, type, std::span(&piece, 1));
}

// The zlib stream of the runs, split into IDAT chunks of at most `limit` bytes: a two-byte header,
// the runs' deflate data in order, and the Adler-32 of all filtered bytes.
void appendImageData(QByteArray& png, std::span<const CompressedRun> runs, int level, std::size_t limit)
{
    Byte header[2] = {0x78, Byte((level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3) << 6)};  // 32K window
    header[1] = Byte(header[1] + 31 - (header[0] * 256 + header[1]) % 31);
    uLong adler = runs.front().adler;
    for (std::size_t i = 1; i < runs.size(); ++i) {
        adler = adler32_combine64(adler, runs[i].adler, z_off64_t(runs[i].inputSize));
    }
    const quint32 trailer = qToBigEndian(quint32(adler));

    std::vector<std::span<const Byte>> stream;
    stream.emplace_back(header, 2);
    for (const CompressedRun& run : runs) {
        stream.emplace_back(run.bytes.data(), run.size);
    }
    stream.emplace_back(reinterpret_cast<const Byte*>(&trailer), 4);

    std::vector<std::span<const Byte>> chunk;
    std::size_t chunkSize = 0;
    for (std::span<const Byte> rest : stream) {
        while (!rest.empty()) {
            const std::size_t take = std::min(rest.size(), limit - chunkSize);
            chunk.push_back(rest.first(take));
            chunkSize += take;
            rest = rest.subspan(take);
            if (chunkSize == limit) {
                appendChunk(png, "IDAT", chunk);
                chunk.clear();
                chunkSize = 0;
            }
        }
    }
    if (chunkSize > 0) {
        appendChunk(png, "IDAT", chunk);
    }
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

void appendColourChunk(QByteArray& png, const QColorSpace& colourSpace, int level)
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
    QByteArray iccp("ICC profile\0\0", 13);  // name, terminator, compression method 0
    uLongf size = compressBound(uLong(profile.size()));
    iccp.resize(13 + qsizetype(size));
    if (compress2(reinterpret_cast<Bytef*>(iccp.data() + 13), &size, reinterpret_cast<const Bytef*>(profile.constData()),
                  uLong(profile.size()), level) != Z_OK) {
        throw PNGEncoderError(PNGEncoderError::Code::cannotCompress);
    }
    iccp.resize(13 + qsizetype(size));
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

// The image's rows in runs, compressed side by side by `jobs`. Throws the first failed run's
// error, in row order.
std::vector<CompressedRun> compressedRuns(const RunRequest& request, const ParallelJobs& jobs, std::size_t filteredSize)
{
    const int height = request.source.image.height();
    const std::size_t wanted = std::clamp<std::size_t>(filteredSize / kRunBytes, 1, kMaximumRuns);
    const int count = int(std::min<std::size_t>(wanted, std::size_t(height)));
    const auto firstRow = [&](int run) { return int(std::int64_t(height) * run / count); };

    std::vector<CompressedRun> runs(static_cast<std::size_t>(count));
    std::vector<std::exception_ptr> errors(static_cast<std::size_t>(count));
    runJobs(jobs, count, [&](int run) {
        try {
            runs[std::size_t(run)] = compressRun(request, firstRow(run), firstRow(run + 1), run == count - 1);
        } catch (...) {
            errors[std::size_t(run)] = std::current_exception();
        }
    });
    for (const std::exception_ptr& error : errors) {
        if (error) {
            std::rethrow_exception(error);
        }
    }
    return runs;
}

} // namespace

QByteArray encodePNG(const QImage& image, const PNGEncodingOptions& options)
{
    if (image.isNull()) {
        throw PNGEncoderError(PNGEncoderError::Code::nullImage);
    }
    if (options.compressionLevel < Z_NO_COMPRESSION || options.compressionLevel > Z_BEST_COMPRESSION) {
        throw PNGEncoderError(PNGEncoderError::Code::cannotCompress);
    }
    const Source source = readableSource(image);
    if (source.image.isNull()) {
        throw PNGEncoderError(PNGEncoderError::Code::imageTooLarge);  // the conversion could not allocate
    }
    const bool opaque = isOpaque(source);
    const std::size_t rowBytes = std::size_t(source.image.width()) * (opaque ? 3 : 4);
    std::size_t filteredSize = 0;
    if (__builtin_mul_overflow(std::size_t(source.image.height()), rowBytes + 1, &filteredSize)) {
        throw PNGEncoderError(PNGEncoderError::Code::imageTooLarge);
    }
    const std::vector<CompressedRun> runs =
        compressedRuns({source, opaque, options.filter, options.compressionLevel, options.strategy}, options.jobs,
                       filteredSize);

    const std::size_t idatLimit = std::size_t(std::clamp<qsizetype>(options.maximumIDATSize, 1, 0x7fffffff));
    std::size_t streamSize = 2 + 4;  // the zlib header and checksum around the runs
    for (const CompressedRun& run : runs) {
        streamSize += run.size;
    }
    QByteArray png;
    png.reserve(qsizetype(streamSize + 12 * ((streamSize + idatLimit - 1) / idatLimit) + 1024));
    png.append("\x89PNG\r\n\x1a\n", 8);
    appendChunk(png, "IHDR", headerData(image, opaque));
    appendColourChunk(png, image.colorSpace(), options.compressionLevel);
    appendResolutionChunk(png, image);
    appendImageData(png, runs, options.compressionLevel, idatLimit);
    appendChunk(png, "IEND", QByteArray());
    return png;
}

} // namespace tavrinox
