// The PNG writer checked against independent readers: Qt's PNG reader (libpng) for the pixels and
// zlib for the chunk CRCs and the compressed stream.

#include "core/image/Bitmap.h"
#include "core/image/PNGEncoder.h"
#include "tests/support/ExpectError.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QtEndian>

#include <utility>

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <functional>
#include <thread>
#include <vector>

namespace tavrinox {
namespace {

// The array also holds the terminating NUL, so its size is 9. A comparison has to give the length
// 8 itself.
constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";

// One parsed chunk, with its length and CRC fields stripped. The CRC result is stored rather than
// checked during the split, so a test can name the chunk that failed.
struct Chunk {
    QByteArray type;
    QByteArray data;
    bool crcMatches;
};

// Splits a PNG into its chunks; stops (with a failure) at the first one that overruns the data.
std::vector<Chunk> chunks(const QByteArray& png)
{
    std::vector<Chunk> out;
    EXPECT_TRUE(png.startsWith(QByteArray(kSignature, 8)));
    for (qsizetype p = 8; p < png.size();) {
        // A chunk takes 12 bytes besides its data: length, type and CRC, 4 each. With at least 12
        // left, the length at p can be read, and the remainder computed below cannot be negative.
        if (p + 12 > png.size()) {
            ADD_FAILURE() << "truncated chunk at " << p;
            break;
        }
        const quint32 length = qFromBigEndian<quint32>(png.constData() + p);
        // The stored length is compared with the bytes that remain, so a huge value cannot carry p
        // + length past the data. Failures are added without a fatal assertion because the
        // function returns a value, and the caller still gets the chunks before the bad one.
        if (qsizetype(length) > png.size() - p - 12) {
            ADD_FAILURE() << "chunk overruns the data at " << p;
            break;
        }
        // The CRC covers type and data but not the length, so the slice starts at p + 4. For the
        // 13-byte IHDR at p = 8 the slice has 17 bytes, the CRC stands at 29 and the next chunk
        // starts at 33.
        const QByteArray typeAndData = png.mid(p + 4, 4 + qsizetype(length));
        const quint32 crc = qFromBigEndian<quint32>(png.constData() + p + 8 + length);
        const uLong expected =
            crc32(0, reinterpret_cast<const Bytef*>(typeAndData.constData()), uInt(typeAndData.size()));
        out.push_back({typeAndData.left(4), typeAndData.mid(4), crc == expected});
        p += 12 + qsizetype(length);
    }
    return out;
}

// The reference encoding: Qt's own writer fills the byte array through the buffer, with its
// default settings.
QByteArray qtWriterPNG(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    EXPECT_TRUE(writer.write(image));
    return bytes;
}

// Straight (not premultiplied) 8-bit values, the form PNG stores.
QImage straight(const QImage& image)
{
    // Bringing both sides of a comparison to one format makes it depend on pixel values and not on
    // the format a reader happened to choose.
    return image.convertToFormat(QImage::Format_ARGB32);
}

// A fixed seed gives the same noise on each run. The order in which the compiler evaluates the
// colour arguments decides which draw goes to which component, so expectations must come from the
// image itself and not from written-down colours.
void fillNoise(QImage& image, const QRect& area, quint32 seed, bool randomAlpha)
{
    QRandomGenerator random(seed);
    // The bottom and right of a QRect are inclusive, hence <=. The area (40, 20, 21, 20) ends at
    // column 60 and row 39, the last pixel of a 61 by 40 image.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const int a = randomAlpha ? int(random.bounded(256)) : 255;
            image.setPixelColor(x, y, QColor(int(random.bounded(256)), int(random.bounded(256)),
                                             int(random.bounded(256)), a));
        }
    }
}

// Three kinds of content in one image: a flat background, a regular pattern of dark dots, and
// noise in the lower right corner that overwrites some of the dots. Every pixel has alpha 255,
// which is what lets the cases built on it expect colour type 2.
QImage opaqueScreen()
{
    QImage image = makeBitmap(61, 40);
    image.fill(QColor(236, 236, 238));
    for (int y = 8; y < 30; y += 3) {
        for (int x = 4; x < 50; x += 2) {
            image.setPixelColor(x, y, QColor(30, 30, 30));
        }
    }
    fillNoise(image, QRect(40, 20, 21, 20), 1, false);
    return image;
}

QImage partialAlpha()
{
    QImage image = makeBitmap(33, 17);
    fillNoise(image, image.rect(), 2, true);
    return image;
}

// The pixel with alpha 128 is enough to require an alpha channel in the file. The odd width gives
// rows whose length is not a round number of pixels.
QImage oddWidthWithTwoPixels()
{
    QImage image = makeBitmap(7, 5);
    image.setPixelColor(1, 2, QColor(10, 200, 30, 255));
    image.setPixelColor(3, 4, QColor(255, 0, 0, 128));
    return image;
}

