/*
 * Runs small solid-colour images through the detection and recognition preprocessing and checks
 * the tensors that come out: their sizes, channel order, normalization, padding and colour
 * matching. Solid input survives scaling unchanged, so expected values can be worked out by hand
 * and compared exactly for whole planes. Detection tests vary the config and read one image's
 * tensor, while recognition tests also cover the canvas to the right of the scaled image and
 * batches of unequal widths. The last groups check which error wins for bad input and how tagged
 * colour spaces affect the values.
 */
#include "core/ocr/PaddleOCRImagePreprocessor.h"

#include <gtest/gtest.h>

#include "tests/support/ExpectError.h"

#include <QColor>
#include <QColorSpace>
#include <QImage>

#include <functional>

#include "tests/support/QtPrinters.h"

using namespace tavrinox;
namespace Preprocessor = PaddleOCRImagePreprocessor;
using Error = PaddleOCRImagePreprocessorError;
using Shape = std::vector<std::int64_t>;

namespace {

// The alpha in the colour is kept, because the format has an alpha channel; the transparency tests
// depend on that.
QImage solid(int width, int height, QColor color)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// Every value of one plane of one batch entry, as (x, y) -> value checks.
void expectPlane(const PaddleOCRTensor& tensor, std::int64_t batch, std::int64_t plane,
                 const std::function<float(std::int64_t x, std::int64_t y)>& expected)
{
    const std::int64_t height = tensor.shape[2];
    const std::int64_t width = tensor.shape[3];
    // Data is laid out as batch, plane, row, column with three planes per entry. For batch 1,
    // plane 1 of a 48 x 480 tensor the offset is (1 * 3 + 1) * 48 * 480 = 92160.
    const float* base = tensor.data.data() + (batch * 3 + plane) * height * width;
    for (std::int64_t y = 0; y < height; ++y) {
        for (std::int64_t x = 0; x < width; ++x) {
            // A fatal assertion leaves only this helper, so a wrong plane gives one message
            // instead of one per pixel, and the calling test goes on to its next plane. The
            // comparison is exact, so the expected value must be computed with the same float
            // steps.
            ASSERT_EQ(base[y * width + x], expected(x, y)) << "plane " << plane << " at " << x << "," << y;
        }
    }
}

// Scale 1, mean 0 and deviation 1 leave the raw channel values from 0 to 255 in the tensor, so a
// test can read colours straight from it.
PaddleOCRDetectionConfig identityNormalization(PaddleOCRImageChannelOrder order)
{
    PaddleOCRDetectionConfig config;
    config.channelOrder = order;
    config.normalize = {1.0f, {0, 0, 0}, {1, 1, 1}};
    return config;
}

template <typename Call>
void expectError(Call call, Error::Code code, const QString& description)
{
    test::expectError<Error>(call, code, description);
}

} // namespace

TEST(PaddleOCRImagePreprocessor, DetectionSizes)
{
    struct Case {
        int width, height;
        std::int64_t limit;
        const char* type;
        std::int64_t maxSide;
        std::int64_t expectedWidth, expectedHeight;
    };
    // Sides are scaled first, cut to whole pixels, then rounded to the nearest multiple of 32 with
    // 32 as the minimum. In the first row 441 / 32 is 13.78, which gives 14 * 32 = 448. "max"
    // shrinks only when the long side is over the limit, "min" enlarges only when the short side
    // is under it, and "resize_long" scales either way. The side cap comes before the rounding:
    // 2000 x 1000 capped at 1000 becomes 1000 x 500, then 992 x 512.
    const Case cases[] = {
        {1000, 600, 736, "max", 4000, 736, 448},    // ratio 0.736: 736 x 441
        {500, 300, 736, "max", 4000, 512, 288},     // 15.625 rounds up, 9.375 down
        {10, 10, 736, "max", 4000, 32, 32},
        {1, 1, 736, "max", 4000, 32, 32},
        {48, 47, 736, "max", 4000, 64, 32},
        {100, 50, 960, "resize_long", 4000, 960, 480},
        {2000, 500, 736, "min", 4000, 2944, 736},
        {1000, 800, 736, "min", 4000, 992, 800},
        {2000, 500, 736, "Min", 4000, 736, 192},    // unknown types act as "max"
        {1000, 500, 2000, "resize_long", 1000, 992, 512},
        {1000, 500, 2000, "resize_long", 0, 2016, 992},   // no cap; 62.5 rounds away from zero
        {1000, 500, 2000, "resize_long", -1, 2016, 992},
        {100, 50, 10, "max", 4000, 32, 32},         // a limit below 32 scales to 32
        {20, 10, 10, "max", 4000, 32, 32},          // ... and may enlarge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " " << c.type << " " << c.limit);
        PaddleOCRDetectionConfig config;
        config.limitSideLength = c.limit;
        config.limitType = c.type;
        config.maxSideLimit = c.maxSide;
        const PaddleOCRTensor tensor = Preprocessor::detectionTensor(solid(c.width, c.height, Qt::gray), config);
        // The shape puts height before width, while the size records below put width first.
        EXPECT_EQ(tensor.shape, (Shape{1, 3, c.expectedHeight, c.expectedWidth}));
        EXPECT_EQ(tensor.resizedSize, (PaddleOCRImageSize{c.expectedWidth, c.expectedHeight}));
        EXPECT_EQ(tensor.originalSize, (PaddleOCRImageSize{c.width, c.height}));
        EXPECT_EQ(tensor.data.size(), std::size_t(3 * c.expectedWidth * c.expectedHeight));
    }
}

