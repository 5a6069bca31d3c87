/*
 * Builds the float tensors that the two OCR models take as input. Both paths share a core:
 * drawnOverWhite yields an opaque bitmap of the target size, and writePlanes turns its bytes into
 * channel planes through lookup tables. Detection chooses its size in detectionSize and builds its
 * tables from the configuration on each call. Recognition prepares each crop as its own
 * RecognitionRow first, because the batch width is known only after the last crop, and then copies
 * the rows into one block.
 */
#include "core/ocr/PaddleOCRImagePreprocessor.h"

#include <QColorSpace>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "core/image/Bitmap.h"
#include "core/ocr/PaddleOCRShapeText.h"

namespace tavrinox {

// describe runs in the base initialiser, ahead of the move into shape_, and so sees the shape
// intact.
PaddleOCRImagePreprocessorError::PaddleOCRImagePreprocessorError(Code code, std::vector<std::int64_t> shape)
    : TypedError(code, describe(code, shape)), shape_(std::move(shape))
{
}

PaddleOCRImagePreprocessorError
PaddleOCRImagePreprocessorError::invalidRecognitionShape(std::vector<std::int64_t> shape)
{
    return {Code::invalidRecognitionShape, std::move(shape)};
}

PaddleOCRImagePreprocessorError PaddleOCRImagePreprocessorError::invalidImageSize()
{
    return {Code::invalidImageSize, {}};
}

PaddleOCRImagePreprocessorError PaddleOCRImagePreprocessorError::cannotCreateBitmapContext()
{
    return {Code::cannotCreateBitmapContext, {}};
}

QString PaddleOCRImagePreprocessorError::describe(Code code, const std::vector<std::int64_t>& shape)
{
    switch (code) {
    case Code::invalidRecognitionShape:
        return QStringLiteral("PP-OCR recognition image shape is invalid: %1.").arg(paddleOCRShapeText(shape));
    case Code::invalidImageSize:
        return QStringLiteral("Image size is invalid for OCR preprocessing.");
    case Code::cannotCreateBitmapContext:
        return QStringLiteral("Could not create OCR preprocessing bitmap context.");
    }
    return {};
}

namespace {

using Error = PaddleOCRImagePreprocessorError;

// Widest canvas of one recognition row, in pixels. A line that would need more is squeezed
// horizontally into it.
constexpr std::int64_t kMaxRecognitionCanvasWidth = 3200;
// Same bound as makeBitmap: far above any real capture, below what would exhaust memory.
constexpr std::int64_t kMaxPixels = std::int64_t(1) << 28;

// Entry k of both lists belongs to plane k, not to a fixed colour: in bgr order plane 0 holds blue
// and still uses entry 0.
const std::vector<float> kDefaultMean{0.485f, 0.456f, 0.406f};
const std::vector<float> kDefaultStandardDeviation{0.229f, 0.224f, 0.225f};

// Which byte of an RGBA pixel goes into each plane, in the model's order.
std::array<int, 3> channelBytes(PaddleOCRImageChannelOrder order)
{
    return order == PaddleOCRImageChannelOrder::rgb ? std::array<int, 3>{0, 1, 2} : std::array<int, 3>{2, 1, 0};
}

bool fitsBitmap(std::int64_t width, std::int64_t height)
{
    // Dividing avoids an overflow in width * height and needs the height > 0 test before it. A
    // height of 1024 admits widths up to 262144.
    return width > 0 && height > 0 && width <= std::numeric_limits<int>::max()
        && height <= std::numeric_limits<int>::max() && width <= kMaxPixels / height;
}

// The image stretched over width x height pixels and composited over opaque white in sRGB.
QImage drawnOverWhite(const QImage& image, std::int64_t width, std::int64_t height)
{
    if (!fitsBitmap(width, height)) {
        throw Error::cannotCreateBitmapContext();
    }
    QImage canvas = makeBitmap(int(width), int(height));
    if (canvas.isNull()) {
        throw Error::cannotCreateBitmapContext();
    }
    canvas.fill(Qt::white);

    QImage source = image;
    // An image without a colour space is taken to be sRGB already and is drawn unconverted.
    if (source.colorSpace().isValid() && source.colorSpace() != QColorSpace(QColorSpace::SRgb)) {
        source = source.convertedToColorSpace(QColorSpace::SRgb);
    }
    // QImage's smooth scaling averages areas when shrinking, where a painter would only sample.
    if (source.width() != width || source.height() != height) {
        source = source.scaled(int(width), int(height), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    // QImage reports a failed conversion or scaling as a null image. Drawing that would leave a
    // plain white canvas, which would pass for a real input.
    if (source.isNull()) {
        throw Error::cannotCreateBitmapContext();
    }
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(0, 0, int(width), int(height)), source);
    // Ended by hand so that the painter has let go of the canvas before it is returned.
    painter.end();
    return canvas;
}

// Writes the three channel planes of an opaque RGBA bitmap through one 256-entry table per plane.
// A plane row is `stride` floats apart from the next; columns beyond the bitmap stay untouched.
void writePlanes(const QImage& bitmap, PaddleOCRImageChannelOrder order,
                 const std::array<std::array<float, 256>, 3>& tables, float* out, std::int64_t stride)
{
    const std::array<int, 3> bytes = channelBytes(order);
    const std::int64_t width = bitmap.width();
    const std::int64_t height = bitmap.height();
    // The stride sets the plane size, not the bitmap width: with stride 100 and height 48 the
    // planes start at 0, 4800 and 9600 even if the bitmap is 60 wide. out must hold 3 * stride *
    // height floats, and the stride must not be less than the width.
    const std::int64_t planeSize = stride * height;
    for (std::int64_t y = 0; y < height; ++y) {
        const uchar* pixel = bitmap.constScanLine(int(y));
        for (int plane = 0; plane < 3; ++plane) {
            const std::array<float, 256>& table = tables[plane];
            const int byte = bytes[plane];
            float* row = out + plane * planeSize + y * stride;
            for (std::int64_t x = 0; x < width; ++x) {
                row[x] = table[pixel[x * 4 + byte]];
            }
        }
    }
}

// Float to integer truncation towards zero; a value outside 64 bits cannot be drawn.
std::int64_t truncated(float value)
{
    // The negated form also catches NaN, for which the cast below would be undefined. The bound
    // lies just under 2^63.
    if (!(std::fabs(value) < 9.2e18f)) {
        throw Error::cannotCreateBitmapContext();
    }
    return static_cast<std::int64_t>(value);
}

// Rounds to the nearest multiple of 32, with halves going up and 32 as the least result: 47 gives
// 32, 48 gives 64, 10 gives 32.
std::int64_t snappedTo32(std::int64_t side)
{
    const double snapped = std::round(double(side) / 32.0) * 32.0;
    return std::max<std::int64_t>(32, static_cast<std::int64_t>(snapped));
}

// Works in a fixed order: ratio from the limit rule, truncation to whole pixels, cap by
// maxSideLimit, then snapping to 32. Because snapping comes last, a side capped at 1010 ends up as
// 1024.
PaddleOCRImageSize detectionSize(std::int64_t w, std::int64_t h, const PaddleOCRDetectionConfig& config)
{
    const std::int64_t limit = config.limitSideLength;
    // The comparisons below use the raw limit, but the ratios use this floor of 32, so a limit of
    // 0 or less cannot produce a zero or negative ratio.
    const float target = float(std::max<std::int64_t>(limit, 32));
    const std::int64_t shorter = std::min(w, h);
    const std::int64_t longer = std::max(w, h);
    float ratio = 1;
    // This type only enlarges: with a limit of 640, an 800 x 320 image gets ratio 2 and becomes
    // 1600 x 640.
    if (config.limitType == QLatin1String("min")) {
        ratio = shorter >= limit ? 1.0f : target / float(shorter);
    } else if (config.limitType == QLatin1String("resize_long")) {
        // Scales in both directions, so that the longer side meets the target whether it was
        // larger or smaller.
        ratio = target / float(longer);
    } else {
        // Any other type only shrinks: with a limit of 960, a 1920 x 1080 image becomes 960 x 540,
        // which snaps to 960 x 544.
        ratio = longer <= limit ? 1.0f : target / float(longer);
    }
    // Truncation can reach 0 for a very flat image, such as one 5000 x 3 shrunk to a longer side
    // of 960, hence the minimum of 1.
    std::int64_t width = std::max<std::int64_t>(1, truncated(float(w) * ratio));
    std::int64_t height = std::max<std::int64_t>(1, truncated(float(h) * ratio));

    const std::int64_t resizedLonger = std::max(width, height);
    // A maxSideLimit of 0 or less switches the cap off. Otherwise both sides shrink by one factor:
    // 8000 x 2000 under a cap of 4000 becomes 4000 x 1000.
    if (config.maxSideLimit > 0 && config.maxSideLimit < resizedLonger) {
        const float scale = float(config.maxSideLimit) / float(resizedLonger);
        width = std::max<std::int64_t>(1, truncated(float(width) * scale));
        height = std::max<std::int64_t>(1, truncated(float(height) * scale));
    }
    // Keeps both sides small enough for the conversions in snappedTo32. drawnOverWhite tests the
    // snapped size again, since rounding up may push it over the limit.
    if (!fitsBitmap(width, height)) {
        throw Error::cannotCreateBitmapContext();
    }
    return {snappedTo32(width), snappedTo32(height)};
}

// One prepared crop: three planes of model height rows, each canvasWidth floats long. The width
// can differ from crop to crop.
struct RecognitionRow {
    std::vector<float> data;
    std::int64_t canvasWidth = 0;
};

const std::array<std::array<float, 256>, 3>& recognitionTables()
{
    // Built on first use and then shared; the language makes this initialisation thread-safe. Byte
    // 0 maps to -1 and byte 255 to 1, alike for all three planes.
    static const std::array<std::array<float, 256>, 3> tables = [] {
        std::array<float, 256> table{};
        for (int v = 0; v < 256; ++v) {
            table[v] = float(v) / 127.5f - 1.0f;
        }
        return std::array<std::array<float, 256>, 3>{table, table, table};
    }();
    return tables;
}

// Scales a crop to the model height with its aspect ratio kept, using two widths: resizedWidth is
// what the image covers, canvasWidth what the row occupies. For a 48 high model with minimum width
// 320, a 100 x 50 crop covers 96 of 320 columns, and a 1000 x 50 crop fills a canvas of 960.
RecognitionRow recognitionRow(const QImage& crop, std::int64_t modelHeight, std::int64_t minimumWidth,
                              PaddleOCRImageChannelOrder order)
{
    if (crop.width() < 1 || crop.height() < 1) {
        throw Error::invalidImageSize();
    }
    const float aspect = float(crop.width()) / float(crop.height());
    const float limit = float(kMaxRecognitionCanvasWidth);
    // Clamping to the cap before the conversion keeps the value in range and changes no result.
    const float canvas = std::min(std::ceil(std::max(float(minimumWidth) / float(modelHeight), aspect)
                                            * float(modelHeight)), limit);
    // The cap is applied last, so a configured minimum width above it is cut down too.
    const std::int64_t canvasWidth
        = std::min(std::max(static_cast<std::int64_t>(canvas), minimumWidth), kMaxRecognitionCanvasWidth);
    const float resized = std::min(std::ceil(aspect * float(modelHeight)), limit);
    // The image may not be wider than the canvas, because canvasWidth is the stride in writePlanes
    // and a wider bitmap would spill into the next row.
    const std::int64_t resizedWidth
        = std::max<std::int64_t>(1, std::min(static_cast<std::int64_t>(resized), canvasWidth));
    // drawnOverWhite checks only the resized image; this covers the canvas, which may be wider and
    // sets the allocation below.
    if (!fitsBitmap(canvasWidth, modelHeight)) {
        throw Error::cannotCreateBitmapContext();
    }

    const QImage bitmap = drawnOverWhite(crop, resizedWidth, modelHeight);
    RecognitionRow row;
    row.canvasWidth = canvasWidth;
    // The zeros left to the right of the image lie midway between black at -1 and white at 1.
    row.data.assign(std::size_t(3 * modelHeight * canvasWidth), 0.0f);
    writePlanes(bitmap, order, recognitionTables(), row.data.data(), canvasWidth);
    return row;
}

} // namespace

namespace PaddleOCRImagePreprocessor {

PaddleOCRTensor detectionTensor(const QImage& image, const PaddleOCRDetectionConfig& config)
{
    if (image.width() <= 0 || image.height() <= 0) {
        throw Error::invalidImageSize();
    }
    const PaddleOCRImageSize size = detectionSize(image.width(), image.height(), config);
    const QImage bitmap = drawnOverWhite(image, size.width, size.height);

    const PaddleOCRNormalizeConfig& normalize = config.normalize;
    // Any count other than three selects the whole default list; values are not mixed.
    const std::vector<float>& mean = normalize.mean.size() == 3 ? normalize.mean : kDefaultMean;
    const std::vector<float>& deviation
        = normalize.standardDeviation.size() == 3 ? normalize.standardDeviation : kDefaultStandardDeviation;
    std::array<std::array<float, 256>, 3> tables{};
    for (int k = 0; k < 3; ++k) {
        const float offset = mean[k] / deviation[k];
        for (int v = 0; v < 256; ++v) {
            const float scaled = float(v) * normalize.scale;
            // Equals (v * scale - mean) / deviation. With scale 1/255, mean 0.485 and deviation
            // 0.229, byte 255 gives about 2.249.
            tables[k][v] = scaled / deviation[k] - offset;
        }
    }

    PaddleOCRTensor tensor;
    tensor.data.assign(std::size_t(3 * size.width * size.height), 0.0f);
    writePlanes(bitmap, config.channelOrder, tables, tensor.data.data(), size.width);
    tensor.shape = {1, 3, size.height, size.width};
    tensor.originalSize = {image.width(), image.height()};
    tensor.resizedSize = size;
    return tensor;
}

PaddleOCRTensor recognitionTensor(const QImage& crop, const PaddleOCRRecognitionConfig& config)
{
    return recognitionBatch({crop}, config);
}

PaddleOCRTensor recognitionBatch(const std::vector<QImage>& crops, const PaddleOCRRecognitionConfig& config)
{
    if (crops.empty()) {
        throw Error::invalidImageSize();
    }
    const std::vector<std::int64_t>& shape = config.imageShape;
    // Entries past the third are ignored. The first must be 3 because writePlanes produces exactly
    // three planes.
    if (shape.size() < 3 || shape[0] != 3 || shape[1] <= 0 || shape[2] <= 0) {
        throw Error::invalidRecognitionShape(shape);
    }
    const std::int64_t modelHeight = shape[1];
    const std::int64_t minimumWidth = shape[2];

    std::vector<RecognitionRow> rows;
    rows.reserve(crops.size());
    std::int64_t batchWidth = 0;
    for (const QImage& crop : crops) {
        rows.push_back(recognitionRow(crop, modelHeight, minimumWidth, config.channelOrder));
        // The widest canvas sets the width for all, so the padding of a crop depends on the others
        // in its batch.
        batchWidth = std::max(batchWidth, rows.back().canvasWidth);
    }

    const std::int64_t count = std::int64_t(rows.size());
    const std::int64_t planeRows = 3 * modelHeight;
    PaddleOCRTensor tensor;
    tensor.data.assign(std::size_t(count * planeRows * batchWidth), 0.0f);
    for (std::int64_t i = 0; i < count; ++i) {
        const RecognitionRow& row = rows[std::size_t(i)];
        float* block = tensor.data.data() + i * planeRows * batchWidth;
        for (std::int64_t r = 0; r < planeRows; ++r) {
            // Copied row by row because source and target strides differ: a 320 wide row in a 960
            // wide batch fills 320 floats and leaves 640 zeros from the assign above.
            std::copy_n(row.data.data() + r * row.canvasWidth, row.canvasWidth, block + r * batchWidth);
        }
    }
    tensor.shape = {count, 3, modelHeight, batchWidth};
    tensor.originalSize = {crops.front().width(), crops.front().height()};
    tensor.resizedSize = {batchWidth, modelHeight};
    return tensor;
}

} // namespace PaddleOCRImagePreprocessor

} // namespace tavrinox