QImage onePixel(QColor colour)
{
    QImage image = makeBitmap(1, 1);
    image.setPixelColor(0, 0, colour);
    return image;
}

QImage veryWide()
{
    QImage image = makeBitmap(70001, 2);  // wider than 16 bits
    image.fill(QColor(250, 250, 250));
    // The noise covers columns 65530 to 65549, so it straddles column 65536, where a 16-bit column
    // counter would wrap. The single pixel set afterwards is the last of the last row, so a row
    // cut short shows up too.
    fillNoise(image, QRect(65530, 0, 20, 2), 3, false);
    image.setPixelColor(70000, 1, QColor(1, 2, 3));
    return image;
}

QImage inFormat(const QImage& image, QImage::Format format)
{
    return image.convertToFormat(format);
}

// One source image and the colour type its file must have. The image comes from a function, so it
// is built when a test reaches the case and not when the table is set up.
struct ImageCase {
    const char* name;
    std::function<QImage()> make;
    int colourType;  // 2 RGB, 6 RGBA
};

const std::vector<ImageCase>& imageCases()
{
    // Built on the first call and kept, so the returned reference stays valid for the rest of the
    // run.
    static const std::vector<ImageCase> cases = {
        {"opaque screen", opaqueScreen, 2},
        {"partial alpha", partialAlpha, 6},
        {"odd width, two pixels", oddWidthWithTwoPixels, 6},
        {"1x1 opaque", [] { return onePixel(QColor(9, 8, 7)); }, 2},
        {"1x1 transparent", [] { return onePixel(Qt::transparent); }, 6},
        {"very wide", veryWide, 2},
        {"ARGB32 premultiplied", [] { return inFormat(partialAlpha(), QImage::Format_ARGB32_Premultiplied); }, 6},
        {"ARGB32 straight", [] { return inFormat(partialAlpha(), QImage::Format_ARGB32); }, 6},
        {"RGBA8888 straight", [] { return inFormat(partialAlpha(), QImage::Format_RGBA8888); }, 6},
        {"RGB32", [] { return inFormat(opaqueScreen(), QImage::Format_RGB32); }, 2},
        {"RGB888", [] { return inFormat(opaqueScreen(), QImage::Format_RGB888); }, 2},
        {"opaque ARGB32", [] { return inFormat(opaqueScreen(), QImage::Format_ARGB32); }, 2},
    };
    return cases;
}

TEST(PNGEncoder, QtsReaderDecodesTheSourcePixelsWithEveryFilter)
{
    const PNGRowFilter filters[] = {PNGRowFilter::none,    PNGRowFilter::sub,   PNGRowFilter::up,
                                    PNGRowFilter::average, PNGRowFilter::paeth, PNGRowFilter::adaptive};
    for (const ImageCase& c : imageCases()) {
        const QImage image = c.make();
        for (const PNGRowFilter filter : filters) {
            SCOPED_TRACE(testing::Message() << c.name << ", filter " << int(filter));
            const QByteArray png = encodePNG(image, {3, filter});
            // The signature (8 bytes) and the whole IHDR chunk (12 + 13) make 33 bytes. More than
            // that means something follows the header, and makes the read at offset 25 valid.
            ASSERT_GT(png.size(), 33);
            // IHDR data starts at 16: width at 16, height at 20, bit depth at 24 and colour type
            // at 25.
            EXPECT_EQ(int(png[25]), c.colourType);
            const QImage decoded = QImage::fromData(png, "PNG");
            // A failed decode gives a null image of size 0 by 0, so this stops the test before the
            // pixels are compared.
            ASSERT_EQ(decoded.size(), image.size());
            EXPECT_EQ(straight(decoded), straight(image));
        }
    }
}

TEST(PNGEncoder, StoresTheValuesQtsWriterStoresForEveryPremultipliedPixel)
{
    // Every premultiplied (component, alpha) pair: the un-premultiplied values must be Qt's.
    QImage image = makeBitmap(256, 256);
    // The row number is the alpha, and no component exceeds it, as premultiplied pixels require.
    // The first component runs through 0 to a and then stays at a, the second runs the other way.
    // With a = 100, c = 30 gives 30, 70, 15, 100 and c = 200 gives 100, 0, 50, 100. The bytes are
    // written directly because setPixelColor takes a straight colour and would convert it.
    for (int a = 0; a < 256; ++a) {
        uchar* row = image.scanLine(a);
        for (int c = 0; c < 256; ++c) {
            const uchar v = uchar(std::min(c, a));
            row[4 * c] = v;
            row[4 * c + 1] = uchar(a - v);
            row[4 * c + 2] = uchar(v / 2);
            row[4 * c + 3] = uchar(a);
        }
    }
    for (const QImage::Format format : {kBitmapFormat, QImage::Format_ARGB32_Premultiplied}) {
        SCOPED_TRACE(int(format));
        const QImage source = image.convertToFormat(format);
        // Both files go through the same reader, so a difference between the two images can only
        // come from what the writers stored.
        const QImage ours = QImage::fromData(encodePNG(source), "PNG");
        const QImage qts = QImage::fromData(qtWriterPNG(source), "PNG");
        ASSERT_EQ(ours.format(), QImage::Format_ARGB32);  // read back straight, as stored
        EXPECT_EQ(ours, qts);
    }
}