TEST(PaddleOCRImagePreprocessor, DetectionNormalizesInModelChannelOrder)
{
    // Three different channel values make any swap of planes visible.
    const QImage image = solid(32, 32, QColor(200, 100, 50));
    const PaddleOCRTensor bgr
        = Preprocessor::detectionTensor(image, identityNormalization(PaddleOCRImageChannelOrder::bgr));
    expectPlane(bgr, 0, 0, [](auto, auto) { return 50.0f; });
    expectPlane(bgr, 0, 1, [](auto, auto) { return 100.0f; });
    expectPlane(bgr, 0, 2, [](auto, auto) { return 200.0f; });
    const PaddleOCRTensor rgb
        = Preprocessor::detectionTensor(image, identityNormalization(PaddleOCRImageChannelOrder::rgb));
    expectPlane(rgb, 0, 0, [](auto, auto) { return 200.0f; });
    expectPlane(rgb, 0, 2, [](auto, auto) { return 50.0f; });

    // Mean and deviation index the model's planes; the arithmetic is float, step by step.
    PaddleOCRDetectionConfig config;
    // The channel order is left at its default, blue first, so the first mean and deviation apply
    // to blue.
    config.normalize = {0.5f, {0.1f, 0.2f, 0.3f}, {0.7f, 0.8f, 0.9f}};
    const PaddleOCRTensor normalized = Preprocessor::detectionTensor(image, config);
    const float blue = 50.0f;
    // Scaling, division and subtraction of the divided mean are separate float steps: 25 / 0.7 -
    // 0.1 / 0.7 is about 35.57. Folding them into (25 - 0.1) / 0.7 could change the last bit and
    // fail the exact comparison.
    expectPlane(normalized, 0, 0, [&](auto, auto) { return (blue * 0.5f) / 0.7f - 0.1f / 0.7f; });
}

TEST(PaddleOCRImagePreprocessor, TransparencyComesOutWhite)
{
    PaddleOCRDetectionConfig config;
    // At 40 pixels a side the image is also resized, since 40 / 32 = 1.25 rounds to one block of
    // 32, so the white background has to hold through scaling too.
    const PaddleOCRTensor tensor = Preprocessor::detectionTensor(solid(40, 40, Qt::transparent), config);
    ASSERT_EQ(tensor.shape, (Shape{1, 3, 32, 32}));
    const PaddleOCRNormalizeConfig& n = config.normalize;
    for (int k = 0; k < 3; ++k) {
        // With the default settings plane 0 comes to 1 / 0.229 - 0.485 / 0.229, about 2.249.
        const float white = (255.0f * n.scale) / n.standardDeviation[k] - n.mean[k] / n.standardDeviation[k];
        expectPlane(tensor, 0, k, [&](auto, auto) { return white; });
    }

    // Half-covered black over white.
    const PaddleOCRTensor half = Preprocessor::detectionTensor(
        solid(32, 32, QColor(0, 0, 0, 128)), identityNormalization(PaddleOCRImageChannelOrder::rgb));
    // Black at alpha 128 leaves 255 - 128 = 127 of the white behind it.
    expectPlane(half, 0, 0, [](auto, auto) { return 127.0f; });
}

