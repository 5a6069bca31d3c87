/*
 * Recovers the page picture of a PDF by matching fixed byte patterns instead of parsing the
 * format. The reference to Im0 gives an object number, imageObject cuts out that object's
 * compressed stream and checks its dictionary, and decodedRows inflates it and undoes the row
 * filter. A soft mask takes the same path and must match the colour image in size. The two pixel
 * buffers are then interleaved into one RGBA image. A failed check at any step ends the read with
 * no image, never a partial one.
 */
#include "app/ocr/CapturePdfImageReader.h"

#include <QColorSpace>
#include <QRegularExpression>

#include <zlib.h>

namespace tavrinox {

namespace {

constexpr qint64 kMaxSide = 16384;
// 2^27 is 134,217,728 pixels: 16384 x 8192 just fits, while 16384 x 16384 passes the side limit
// and fails here. At three bytes a pixel the inflated size stays near 400 MB, which also fits
// zlib's 32-bit counters.
constexpr qint64 kMaxPixels = qint64(1) << 27;

// What imageObject has checked about one image: its size, its channel count (3 or 1) and its own
// copy of the still compressed stream. maskObject is the object number of the soft mask, not yet
// looked up.
struct ImageObject {
    qint64 width = 0;
    qint64 height = 0;
    int colors = 0;
    std::optional<int> maskObject;
    QByteArray stream;
};

// Reads the integer after the first occurrence of `key`. White space must follow the key directly,
// so a longer name that merely begins with it gives none, as does a negative value.
std::optional<qint64> number(const QByteArray& dictionary, const char* key)
{
    // Nine digits at most keep the value under 2^31, so callers can narrow it to int.
    static const QRegularExpression integer(QStringLiteral("^\\s+(\\d{1,9})"));
    const qsizetype at = dictionary.indexOf(key);
    if (at < 0) {
        return std::nullopt;
    }
    const QString rest = QString::fromLatin1(dictionary.mid(at + qsizetype(qstrlen(key)), 16));
    const QRegularExpressionMatch match = integer.match(rest);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    return match.captured(1).toLongLong();
}

// The stream object `number 0 obj << ... >> stream ... endstream`, when it is one of our images.
std::optional<ImageObject> imageObject(const QByteArray& pdf, int objectNumber)
{
    // The line feed in front of the number makes the match start at a whole number: a search for
    // object 2 looks for "\n2 0 obj\n" and does not stop inside "\n12 0 obj\n".
    const QByteArray header = QByteArray::number(objectNumber) + " 0 obj\n";
    qsizetype start = pdf.indexOf("\n" + header);
    if (start < 0) {
        return std::nullopt;
    }
    start += 1 + header.size();
    const qsizetype streamKeyword = pdf.indexOf(">>\nstream\n", start);
    const qsizetype endObject = pdf.indexOf("endobj", start);
    // An endobj before the stream keyword means that this object has no stream and the keyword
    // found belongs to a later one.
    if (streamKeyword < 0 || (endObject >= 0 && endObject < streamKeyword)) {
        return std::nullopt;
    }
    // The two extra bytes keep the closing ">>" in the dictionary text.
    const QByteArray dictionary = pdf.mid(start, streamKeyword - start + 2);
    if (!dictionary.contains("/Subtype /Image") || !dictionary.contains("/BitsPerComponent 8")
        || !dictionary.contains("/Filter /FlateDecode") || !dictionary.contains("/Predictor 12")) {
        return std::nullopt;
    }
    ImageObject image;
    const auto width = number(dictionary, "/Width");
    const auto height = number(dictionary, "/Height");
    const auto colors = number(dictionary, "/Colors");
    const auto columns = number(dictionary, "/Columns");
    const auto length = number(dictionary, "/Length");
    // The predictor works on rows of /Columns pixels, so a value other than the width would put
    // the filter bytes at other offsets than decodedRows expects.
    if (!width || !height || !colors || !columns || !length || *columns != *width || (*colors != 3 && *colors != 1)) {
        return std::nullopt;
    }
    image.width = *width;
    image.height = *height;
    image.colors = int(*colors);
    if (const auto mask = number(dictionary, "/SMask")) {
        image.maskObject = int(*mask);
    }
    const qsizetype data = streamKeyword + qsizetype(qstrlen(">>\nstream\n"));
    // Checked before the copy, because mid() would silently return fewer bytes than /Length
    // promises.
    if (*length > pdf.size() - data) {
        return std::nullopt;
    }
    image.stream = pdf.mid(data, qsizetype(*length));
    return image;
}

// The zlib stream's data when it inflates to exactly `size` bytes; never allocates more.
std::optional<QByteArray> inflateExactly(const QByteArray& stream, qsizetype size)
{
    // One byte more than wanted, so that a stream with too much data shows itself: it either ends
    // after size + 1 bytes or runs out of room before its end, and both fail the test below.
    QByteArray out(size + 1, Qt::Uninitialized);
    z_stream z{};
    if (inflateInit(&z) != Z_OK) {
        return std::nullopt;
    }
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.constData()));
    z.avail_in = uInt(stream.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    // Input and output are complete, so one call must reach the end of the stream; truncated or
    // damaged data gives another result than Z_STREAM_END.
    const int result = inflate(&z, Z_FINISH);
    const qsizetype produced = out.size() - qsizetype(z.avail_out);
    inflateEnd(&z);
    if (result != Z_STREAM_END || produced != size) {
        return std::nullopt;
    }
    out.truncate(size);
    return out;
}

// Inflates and undoes the "up" predictor; none unless every row has the expected size and filter.
std::optional<QByteArray> decodedRows(const ImageObject& image)
{
    // The sides are tested first, so the product cannot overflow, and no buffer is allocated
    // before the limits hold.
    if (image.width < 1 || image.height < 1 || image.width > kMaxSide || image.height > kMaxSide
        || image.width * image.height > kMaxPixels) {
        return std::nullopt;
    }
    // Each row starts with a filter byte. An RGB image of 4 x 2 pixels has rows of 13 bytes, 26
    // inflated bytes in all and 24 bytes of pixels.
    const qsizetype row = 1 + qsizetype(image.width) * image.colors;
    const qsizetype expected = row * qsizetype(image.height);
    const std::optional<QByteArray> inflated = inflateExactly(image.stream, expected);
    if (!inflated) {
        return std::nullopt;
    }
    const QByteArray& raw = *inflated;
    const qsizetype out = row - 1;
    QByteArray pixels(out * qsizetype(image.height), Qt::Uninitialized);
    for (qint64 y = 0; y < image.height; ++y) {
        const auto* in = reinterpret_cast<const uchar*>(raw.constData()) + row * y;
        // Filter type 2 is PNG's "up". PNG allows another type on each row, so the byte is tested
        // row by row.
        if (in[0] != 2) {
            return std::nullopt;
        }
        auto* target = reinterpret_cast<uchar*>(pixels.data()) + out * y;
        // Points into the decoded output, not the filtered input, so rows must be decoded from top
        // to bottom. The first row has nothing above it and counts as zeros there.
        const uchar* above = y > 0 ? target - out : nullptr;
        for (qsizetype x = 0; x < out; ++x) {
            // The sum wraps modulo 256 as the filter requires: a stored 10 under a 250 gives 260,
            // kept as 4.
            target[x] = uchar(in[1 + x] + (above ? above[x] : 0));
        }
    }
    return pixels;
}

} // namespace

