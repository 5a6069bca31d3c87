/*
 * Encodes generated images as JPEG, WebP and PDF and checks the bytes with other decoders: Qt's
 * JPEG reader, libwebp and the poppler command line tools. Lossy results are compared by mean
 * difference, while pixels taken from a PDF must match the source exactly or within one step.
 * renderPdf leaves doc.pdf in the temporary folder and extractPdfImages reads that file, so a
 * document has to be written there before its images are extracted. Further tests cover quality
 * clamping, refused input and the removal of old preview files.
 */
#include "app/output/ImageExportService.h"
#include "core/image/Bitmap.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempDir.h"

#include <QColorSpace>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QDir>
#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>
#include <webp/decode.h>

#include <cmath>

using namespace tavrinox;
using tavrinox::test::TempDir;

namespace {

// Screenshot-like content: a soft gradient, flat panels, text and thin lines.
QImage screenshotLike(int width, int height, bool withTransparentCorner = false)
{
    QImage image = makeBitmap(width, height);
    QPainter p(&image);
    QLinearGradient g(0, 0, width, height);
    g.setColorAt(0, QColor(40, 90, 160));
    g.setColorAt(1, QColor(220, 200, 120));
    p.fillRect(image.rect(), g);
    p.fillRect(QRect(width / 8, height / 8, width / 2, height / 2), QColor(245, 245, 245));
    p.setPen(QColor(30, 30, 30));
    p.drawText(QRect(width / 8 + 4, height / 8 + 4, width / 2, height / 4), QStringLiteral("Tavrinox 0123"));
    p.fillRect(QRect(width * 3 / 4, height / 2, width / 6, height / 3), QColor(200, 40, 40));
    if (withTransparentCorner) {
        // Source mode replaces pixels. With the default mode a transparent fill would change
        // nothing and the gradient would stay. At 320x200 the clear block covers x 0 to 79 and the
        // half-transparent one x 80 to 159, both with y 0 to 49; the tests pick their sample
        // points by these bounds.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(QRect(0, 0, width / 4, height / 4), Qt::transparent);
        p.fillRect(QRect(width / 4, 0, width / 4, height / 4), QColor(0, 128, 255, 128));
    }
    // The return value is formed before the painter's destructor runs, so painting has to be ended
    // by hand first.
    p.end();
    return image;
}

struct Difference {
    double mean = 0;
    int max = 0;
};

// Per-channel difference of two straight-alpha RGBA images of one size.
Difference compareRGB(const QImage& expected, const QImage& actual)
{
    // Both sides get the same byte order, with alpha as the fourth byte. The loops use a's size
    // for b too, so the two must be equally large.
    const QImage a = expected.convertToFormat(QImage::Format_RGBA8888);
    const QImage b = actual.convertToFormat(QImage::Format_RGBA8888);
    Difference d;
    qint64 sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        const uchar* ra = a.constScanLine(y);
        const uchar* rb = b.constScanLine(y);
        for (int x = 0; x < a.width() * 4; ++x) {
            if (x % 4 == 3) {
                continue;
            }
            const int diff = std::abs(int(ra[x]) - int(rb[x]));
            sum += diff;
            d.max = std::max(d.max, diff);
        }
    }
    d.mean = double(sum) / (double(a.width()) * a.height() * 3);
    return d;
}

QImage overWhite(const QImage& image)
{
    QImage flat(image.size(), QImage::Format_RGB32);
    // Clear pixels become white, and the half-transparent blue (0, 128, 255) at alpha 128 becomes
    // about (127, 191, 255), which is what a flattening encoder has to produce.
    flat.fill(Qt::white);
    QPainter p(&flat);
    p.drawImage(0, 0, image);
    return flat;
}

QImage decodeWebP(const QByteArray& data)
{
    int width = 0;
    int height = 0;
    uint8_t* rgba = WebPDecodeRGBA(reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size()), &width,
                                   &height);
    // A failed decode gives a null image of size 0x0, which the callers notice through size or
    // width.
    if (!rgba) {
        return {};
    }
    QImage image(width, height, QImage::Format_RGBA8888);
    for (int y = 0; y < height; ++y) {
        std::copy_n(rgba + qsizetype(y) * width * 4, width * 4, image.scanLine(y));
    }
    // The buffer was allocated by libwebp and must be released by it, after the rows were copied.
    WebPFree(rgba);
    return image;
}