TEST(PaddleOCRImagePreprocessor, MalformedNormalizationFallsBackPerList)
{
    const QImage image = solid(32, 32, QColor(10, 20, 30));
    // A list of the wrong length is replaced as a whole by the default list; the two given means
    // are not kept and filled up with a third.
    PaddleOCRDetectionConfig twoMeans;
    twoMeans.normalize.mean = {0.1f, 0.2f};
    EXPECT_EQ(Preprocessor::detectionTensor(image, twoMeans).data,
              Preprocessor::detectionTensor(image, PaddleOCRDetectionConfig{}).data);

    // Only the malformed list is replaced. Scale 1 and mean 0 stay as set, so red 10 is divided by
    // the default first deviation and nothing else.
    PaddleOCRDetectionConfig fourDeviations = identityNormalization(PaddleOCRImageChannelOrder::rgb);
    fourDeviations.normalize.standardDeviation = {1, 1, 1, 1};
    const PaddleOCRTensor tensor = Preprocessor::detectionTensor(image, fourDeviations);
    expectPlane(tensor, 0, 0, [](auto, auto) { return 10.0f / 0.229f; });
}

TEST(PaddleOCRImagePreprocessor, RecognitionRowsAndPadding)
{
    struct Case {
        int width, height;
        Shape shape;
        std::int64_t resizedWidth, canvasWidth;
    };
    // The scaled width is width * target height / height, at least 1 and at most 3200: 100 * 48 /
    // 20 = 240, and 1000 * 48 / 10 = 4800 is cut to 3200. The canvas is the larger of that and the
    // shape's third number, again capped at 3200. A fourth number in the shape is accepted and has
    // no effect.
    const Case cases[] = {
        {100, 20, {3, 48, 320}, 240, 320},
        {1000, 10, {3, 48, 320}, 3200, 3200},
        {300, 30, {3, 48, 320}, 480, 480},
        {1, 1000, {3, 48, 320}, 1, 320},
        {10, 40, {3, 32, 16}, 8, 16},
        {100, 20, {3, 48, 5000, 9}, 240, 3200},  // the canvas cap wins over the minimum width
    };
    PaddleOCRRecognitionConfig config;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        config.imageShape = c.shape;
        const PaddleOCRTensor tensor = Preprocessor::recognitionTensor(solid(c.width, c.height, Qt::white), config);
        const std::int64_t height = c.shape[1];
        ASSERT_EQ(tensor.shape, (Shape{1, 3, height, c.canvasWidth}));
        // The reported resized size is the whole canvas with its padding, not the width the image
        // itself takes up.
        EXPECT_EQ(tensor.resizedSize, (PaddleOCRImageSize{c.canvasWidth, height}));
        EXPECT_EQ(tensor.originalSize, (PaddleOCRImageSize{c.width, c.height}));
        for (int k = 0; k < 3; ++k) {
            // White maps to 255 / 127.5 - 1 = 1, and padding is exactly 0, so the switch from 1 to
            // 0 marks where the image ends.
            expectPlane(tensor, 0, k, [&](std::int64_t x, auto) { return x < c.resizedWidth ? 1.0f : 0.0f; });
        }
    }
}

TEST(PaddleOCRImagePreprocessor, RecognitionBatchPadsToWidestCanvas)
{
    PaddleOCRRecognitionConfig config;
    config.channelOrder = PaddleOCRImageChannelOrder::rgb;
    // Alone, the first image would get a 320 canvas and the second 300 * 48 / 30 = 480. A batch
    // needs one common width, so both get 480.
    const PaddleOCRTensor tensor = Preprocessor::recognitionBatch(
        {solid(100, 20, Qt::red), solid(300, 30, Qt::black)}, config);
    ASSERT_EQ(tensor.shape, (Shape{2, 3, 48, 480}));
    // A batch reports the original size of its first image only.
    EXPECT_EQ(tensor.originalSize, (PaddleOCRImageSize{100, 20}));
    EXPECT_EQ(tensor.resizedSize, (PaddleOCRImageSize{480, 48}));
    // Red: 1 in the red plane, -1 elsewhere, over its 240 columns; zeros to 480.
    expectPlane(tensor, 0, 0, [](std::int64_t x, auto) { return x < 240 ? 1.0f : 0.0f; });
    expectPlane(tensor, 0, 2, [](std::int64_t x, auto) { return x < 240 ? -1.0f : 0.0f; });
    // The second image fills all 480 columns, so it has no padding to check.
    expectPlane(tensor, 1, 1, [](auto, auto) { return -1.0f; });

    // With blue first, red moves from plane 0 to plane 2.
    config.channelOrder = PaddleOCRImageChannelOrder::bgr;
    const PaddleOCRTensor bgr = Preprocessor::recognitionTensor(solid(100, 20, Qt::red), config);
    expectPlane(bgr, 0, 2, [](std::int64_t x, auto) { return x < 240 ? 1.0f : 0.0f; });

    // Values run over 127.5 steps from -1 to 1.
    const PaddleOCRTensor gray = Preprocessor::recognitionTensor(solid(48, 48, QColor(51, 51, 51)), config);
    // Gray 51 gives 0.4 - 1 = -0.6 on the 48 columns of the square image.
    expectPlane(gray, 0, 1, [](std::int64_t x, auto) { return x < 48 ? 51.0f / 127.5f - 1.0f : 0.0f; });
}