TEST(PNGEncoder, WritesWellFormedChunks)
{
    QImage image = makeBitmap(300, 200);
    fillNoise(image, image.rect(), 4, true);
    // The two densities differ so that swapped axes would be noticed.
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(2835);
    // The last option caps the data of an IDAT chunk at 4000 bytes. The filtered rows take 200 *
    // 1201 = 240200 bytes and noise compresses poorly, so the stream needs more than one chunk.
    const QByteArray png = encodePNG(image, {3, PNGRowFilter::up, 4000});

    const std::vector<Chunk> parts = chunks(png);
    // IHDR, sRGB, pHYs, at least one IDAT and IEND. This must be fatal, since the fixed indexes
    // below rely on it.
    ASSERT_GE(parts.size(), 5u);
    for (const Chunk& chunk : parts) {
        EXPECT_TRUE(chunk.crcMatches) << chunk.type.constData();
    }
    ASSERT_EQ(parts.front().type, "IHDR");
    // Width 300 is 0x12c and height 200 is 0xc8. Then come bit depth 8, colour type 6 and three
    // zero bytes for compression, filter method and no interlacing.
    EXPECT_EQ(parts.front().data.toHex(), QByteArray("0000012c000000c80806000000"));
    EXPECT_EQ(parts.back().type, "IEND");
    EXPECT_TRUE(parts.back().data.isEmpty());
    EXPECT_EQ(parts[1].type, "sRGB");
    // One zero byte, the perceptual rendering intent. It is built with a count because a "\0"
    // literal would be read as an empty string.
    EXPECT_EQ(parts[1].data, QByteArray(1, '\0'));
    EXPECT_EQ(parts[2].type, "pHYs");
    // 3780 is 0xec4 and 2835 is 0xb13, each in four bytes. The final 01 says the unit is the
    // metre.
    EXPECT_EQ(parts[2].data.toHex(), QByteArray("00000ec400000b1301"));

    // The IDAT chunks are consecutive, at most the asked size, and together one zlib stream of
    // every row with its filter byte.
    QByteArray stream;
    int idatCount = 0;
    // The loop covers everything between pHYs and the closing IEND, so any other chunk among the
    // IDATs fails the type check.
    for (size_t i = 3; i + 1 < parts.size(); ++i) {
        EXPECT_EQ(parts[i].type, "IDAT");
        EXPECT_LE(parts[i].data.size(), 4000);
        stream += parts[i].data;
        ++idatCount;
    }
    EXPECT_GT(idatCount, 1);
    // The buffer has one spare byte. A stream one byte too long then shows as a wrong size, and a
    // longer one makes uncompress fail, instead of either passing as an exact fit.
    std::vector<Bytef> rows(size_t(200 * (300 * 4 + 1)) + 1);
    uLongf rowsSize = uLongf(rows.size());
    ASSERT_EQ(uncompress(rows.data(), &rowsSize, reinterpret_cast<const Bytef*>(stream.constData()),
                         uLong(stream.size())),
              Z_OK);
    EXPECT_EQ(rowsSize, uLongf(200 * (300 * 4 + 1)));
}