// Rasterises page 1 at one pixel per point with poppler, an independent PDF reader.
QImage renderPdf(const QByteArray& pdf, const TempDir& dir)
{
    QFile f(dir.file("doc.pdf"));
    f.open(QIODevice::WriteOnly);
    f.write(pdf);
    f.close();
    QProcess process;
    // A PDF point is 1/72 inch, so 72 dpi turns a 301 point page into 301 pixels. With -singlefile
    // the output is page.png, without a page number.
    process.start(QStringLiteral("pdftoppm"),
                  {"-r", "72", "-png", "-singlefile", dir.file("doc.pdf"), dir.file("page")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        return {};
    }
    return QImage(dir.file("page.png"));
}

// The images stored in doc.pdf, in object order (poppler's pdfimages).
QList<QImage> extractPdfImages(const TempDir& dir)
{
    QProcess process;
    process.start(QStringLiteral("pdfimages"), {"-png", dir.file("doc.pdf"), dir.file("img")});
    QList<QImage> images;
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        return images;
    }
    // Files are numbered without gaps from img-000.png, so the first missing number ends the loop.
    // Leftovers from an earlier run in the same folder would be counted too.
    for (int i = 0;; ++i) {
        const QString path = dir.file(QStringLiteral("img-%1.png").arg(i, 3, 10, QLatin1Char('0')));
        if (!QFile::exists(path)) {
            return images;
        }
        images.append(QImage(path));
    }
}

} // namespace

// Quality is limited to 0.05 up to 1.0 and WebP gets that factor times 100, so 0.051 gives 5.1 and
// 3.5 gives 100. NaN needs its own row because comparisons with it are false, and a plain clamp
// would let it through.
TEST(ImageExportService, QualitySettingsMapToEncoderParameters)
{
    struct Case {
        double quality;
        double jpegFactor;
        float webpQuality;
    };
    const Case cases[] = {
        {-1.0, 0.05, 5.0f}, {0.0, 0.05, 5.0f},   {0.05, 0.05, 5.0f}, {0.051, 0.051, 5.1f},
        {0.9, 0.9, 90.0f},  {1.0, 1.0, 100.0f}, {2.0, 1.0, 100.0f}, {3.5, 1.0, 100.0f},
        {NAN, 0.05, 5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quality);
        EXPECT_DOUBLE_EQ(ImageExportService::jpegCompressionFactor(c.quality), c.jpegFactor);
        EXPECT_NEAR(ImageExportService::webpQuality(c.quality), c.webpQuality, 1e-4);
    }
}

// Each colour becomes value * 255 / alpha, rounded and capped at 255: 64 at alpha 128 is 127.5 and
// gives 128, 50 at alpha 200 is 63.75 and gives 64, and 200 at alpha 100 is 510 and gives 255.
// Alpha 0 must be left out of the division.
TEST(ImageExportService, UnpremultipliesWithRoundingAndLeavesOpaqueAndClearPixels)
{
    struct Case {
        uchar in[4];
        uchar out[4];
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, {0, 0, 0, 0}},
        {{64, 0, 0, 128}, {128, 0, 0, 128}},
        {{12, 34, 56, 255}, {12, 34, 56, 255}},
        {{1, 1, 0, 1}, {255, 255, 0, 1}},
        {{100, 50, 1, 200}, {128, 64, 1, 200}},
        {{200, 10, 0, 100}, {255, 26, 0, 100}},  // out-of-range input is capped, not wrapped
    };
    for (const Case& c : cases) {
        uchar pixel[4] = {c.in[0], c.in[1], c.in[2], c.in[3]};
        ImageExportService::unpremultiplyRGBA(pixel, 1);
        EXPECT_EQ(std::vector<int>(pixel, pixel + 4), std::vector<int>(c.out, c.out + 4));
    }
}

// The qualities outside 0.05 to 1.0 test the clamping through a real encode: 0.0 and -3.0 end at
// the lowest setting and get the loose limit of 12, 3.5 ends at the highest and gets 2.5.
TEST(ImageExportService, JpegDecodesCloseToTheOriginal)
{
    const ImageExportService service;
    const QImage source = screenshotLike(320, 200);
    for (const double quality : {0.9, 0.0, -3.0, 3.5}) {
        SCOPED_TRACE(quality);
        const QByteArray data = service.jpegData(source, quality);
        ASSERT_TRUE(data.startsWith("\xFF\xD8"));
        QImage decoded;
        ASSERT_TRUE(decoded.loadFromData(data, "JPEG"));
        ASSERT_EQ(decoded.size(), source.size());
        const Difference d = compareRGB(source, decoded);
        EXPECT_LT(d.mean, quality >= 0.9 ? 2.5 : 12.0);
    }
    // Better quality means a larger file.
    EXPECT_GT(service.jpegData(source, 1.0).size(), service.jpegData(source, 0.05).size());
}