TEST(PaddleOCRImagePreprocessor, Errors)
{
    const QString invalidSize = "Image size is invalid for OCR preprocessing.";
    PaddleOCRRecognitionConfig config;
    expectError([&] { Preprocessor::detectionTensor(QImage(), PaddleOCRDetectionConfig{}); },
                Error::Code::invalidImageSize, invalidSize);
    expectError([&] { Preprocessor::recognitionTensor(QImage(), config); }, Error::Code::invalidImageSize,
                invalidSize);
    // One null image fails the whole batch, even after a valid one.
    expectError([&] { Preprocessor::recognitionBatch({solid(10, 10, Qt::white), QImage()}, config); },
                Error::Code::invalidImageSize, invalidSize);

    const Shape badShapes[] = {{3, 48}, {1, 48, 320}, {3, 0, 320}, {3, 48, -1}, {}};
    // The last shape is empty and stays in the config after the loop. The empty batch further down
    // needs that: if the shape were checked first, it would raise the shape error instead of the
    // size error.
    for (const Shape& shape : badShapes) {
        config.imageShape = shape;
        QStringList numbers;
        for (std::int64_t n : shape) {
            numbers.append(QString::number(n));
        }
        expectError([&] { Preprocessor::recognitionTensor(solid(10, 10, Qt::white), config); },
                    Error::Code::invalidRecognitionShape,
                    "PP-OCR recognition image shape is invalid: [" + numbers.join(", ") + "].");
    }
    EXPECT_EQ(Error::invalidRecognitionShape({3, 48}).description(),
              "PP-OCR recognition image shape is invalid: [3, 48].");
    // An empty batch is refused before the shape is looked at.
    expectError([&] { Preprocessor::recognitionBatch({}, config); }, Error::Code::invalidImageSize, invalidSize);

    // Sizes no bitmap can hold.
    PaddleOCRDetectionConfig huge;
    huge.limitType = "resize_long";
    // The long side is scaled to 2^40 pixels. With the side cap switched off by 0, nothing reduces
    // it before the bitmap is requested.
    huge.limitSideLength = std::int64_t(1) << 40;
    huge.maxSideLimit = 0;
    expectError([&] { Preprocessor::detectionTensor(solid(10, 10, Qt::white), huge); },
                Error::Code::cannotCreateBitmapContext, "Could not create OCR preprocessing bitmap context.");
    // The shape itself passes validation, as all its numbers are positive and the first is 3. The
    // canvas cap limits only the width, so the height reaches the bitmap step unchanged.
    config.imageShape = {3, std::int64_t(1) << 40, 320};
    expectError([&] { Preprocessor::recognitionTensor(solid(10, 10, Qt::white), config); },
                Error::Code::cannotCreateBitmapContext, "Could not create OCR preprocessing bitmap context.");
}

TEST(PaddleOCRImagePreprocessor, ColoursAreMatchedToSRGB)
{
    const PaddleOCRDetectionConfig config = identityNormalization(PaddleOCRImageChannelOrder::rgb);
    // Setting a colour space only tags the image and leaves its pixel numbers alone, so all three
    // images hold the same bytes and differ just in what these mean.
    QImage untagged = solid(32, 32, QColor(200, 100, 50));
    QImage srgb = untagged;
    srgb.setColorSpace(QColorSpace::SRgb);
    QImage displayP3 = untagged;
    displayP3.setColorSpace(QColorSpace::DisplayP3);
    const std::vector<float> plain = Preprocessor::detectionTensor(untagged, config).data;
    EXPECT_EQ(Preprocessor::detectionTensor(srgb, config).data, plain);
    const std::vector<float> matched = Preprocessor::detectionTensor(displayP3, config).data;
    // The same numbers mean a more saturated red in Display P3.
    EXPECT_GT(matched[0], plain[0]);
    // Index 32 * 32 = 1024 is the first value of plane 1, green, which drops as the red gets more
    // saturated.
    EXPECT_LT(matched[32 * 32], plain[32 * 32]);
}