TEST(PNGEncoder, ALargeImageIsOneStreamOfEveryRowAcrossItsRuns)
{
    // Several megabytes of filtered rows are compressed in runs; the filters that read the row
    // above (and above-left) must see it across a run's first row, premultiplied strips included,
    // and the joined runs must inflate as one zlib stream whose checksum holds. Runs made on
    // threads of their own give the same bytes as runs made one after the other.
    const ParallelJobs threads = [](int count, const std::function<void(int)>& job) {
        // One thread per index, each with its own copy of the job. All are joined before
        // returning, because what the job refers to belongs to the caller and may be gone
        // afterwards.
        std::vector<std::thread> workers;
        for (int i = 0; i < count; ++i) {
            workers.emplace_back(job, i);
        }
        for (std::thread& worker : workers) {
            worker.join();
        }
    };
    struct Case {
        const char* name;
        QImage image;
        int channels;
    };
    QImage opaque(1000, 1207, QImage::Format_RGB32);
    fillNoise(opaque, opaque.rect(), 5, false);
    QImage translucent = makeBitmap(900, 1207);
    fillNoise(translucent, translucent.rect(), 6, true);
    const Case cases[] = {{"opaque", opaque, 3}, {"premultiplied", translucent, 4}};
    for (const Case& c : cases) {
        for (const auto& [filter, strategy] :
             {std::pair{PNGRowFilter::up, PNGDeflateStrategy::standard},
              std::pair{PNGRowFilter::up, PNGDeflateStrategy::runLength},
              std::pair{PNGRowFilter::paeth, PNGDeflateStrategy::standard},
              std::pair{PNGRowFilter::adaptive, PNGDeflateStrategy::standard}}) {
            SCOPED_TRACE(testing::Message() << c.name << ", filter " << int(filter) << ", strategy " << int(strategy));
            // The empty fourth option passes no job runner. The next encoding differs from this
            // one only in passing the threaded runner.
            const QByteArray png = encodePNG(c.image, {3, filter, qsizetype(1) << 20, {}, strategy});
            EXPECT_EQ(straight(QImage::fromData(png, "PNG")), straight(c.image));
            EXPECT_EQ(encodePNG(c.image, {3, filter, qsizetype(1) << 20, threads, strategy}), png);

            QByteArray stream;
            for (const Chunk& chunk : chunks(png)) {
                if (chunk.type == "IDAT") {
                    stream += chunk.data;
                }
            }
            const std::size_t filtered = std::size_t(c.image.height()) * (std::size_t(c.image.width()) * c.channels + 1);
            // The opaque case has 1207 * 3001 = 3622207 filtered bytes and the premultiplied one
            // 1207 * 3601 = 4346407, both above 3145728. If someone shrinks the images, the test
            // stops here instead of passing with too little data.
            ASSERT_GT(filtered, std::size_t(3) << 20);
            std::vector<Bytef> rows(filtered + 1);
            uLongf rowsSize = uLongf(rows.size());
            ASSERT_EQ(uncompress(rows.data(), &rowsSize, reinterpret_cast<const Bytef*>(stream.constData()),
                                 uLong(stream.size())),
                      Z_OK);
            EXPECT_EQ(rowsSize, uLongf(filtered));
        }
    }
}

TEST(PNGEncoder, KeepsTheColourSpace)
{
    struct Case {
        const char* name;
        QColorSpace colourSpace;
        const char* chunk;  // the one colour chunk written, or nullptr
    };
    const Case cases[] = {
        {"sRGB", QColorSpace::SRgb, "sRGB"},
        {"Display P3", QColorSpace::DisplayP3, "iCCP"},
        {"none", QColorSpace(), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage image = oddWidthWithTwoPixels();
        image.setColorSpace(c.colourSpace);
        const QByteArray png = encodePNG(image);
        // All four chunk types that can describe colour are counted, so a second one beside the
        // expected one fails, as does any at all when the image has no colour space.
        int colourChunks = 0;
        for (const Chunk& chunk : chunks(png)) {
            if (chunk.type == "sRGB" || chunk.type == "iCCP" || chunk.type == "gAMA" || chunk.type == "cHRM") {
                ++colourChunks;
                EXPECT_EQ(chunk.type, c.chunk);
            }
        }
        EXPECT_EQ(colourChunks, c.chunk ? 1 : 0);
        EXPECT_EQ(QImage::fromData(png, "PNG").colorSpace(), c.colourSpace);
    }
}

TEST(PNGEncoder, RefusesWhatItCannotWriteWithATypedError)
{
    using Code = PNGEncoderError::Code;
    // Claims 576 PB of pixels over a few bytes; an opaque format is refused before any pixel is read.
    static const uchar fewBytes[64] = {};
    // QImage neither copies nor measures a buffer it is given, so it accepts these dimensions. The
    // row length, 268435448 bytes, still fits an int.
    const QImage absurd(fewBytes, 67108862, 2147483647, 67108862 * 4, QImage::Format_RGB32);
    // Were Qt to refuse the dimensions, the image would be null and the case would meet the null
    // image error instead of the size error.
    ASSERT_FALSE(absurd.isNull());
    struct Case {
        const char* name;
        std::function<void()> call;
        Code code;
        QString description;
    };
    // Each call is wrapped in a function so that the throw happens inside expectError. Level 10 is
    // just past 9, the highest zlib accepts.
    const Case cases[] = {
        {"null image", [] { encodePNG(QImage()); }, Code::nullImage,
         "The image has no pixels to write as PNG."},
        {"absurd size", [&] { encodePNG(absurd); }, Code::imageTooLarge,
         "The image is too large to write as PNG in the available memory."},
        {"compression level out of range", [] { encodePNG(onePixel(Qt::red), {10}); }, Code::cannotCompress,
         "The PNG image data could not be compressed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::expectError<PNGEncoderError>(c.call, c.code, c.description);
    }
}

} // namespace
} // namespace tavrinox