TEST(ImageExportService, JpegFlattensTransparencyOntoWhite)
{
    const ImageExportService service;
    const QImage source = screenshotLike(320, 200, true);
    QImage decoded;
    ASSERT_TRUE(decoded.loadFromData(service.jpegData(source, 0.95), "JPEG"));
    EXPECT_LT(compareRGB(overWhite(source), decoded).mean, 2.5);
    // (10, 10) lies in the clear corner. Dropping the alpha of a premultiplied clear pixel would
    // give black there, so a value near 255 proves the white background.
    EXPECT_GT(qGray(decoded.pixel(10, 10)), 245);
}

TEST(ImageExportService, WebPDecodesCloseToTheOriginalWithItsAlpha)
{
    const ImageExportService service;
    const QImage source = screenshotLike(320, 200, true);
    const QByteArray data = service.webpData(source, 0.9);
    ASSERT_TRUE(data.startsWith("RIFF"));
    ASSERT_EQ(data.mid(8, 4), QByteArray("WEBP"));
    const QImage decoded = decodeWebP(data);
    ASSERT_EQ(decoded.size(), source.size());
    const QImage straight = source.convertToFormat(QImage::Format_RGBA8888);
    // Compare colour where it is opaque, and alpha everywhere.
    QImage opaqueSource = straight;
    QImage opaqueDecoded = decoded;
    // Blanks the 160x50 area that holds the clear and half-transparent blocks in both images. The
    // encoder may change colours there that are barely or not visible, and equal black adds
    // nothing to the mean.
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 160; ++x) {
            opaqueSource.setPixel(x, y, 0xff000000);
            opaqueDecoded.setPixel(x, y, 0xff000000);
        }
    }
    EXPECT_LT(compareRGB(opaqueSource, opaqueDecoded).mean, 3.0);
    EXPECT_EQ(qAlpha(decoded.pixel(5, 5)), 0);
    EXPECT_NEAR(qAlpha(decoded.pixel(100, 10)), 128, 2);
    EXPECT_NEAR(qBlue(decoded.pixel(100, 10)), 255, 12);  // straight colour, not premultiplied
    EXPECT_EQ(qAlpha(decoded.pixel(300, 150)), 255);
}

// A WebP side has at most 16383 pixels. The sizes go one over in width, one over in height and far
// over in width, and the last check shows that exactly 16383 still encodes.
TEST(ImageExportService, WebPRefusesImagesLargerThanTheFormatAllows)
{
    const ImageExportService service;
    for (const QSize size : {QSize(16384, 1), QSize(1, 16384), QSize(20000, 20)}) {
        SCOPED_TRACE(size.width());
        QImage image(size, QImage::Format_RGBA8888_Premultiplied);
        image.fill(Qt::red);
        try {
            service.webpData(image, 0.9);
            ADD_FAILURE() << "encoded an oversized image";
        } catch (const ImageExportError& error) {
            EXPECT_EQ(error.code(), ImageExportError::Code::cannotEncodeWebP);
            EXPECT_EQ(error.description(), QStringLiteral("Could not encode the screenshot as WebP."));
            EXPECT_TRUE(error.detail().contains(QStringLiteral("16383")));
        }
    }
    QImage largest(16383, 2, QImage::Format_RGBA8888_Premultiplied);
    largest.fill(Qt::blue);
    EXPECT_EQ(decodeWebP(service.webpData(largest, 0.5)).width(), 16383);
}

// A null image must raise the error rather than give empty or broken bytes that could later be
// saved as a file.
TEST(ImageExportService, EncodersRefuseAnEmptyImage)
{
    const ImageExportService service;
    EXPECT_THROW(service.jpegData(QImage(), 0.9), ImageExportError);
    EXPECT_THROW(service.webpData(QImage(), 0.9), ImageExportError);
    EXPECT_THROW(service.pdfData(QImage()), ImageExportError);
}

