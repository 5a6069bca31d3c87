/*
 * Turns an image into the bytes of a JPEG, WebP or PDF file held in memory. The three encoders
 * first pass the image through srgbBitmap, so they work on the same byte layout and colour space,
 * and then treat alpha as their format needs: flattened for JPEG, straight for WebP and PDF. JPEG
 * goes through Qt, WebP through libwebp, and the PDF is written by hand with PdfDocument. Failures
 * leave as ImageExportError with a detail text. Pruning old previews is separate work, run on a
 * pool thread and awaited.
 */
#include "app/output/ImageExportService.h"

#include "core/image/Bitmap.h"

#include <QBuffer>
#include <QDateTime>
#include <QtConcurrent/QtConcurrentRun>
#include <QColorSpace>
#include <QImageWriter>
#include <QPainter>

#include <qcoro/qcorofuture.h>
#include <webp/encode.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace tavrinox {

namespace {

// The image as premultiplied RGBA bytes in sRGB, as the encoders read it.
QImage srgbBitmap(const QImage& image)
{
    // A null bitmap is passed on as it is, so each caller checks for it and throws with its own
    // code.
    QImage bitmap = asBitmap(image);
    // An image without a valid colour space is left unconverted and so treated as sRGB.
    if (!bitmap.isNull() && bitmap.colorSpace().isValid() && bitmap.colorSpace() != QColorSpace(QColorSpace::SRgb)) {
        bitmap = bitmap.convertedToColorSpace(QColorSpace::SRgb);
        // The conversion may change the pixel format, and the callers index the bytes as R, G, B,
        // A, so the layout is set again.
        bitmap = asBitmap(bitmap);
    }
    return bitmap;
}

// Looks at the fourth byte of each pixel and stops at the first one that is not fully opaque.
bool isOpaque(const QImage& bitmap)
{
    for (int y = 0; y < bitmap.height(); ++y) {
        const uchar* row = bitmap.constScanLine(y);
        for (int x = 0; x < bitmap.width(); ++x) {
            if (row[4 * x + 3] != 255) {
                return false;
            }
        }
    }
    return true;
}

// The zlib stream of the data (what a PDF FlateDecode filter reads).
QByteArray zlibStream(const QByteArray& raw)
{
    QByteArray compressed = qCompress(raw, 6);
    // Four bytes or fewer means there is no stream behind the length prefix; the empty result
    // stands for failure.
    if (compressed.size() <= 4) {
        return {};
    }
    return compressed.mid(4);  // qCompress puts the uncompressed length in front
}

// Collects the objects of a PDF file in one buffer and notes where each begins. Numbers are
// reserved first so that objects can refer to others written later. Each reserved number must be
// written before finish, because its offset stays -1 until then and would be printed into the
// table.
class PdfDocument {
public:
    // Numbers start at 1, so object n keeps its offset at index n - 1 and callers can use 0 for an
    // absent object.
    int reserveObject()
    {
        offsets_.append(-1);
        return int(offsets_.size());
    }
    void writeObject(int number, const QByteArray& dictionary, const QByteArray* stream = nullptr)
    {
        // Taken before anything is appended, since the offset must point at the object's own
        // header.
        offsets_[number - 1] = data_.size();
        data_ += QByteArray::number(number) + " 0 obj\n" + dictionary;
        if (stream) {
            data_ += "\nstream\n" + *stream + "\nendstream";
        }
        data_ += "\nendobj\n";
    }
    QByteArray finish(int root)
    {
        // The cross-reference table has 20 bytes per entry, which readers rely on to jump to an
        // object. The file header takes 15 bytes, so the object written first gets "0000000015
        // 00000 n ". The counts are one higher than the number of objects because entry 0 heads
        // the free list.
        const qsizetype xref = data_.size();
        data_ += "xref\n0 " + QByteArray::number(offsets_.size() + 1) + "\n0000000000 65535 f \n";
        for (const qsizetype offset : offsets_) {
            data_ += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
        }
        data_ += "trailer\n<< /Size " + QByteArray::number(offsets_.size() + 1) + " /Root "
                 + QByteArray::number(root) + " 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
        // Gives the buffer away, so the document cannot be used after this call.
        return std::move(data_);
    }

private:
    // The bytes above 127 in the second line tell transfer tools that the file is binary.
    QByteArray data_ = QByteArray("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    QList<qsizetype> offsets_;
};

// The length is that of the compressed stream, as stored in the file.
QByteArray streamDictionary(const QByteArray& entries, qsizetype length)
{
    return "<< " + entries + " /Filter /FlateDecode /Length " + QByteArray::number(length) + " >>";
}

} // namespace

// Clamps to the range: 0.01 gives 0.05, 0.8 stays 0.8, and 3 gives 1.
double ImageExportService::jpegCompressionFactor(double quality)
{
    if (!(quality >= 0.05)) {  // also NaN
        return 0.05;
    }
    return std::min(quality, 1.0);
}

// Scales the same range by 100: 0.8 gives 80, while NaN and values up to 0.05 give 5.
float ImageExportService::webpQuality(double quality)
{
    if (!(quality > 0.05)) {
        return 5.0f;
    }
    return float(std::min(quality, 1.0) * 100.0);
}

// Divides each colour by alpha, adding half of alpha first so that the result is rounded. A colour
// of 64 at alpha 128 becomes (64 * 255 + 64) / 128 = 128.
void ImageExportService::unpremultiplyRGBA(uchar* pixels, qsizetype pixelCount)
{
    for (qsizetype i = 0; i < pixelCount; ++i) {
        uchar* p = pixels + 4 * i;
        const unsigned a = p[3];
        // Alpha 0 would divide by zero, and at 255 both forms are equal.
        if (a == 0 || a == 255) {
            continue;
        }
        for (int c = 0; c < 3; ++c) {
            // A colour larger than its alpha would pass 255 and wrap around in the byte; 200 at
            // alpha 100 comes to 510 and is capped.
            p[c] = uchar(std::min(255u, (p[c] * 255u + a / 2) / a));
        }
    }
}

QByteArray ImageExportService::jpegData(const QImage& image, double quality) const
{
    const QImage bitmap = srgbBitmap(image);
    if (bitmap.isNull()) {
        throw ImageExportError(ImageExportError::Code::cannotEncodeJPEG, QStringLiteral("empty image"));
    }
    QImage flat;
    // An opaque image can simply drop its alpha byte; any other is painted over white, which
    // blends the translucent pixels.
    if (isOpaque(bitmap)) {
        flat = bitmap.convertToFormat(QImage::Format_RGB888);
    } else {
        flat = QImage(bitmap.size(), QImage::Format_RGB888);
        flat.fill(Qt::white);
        QPainter painter(&flat);
        painter.drawImage(0, 0, bitmap);
    }
    // The flattened image was made without a colour space, so it is tagged before writing.
    flat.setColorSpace(QColorSpace::SRgb);

    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    // Qt counts quality from 0 to 100, so a factor of 0.8 becomes 80.
    writer.setQuality(qRound(jpegCompressionFactor(quality) * 100.0));
    if (!writer.write(flat) || data.isEmpty()) {
        throw ImageExportError(ImageExportError::Code::cannotEncodeJPEG, writer.errorString());
    }
    return data;
}

QByteArray ImageExportService::webpData(const QImage& image, double quality) const
{
    using Code = ImageExportError::Code;
    const qint64 width = image.width();
    const qint64 height = image.height();
    // The width limit keeps a row of 4-byte pixels within an int: 536870911 * 4 = 2147483644. A
    // null image has width 0 and ends here. The height is checked before it is used as a divisor.
    if (width < 1 || width > 536870911 || height < 1 || height > std::numeric_limits<int32_t>::max()
        || width * 4 > std::numeric_limits<qint64>::max() / height) {
        throw ImageExportError(Code::cannotEncodeWebP, QStringLiteral("invalid image size"));
    }
    // libwebp would refuse these only after the whole image was converted.
    if (width > kMaxWebPDimension || height > kMaxWebPDimension) {
        throw ImageExportError(Code::cannotEncodeWebP,
                               QStringLiteral("%1 x %2 pixels is larger than WebP allows (%3 per side)")
                                   .arg(width)
                                   .arg(height)
                                   .arg(kMaxWebPDimension));
    }

    QImage pixels = srgbBitmap(image);
    if (pixels.isNull()) {
        throw ImageExportError(Code::cannotEncodeWebP, QStringLiteral("cannot create bitmap"));
    }
    // The pixels are changed in place below, so this image needs its own copy of any data it
    // shares.
    pixels.detach();
    uchar* bytes = pixels.bits();
    const int stride = int(pixels.bytesPerLine());
    // Goes row by row because a row may be padded beyond its pixels.
    for (int y = 0; y < pixels.height(); ++y) {
        unpremultiplyRGBA(bytes + qsizetype(y) * stride, pixels.width());
    }

    WebPConfig config;
    // Fills in the lossy defaults for this quality; it fails when the header and the linked
    // library differ in their ABI.
    if (!WebPConfigInitInternal(&config, WEBP_PRESET_DEFAULT, webpQuality(quality), WEBP_ENCODER_ABI_VERSION)) {
        throw ImageExportError(Code::cannotEncodeWebP, QStringLiteral("config"));
    }
    // Method 0 is the fastest and gives larger files; the thread level lets libwebp use a second
    // thread.
    config.method = 0;
    config.thread_level = 1;
    if (!WebPValidateConfig(&config)) {
        throw ImageExportError(Code::cannotEncodeWebP, QStringLiteral("config validation"));
    }

    // Owns the picture and the writer from here on, so they are released on every path,
    // also when copying the output throws.
    struct Encoding {
        WebPPicture picture;
        WebPMemoryWriter writer;
        // Set once the picture is initialised; freeing it earlier would act on indeterminate
        // pointers.
        bool pictureReady = false;
        ~Encoding()
        {
            WebPMemoryWriterClear(&writer);
            if (pictureReady) {
                WebPPictureFree(&picture);
            }
        }
    } encoding;
    // Must come before the next throw, because the destructor clears the writer in every case.
    WebPMemoryWriterInit(&encoding.writer);
    WebPPicture& picture = encoding.picture;
    if (!WebPPictureInitInternal(&picture, WEBP_ENCODER_ABI_VERSION)) {
        throw ImageExportError(Code::cannotEncodeWebP, QStringLiteral("picture"));
    }
    encoding.pictureReady = true;
    // The import reads the size from the picture, so both sides are set first.
    picture.width = int(width);
    picture.height = int(height);
    if (!WebPPictureImportRGBA(&picture, bytes, stride)) {
        throw ImageExportError(Code::cannotEncodeWebP, QStringLiteral("import"));
    }
    // WebPMemoryWrite finds its target through custom_ptr, so the two are set together.
    picture.writer = WebPMemoryWrite;
    picture.custom_ptr = &encoding.writer;

    if (!WebPEncode(&config, &picture) || encoding.writer.size == 0) {
        throw ImageExportError(Code::cannotEncodeWebP, QStringLiteral("libwebp error %1").arg(picture.error_code));
    }
    // A deep copy, since the writer's memory is released when this function returns.
    const QByteArray result(reinterpret_cast<const char*>(encoding.writer.mem), qsizetype(encoding.writer.size));
    return result;
}

QByteArray ImageExportService::pdfData(const QImage& image) const
{
    using Code = ImageExportError::Code;
    QImage pixels = srgbBitmap(image);
    if (pixels.isNull()) {
        throw ImageExportError(Code::cannotEncodePDF, QStringLiteral("empty image"));
    }
    const int width = pixels.width();
    const int height = pixels.height();

    // PDF images carry straight colour with the alpha as a separate soft mask. Rows are stored
    // with the PNG "up" predictor (each row minus the one above): screenshots compress far better.
    const qsizetype rgbRow = 1 + qsizetype(width) * 3;
    const qsizetype alphaRow = 1 + qsizetype(width);
    QByteArray rgb(rgbRow * height, Qt::Uninitialized);
    QByteArray alpha(alphaRow * height, Qt::Uninitialized);
    // Starts as zeros because the predictor takes the row above the first one as zero; the first
    // row is therefore stored unchanged.
    std::vector<uchar> above(size_t(width) * 4, 0);
    std::vector<uchar> current(size_t(width) * 4);
    bool hasAlpha = false;
    for (int y = 0; y < height; ++y) {
        // Works on a copy of the row, without its padding, so the bitmap itself stays
        // premultiplied.
        std::copy_n(pixels.constScanLine(y), current.size(), current.data());
        unpremultiplyRGBA(current.data(), width);
        uchar* rgbOut = reinterpret_cast<uchar*>(rgb.data()) + rgbRow * y;
        uchar* alphaOut = reinterpret_cast<uchar*>(alpha.data()) + alphaRow * y;
        *rgbOut++ = 2;
        *alphaOut++ = 2;
        // The differences wrap modulo 256 and the reader's sums wrap back: 10 below 250 is stored
        // as 16, and 16 + 250 = 266 gives 10 again.
        const uchar* p = current.data();
        const uchar* q = above.data();
        for (int x = 0; x < width; ++x, p += 4, q += 4) {
            *rgbOut++ = uchar(p[0] - q[0]);
            *rgbOut++ = uchar(p[1] - q[1]);
            *rgbOut++ = uchar(p[2] - q[2]);
            *alphaOut++ = uchar(p[3] - q[3]);
            hasAlpha = hasAlpha || p[3] != 255;
        }
        // The straight-alpha row becomes the row above; the older buffer is overwritten in the
        // next round.
        std::swap(above, current);
    }

    const QByteArray rgbStream = zlibStream(rgb);
    // Raw bytes are dropped as soon as they are compressed, to lower the peak memory use.
    rgb.clear();
    const QByteArray alphaStream = hasAlpha ? zlibStream(alpha) : QByteArray();
    alpha.clear();
    const QByteArray icc = zlibStream(QColorSpace(QColorSpace::SRgb).iccProfile());
    // A missing ICC stream is no failure: the image then uses plain DeviceRGB.
    if (rgbStream.isEmpty() || (hasAlpha && alphaStream.isEmpty())) {
        throw ImageExportError(Code::cannotEncodePDF, QStringLiteral("compression failed"));
    }

    const QByteArray w = QByteArray::number(width);
    const QByteArray h = QByteArray::number(height);
    PdfDocument pdf;
    const int catalog = pdf.reserveObject();
    const int pages = pdf.reserveObject();
    const int page = pdf.reserveObject();
    const int contents = pdf.reserveObject();
    const int imageObject = pdf.reserveObject();
    // The optional objects are reserved just when they will be written, as finish lists every
    // reserved number.
    const int colorSpace = icc.isEmpty() ? 0 : pdf.reserveObject();
    const int mask = hasAlpha ? pdf.reserveObject() : 0;

    pdf.writeObject(catalog, "<< /Type /Catalog /Pages " + QByteArray::number(pages) + " 0 R >>");
    pdf.writeObject(pages, "<< /Type /Pages /Kids [" + QByteArray::number(page) + " 0 R] /Count 1 >>");
    pdf.writeObject(page, "<< /Type /Page /Parent " + QByteArray::number(pages) + " 0 R /MediaBox [0 0 " + w + " "
                              + h + "] /Resources << /XObject << /Im0 " + QByteArray::number(imageObject)
                              + " 0 R >> >> /Contents " + QByteArray::number(contents) + " 0 R >>");
    // An image fills the unit square, so the matrix stretches it over the page: 800 by 600 pixels
    // give "q 800 0 0 600 0 0 cm /Im0 Do Q".
    const QByteArray drawing = "q " + w + " 0 0 " + h + " 0 0 cm /Im0 Do Q";
    pdf.writeObject(contents, "<< /Length " + QByteArray::number(drawing.size()) + " >>", &drawing);
    const QByteArray imageEntries = "/Type /XObject /Subtype /Image /Width " + w + " /Height " + h
                                    + " /BitsPerComponent 8 /ColorSpace "
                                    + (colorSpace ? "[/ICCBased " + QByteArray::number(colorSpace) + " 0 R]" : QByteArray("/DeviceRGB"))
                                    + (mask ? " /SMask " + QByteArray::number(mask) + " 0 R" : QByteArray());
    // Must match the rows built above: with the colour count added, a reader expects one filter
    // byte plus width * 3 bytes for the image, or width bytes for the mask.
    const QByteArray predictor = " /DecodeParms << /Predictor 12 /BitsPerComponent 8 /Columns " + w + " /Colors ";
    pdf.writeObject(imageObject, streamDictionary(imageEntries + predictor + "3 >>", rgbStream.size()), &rgbStream);
    if (colorSpace) {
        pdf.writeObject(colorSpace, streamDictionary("/N 3 /Alternate /DeviceRGB", icc.size()), &icc);
    }
    if (mask) {
        const QByteArray maskEntries = "/Type /XObject /Subtype /Image /Width " + w + " /Height " + h
                                       + " /BitsPerComponent 8 /ColorSpace /DeviceGray";
        pdf.writeObject(mask, streamDictionary(maskEntries + predictor + "1 >>", alphaStream.size()), &alphaStream);
    }
    return pdf.finish(catalog);
}

QCoro::Task<bool> ImageExportService::pruneExpiredPreviews() const
{
    // The future is built outside the co_await expression: g++ 12 destroys temporaries of a
    // co_await operand twice.
    QFuture<bool> pruning = QtConcurrent::run([store = temporaryPreviewStore]() {
        // An exception would otherwise travel through the future to the awaiting coroutine.
        try {
            store.pruneExpired(QDateTime::currentDateTime());
            return true;
        } catch (...) {
            return false;
        }
    });
    const bool pruned = co_await pruning;
    co_return pruned;
}

} // namespace tavrinox
