#pragma once

// Float input tensors for the text detector and the text-line recogniser.

#include <QImage>
#include <QString>

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "core/error/TypedError.h"
#include "core/ocr/PaddleOCRModelConfig.h"

namespace tavrinox {

struct PaddleOCRImageSize {
    std::int64_t width = 0;
    std::int64_t height = 0;

    friend bool operator==(const PaddleOCRImageSize&, const PaddleOCRImageSize&) = default;
};

struct PaddleOCRTensor {
    // Row-major over shape, the last index varying fastest.
    std::vector<float> data;
    // Batch, channels, height, width.
    std::vector<std::int64_t> shape;
    // Pixel size of the source image; for a batch, of its first crop.
    PaddleOCRImageSize originalSize;
    // Width and height of the tensor's planes.
    PaddleOCRImageSize resizedSize;

    friend bool operator==(const PaddleOCRTensor&, const PaddleOCRTensor&) = default;
};

class PaddleOCRImagePreprocessorError : public TypedError {
public:
    enum class Code { invalidRecognitionShape, invalidImageSize, cannotCreateBitmapContext };

    static PaddleOCRImagePreprocessorError invalidRecognitionShape(std::vector<std::int64_t> shape);
    static PaddleOCRImagePreprocessorError invalidImageSize();
    static PaddleOCRImagePreprocessorError cannotCreateBitmapContext();

    Code code() const { return kind<Code>(); }
    // The rejected image shape of invalidRecognitionShape; empty otherwise.
    const std::vector<std::int64_t>& shape() const { return shape_; }

private:
    PaddleOCRImagePreprocessorError(Code code, std::vector<std::int64_t> shape);
    static QString describe(Code code, const std::vector<std::int64_t>& shape);

    std::vector<std::int64_t> shape_;
};

// Images are composited over opaque white in sRGB, so transparent parts read as white. All
// operations are pure and throw PaddleOCRImagePreprocessorError.
namespace PaddleOCRImagePreprocessor {

// [1, 3, H, W]: resized within the side limits to multiples of 32, normalised with the
// model's scale, mean and standard deviation, channel-planar in the model's channel order.
PaddleOCRTensor detectionTensor(const QImage& image, const PaddleOCRDetectionConfig& config);
// A batch of the one crop.
PaddleOCRTensor recognitionTensor(const QImage& crop, const PaddleOCRRecognitionConfig& config);
// [n, 3, model height, batch width]: each crop resized to the model height, scaled to -1...1
// and padded on the right with zeros to the widest crop's canvas.
PaddleOCRTensor recognitionBatch(const std::vector<QImage>& crops, const PaddleOCRRecognitionConfig& config);

} // namespace PaddleOCRImagePreprocessor

} // namespace tavrinox