TEST(ImageExportService, PdfPageIsTheImageSizeAndHoldsTheImageLosslessly)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()) {
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    }
    const ImageExportService service;
    for (const bool transparent : {false, true}) {
        SCOPED_TRACE(transparent);
        // A fresh folder per pass, because extractPdfImages counts whatever numbered image files
        // it finds.
        TempDir dir;
        const QImage source = screenshotLike(301, 173, transparent);
        const QByteArray pdf = service.pdfData(source);
        EXPECT_TRUE(pdf.startsWith("%PDF-1."));
        EXPECT_TRUE(pdf.contains("/MediaBox [0 0 301 173]"));
        // DCTDecode is the PDF filter for JPEG data, so its absence rules out that lossy storage.
        // SMask refers to the alpha channel, and an opaque image must not get one.
        EXPECT_FALSE(pdf.contains("/DCTDecode"));
        EXPECT_EQ(pdf.contains("/SMask"), transparent);
        // Comes before the extraction because it writes the doc.pdf that is read there.
        const QImage page = renderPdf(pdf, dir);
        ASSERT_EQ(page.size(), source.size());
        // The rasteriser may move edges by a fraction of a pixel, so only on average.
        EXPECT_LT(compareRGB(overWhite(source), page).mean, 2.0);

        // The embedded pixels, extracted as they are stored: exactly the straight-alpha image.
        const QList<QImage> embedded = extractPdfImages(dir);
        ASSERT_EQ(embedded.size(), transparent ? 2 : 1);
        const QImage straight = source.convertToFormat(QImage::Format_RGBA8888);
        // Qt's own un-premultiplication rounds a little differently from ours.
        EXPECT_LE(compareRGB(straight, embedded[0]).max, transparent ? 1 : 0);
        if (transparent) {
            const QImage mask = embedded[1].convertToFormat(QImage::Format_Grayscale8);
            for (const QPoint at : {QPoint(5, 5), QPoint(100, 10), QPoint(300, 150)}) {
                EXPECT_EQ(qGray(mask.pixel(at)), qAlpha(straight.pixel(at)));
            }
        }
    }
}

TEST(ImageExportService, OnePixelPdfHasAOnePointPage)
{
    const ImageExportService service;
    QImage pixel = makeBitmap(1, 1);
    pixel.fill(QColor(10, 20, 30));
    const QByteArray pdf = service.pdfData(pixel);
    EXPECT_TRUE(pdf.contains("/MediaBox [0 0 1 1]"));
    EXPECT_TRUE(pdf.trimmed().endsWith("%%EOF"));
    // The text checks above need no tool, so a missing pdftoppm just leaves out the render check
    // instead of skipping the test.
    if (!QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()) {
        TempDir dir;
        const QImage page = renderPdf(pdf, dir);
        ASSERT_EQ(page.size(), QSize(1, 1));
        EXPECT_LE(std::abs(qRed(page.pixel(0, 0)) - 10), 2);
        EXPECT_LE(std::abs(qBlue(page.pixel(0, 0)) - 30), 2);
    }
}

TEST(ImageExportService, PruningPreviewsReportsOnlyWhetherItSucceeded)
{
    TempDir root;
    const ImageExportService service(TemporaryPreviewFileStore(root.path(), ImageExportService::kPreviewExpirationInterval));
    const QString old = service.temporaryPreviewStore.write("png", "old", QDateTime::currentDateTime().addSecs(-7300));
    const QString fresh = service.temporaryPreviewStore.write("png", "fresh", QDateTime::currentDateTime());
    ASSERT_TRUE(QFile::exists(old));
    // The write stamps the file now; age it the way time would.
    QFile oldFile(old);
    // The file must be open for setFileTime to work; the new time is 7300 seconds back, a little
    // over two hours.
    ASSERT_TRUE(oldFile.open(QIODevice::ReadWrite));
    ASSERT_TRUE(oldFile.setFileTime(QDateTime::currentDateTime().addSecs(-7300), QFileDevice::FileModificationTime));
    oldFile.close();

    EXPECT_TRUE(QCoro::waitFor(service.pruneExpiredPreviews()));
    EXPECT_FALSE(QFile::exists(old));
    EXPECT_TRUE(QFile::exists(fresh));

    // A preview folder replaced by a link is refused: no exception escapes, the answer is false.
    TempDir elsewhere;
    // The folder has to go first, since QFile::link does not replace an existing entry. This part
    // comes last because it destroys the previews checked above.
    QDir(service.temporaryPreviewStore.directory()).removeRecursively();
    ASSERT_TRUE(QFile::link(elsewhere.path(), service.temporaryPreviewStore.directory()));
    EXPECT_FALSE(QCoro::waitFor(service.pruneExpiredPreviews()));
}