bool looksLikePdf(const QByteArray& head) { return head.startsWith("%PDF-"); }

std::optional<QImage> readCapturePdfImage(const QByteArray& pdf)
{
    // The spacing must match exactly, and only the first 4096 bytes are searched for the
    // reference.
    static const QRegularExpression imageReference(QStringLiteral("/XObject << /Im0 (\\d{1,6}) 0 R >>"));
    const QRegularExpressionMatch match = imageReference.match(QString::fromLatin1(pdf.left(4096)));
    if (!looksLikePdf(pdf) || !match.hasMatch()) {
        return std::nullopt;
    }
    const std::optional<ImageObject> colour = imageObject(pdf, match.captured(1).toInt());
    if (!colour || colour->colors != 3) {
        return std::nullopt;
    }
    const std::optional<QByteArray> rgb = decodedRows(*colour);
    if (!rgb) {
        return std::nullopt;
    }
    std::optional<QByteArray> alpha;
    if (colour->maskObject) {
        const std::optional<ImageObject> mask = imageObject(pdf, *colour->maskObject);
        // The mask is read with the colour image's width and height below, so a different size
        // would shift its rows or run past its end.
        if (!mask || mask->colors != 1 || mask->width != colour->width || mask->height != colour->height) {
            return std::nullopt;
        }
        alpha = decodedRows(*mask);
        // A mask that is named but cannot be decoded rejects the picture; treating it as absent
        // would turn transparent parts opaque.
        if (!alpha) {
            return std::nullopt;
        }
    }
    const int width = int(colour->width);
    const int height = int(colour->height);
    QImage image(width, height, QImage::Format_RGBA8888);
    // QImage reports a failed allocation as a null image, and scanLine must not be used on one.
    if (image.isNull()) {
        return std::nullopt;
    }
    for (int y = 0; y < height; ++y) {
        // The decoded rows are packed without padding, so their offsets follow from the width
        // alone; the target row comes from scanLine, which knows the image's own stride.
        const auto* in = reinterpret_cast<const uchar*>(rgb->constData()) + qsizetype(y) * width * 3;
        const auto* a = alpha ? reinterpret_cast<const uchar*>(alpha->constData()) + qsizetype(y) * width : nullptr;
        uchar* target = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            target[4 * x] = in[3 * x];
            target[4 * x + 1] = in[3 * x + 1];
            target[4 * x + 2] = in[3 * x + 2];
            target[4 * x + 3] = a ? a[x] : 255;
        }
    }
    // Only labels the pixels as sRGB; the channel values stay as decoded.
    image.setColorSpace(QColorSpace(QColorSpace::SRgb));
    return image;
}

} // namespace tavrinox
