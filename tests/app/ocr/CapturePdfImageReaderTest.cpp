/*
 * Writes small drawn images as PDF with the exporter and reads them back, expecting the same
 * pixels. Damaged or foreign data must give an empty result from readCapturePdfImage(), whereas
 * loadRecognitionImage(), which takes a file path, reports it by throwing. The tests share just
 * the drawn sample.
 */
#include "app/ocr/CapturePdfImageReader.h"
#include "app/ocr/TextRecognitionError.h"
#include "app/ocr/TextRecognitionService.h"
#include "app/output/ImageExportService.h"
#include "tests/support/TempDir.h"

#include <QFile>
#include <QPainter>

#include <gtest/gtest.h>

namespace tavrinox {
namespace {

// The two coloured rectangles have unequal red, green and blue values, so swapped channels would
// show up in the comparison.
QImage sample(bool transparentCorner)
{
    QImage image(37, 21, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillRect(3, 4, 20, 9, QColor(200, 30, 60));
    painter.fillRect(25, 2, 8, 15, QColor(10, 140, 250));
    if (transparentCorner) {
        // Source mode replaces the pixels. With the default mode, painting a fully transparent
        // colour would leave the white as it is.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(0, 0, 2, 2, QColor(0, 0, 0, 0));
    }
    return image;
}

TEST(CapturePdfImageReader, ReadsBackThePixelsOurExporterWrote)
{
    ImageExportService exporter(TemporaryPreviewFileStore(QStringLiteral("/nonexistent"), 1));
    for (const bool transparent : {false, true}) {
        const QImage original = sample(transparent);
        const std::optional<QImage> read = readCapturePdfImage(exporter.pdfData(original));
        ASSERT_TRUE(read.has_value());
        // Both sides are brought to one format, so that differences in storage do not count as
        // differences in pixels.
        const QImage a = read->convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QImage b = original.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        ASSERT_EQ(a.size(), b.size());
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                ASSERT_EQ(a.pixel(x, y), b.pixel(x, y)) << x << "," << y;
            }
        }
    }
}

TEST(CapturePdfImageReader, AnythingElseIsNoImage)
{
    ImageExportService exporter(TemporaryPreviewFileStore(QStringLiteral("/nonexistent"), 1));
    const QByteArray pdf = exporter.pdfData(sample(false));
    QByteArray truncated = pdf.left(pdf.size() / 2);
    QByteArray corrupted = pdf;
    // Finds the first stream after the image's dictionary. The keyword and its line break take 7
    // bytes, so an offset of 12 hits the sixth byte of the image data; XOR with a non-zero mask
    // surely changes it.
    corrupted[corrupted.indexOf("stream\n", corrupted.indexOf("/Subtype /Image")) + 12] ^= 0x5a;
    QByteArray hugeClaim = pdf;
    // Width and Columns are changed together, so the two entries still agree with each other about
    // the false size.
    hugeClaim.replace("/Width 37", "/Width 99999");
    hugeClaim.replace("/Columns 37", "/Columns 99999");
    for (const QByteArray& bad : {truncated, corrupted, hugeClaim, QByteArray("%PDF-1.7\n%%EOF\n"), QByteArray()}) {
        EXPECT_FALSE(readCapturePdfImage(bad).has_value());
    }
}

TEST(CapturePdfImageReader, RecognitionLoadsSavedPdfCaptures)
{
    test::TempDir temp;
    ImageExportService exporter(TemporaryPreviewFileStore(QStringLiteral("/nonexistent"), 1));
    QFile good(temp.file("capture.pdf"));
    ASSERT_TRUE(good.open(QIODevice::WriteOnly));
    good.write(exporter.pdfData(sample(false)));
    // Closing writes out buffered data before the file is read again by its path.
    good.close();
    EXPECT_EQ(loadRecognitionImage(temp.file("capture.pdf")).size(), QSize(37, 21));

    QFile bad(temp.file("broken.pdf"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("%PDF-1.4\nnot really\n");
    bad.close();
    EXPECT_THROW(loadRecognitionImage(temp.file("broken.pdf")), TextRecognitionError);
}

} // namespace
} // namespace tavrinox