TEST(ImageExportService, PdfOfOddSizesIsValidWithAndWithoutAlpha)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()) {
        GTEST_SKIP() << "poppler-utils is not installed";
    }
    const ImageExportService service;
    // Single rows, single columns and odd widths are where mistakes in row length show up. The 1x1
    // image with alpha is a fully clear one and still needs its mask.
    for (const QSize size : {QSize(1, 1), QSize(1, 37), QSize(37, 1), QSize(3001, 2), QSize(2, 999)}) {
        for (const bool transparent : {false, true}) {
            SCOPED_TRACE(QStringLiteral("%1x%2 alpha %3").arg(size.width()).arg(size.height()).arg(transparent).toStdString());
            // Columns of distinct colours, so a wrong row length or predictor shows.
            QImage source = makeBitmap(size.width(), size.height());
            for (int y = 0; y < size.height(); ++y) {
                for (int x = 0; x < size.width(); ++x) {
                    // Neighbours in a row differ by 37 in red: (0,0) is (0, 0, 0) and (1,0) is
                    // (37, 5, 0). With transparency, alpha alternates like a chessboard between 0
                    // and 255. Without values in between, premultiplying loses no colour in opaque
                    // pixels, so an exact comparison is possible below.
                    const QColor colour((x * 37 + y * 11) % 256, (x * 5) % 256, (y * 13) % 256,
                                        transparent ? (x + y) % 2 ? 255 : 0 : 255);
                    source.setPixelColor(x, y, colour);
                }
            }
            TempDir dir;
            const QByteArray pdf = service.pdfData(source);
            QFile f(dir.file("doc.pdf"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(pdf);
            f.close();

            QProcess info;
            info.start(QStringLiteral("pdfinfo"), {dir.file("doc.pdf")});
            ASSERT_TRUE(info.waitForFinished(30000));
            const QString out = QString::fromUtf8(info.readAllStandardOutput());
            const QString errors = QString::fromUtf8(info.readAllStandardError());
            EXPECT_EQ(info.exitCode(), 0) << errors.toStdString();
            EXPECT_TRUE(errors.isEmpty()) << errors.toStdString();  // poppler complains about broken files
            EXPECT_TRUE(out.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\n")))) << out.toStdString();
            EXPECT_TRUE(out.contains(QRegularExpression(
                QStringLiteral("Page size:\\s+%1 x %2 pts\n").arg(size.width()).arg(size.height()))))
                << out.toStdString();

            EXPECT_EQ(renderPdf(pdf, dir).size(), size);

            // The stored pixels, exactly.
            const QList<QImage> embedded = extractPdfImages(dir);
            ASSERT_EQ(embedded.size(), transparent ? 2 : 1);
            ASSERT_EQ(embedded[0].size(), size);
            const QImage straight = source.convertToFormat(QImage::Format_RGBA8888);
            QImage opaqueColours = straight;
            QImage storedColours = embedded[0].convertToFormat(QImage::Format_RGBA8888);
            for (int y = 0; y < size.height(); ++y) {
                for (int x = 0; x < size.width(); ++x) {
                    if (qAlpha(straight.pixel(x, y)) == 0) {  // no colour to keep under a clear pixel
                        opaqueColours.setPixel(x, y, 0);
                        storedColours.setPixel(x, y, 0);
                    }
                }
            }
            EXPECT_EQ(compareRGB(opaqueColours, storedColours).max, 0);
            if (transparent) {
                const QImage mask = embedded[1].convertToFormat(QImage::Format_Grayscale8);
                ASSERT_EQ(mask.size(), size);
                for (int y = 0; y < size.height(); ++y) {
                    for (int x = 0; x < size.width(); ++x) {
                        // ASSERT stops at the first wrong pixel; at 3001x2 up to 6002 failures
                        // could be printed otherwise.
                        ASSERT_EQ(qGray(mask.pixel(x, y)), qAlpha(straight.pixel(x, y))) << x << "," << y;
                    }
                }
            }
        }
    }
}
