/*
 * Turns the raw class scores of a text-line recogniser into strings with a confidence. The
 * constructor fixes the table that maps class indices to characters. decodeBatch checks the shape
 * and the element count before it touches the data, then picks the best class of each step in a
 * row and collapses those picks into text. decode runs the same path and keeps the first row. Bad
 * input surfaces as a PaddleOCRCTCDecoderError whose message is put together at construction.
 */
#include "core/ocr/PaddleOCRCTCDecoder.h"

#include "core/ocr/PaddleOCRShapeText.h"

namespace tavrinox {

// The base class is initialised before the members, so describe still reads the full shape; shape_
// takes it over afterwards.
PaddleOCRCTCDecoderError::PaddleOCRCTCDecoderError(Code code, std::vector<std::int64_t> shape, std::int64_t expected,
                                                   std::int64_t actual)
    : TypedError(code, describe(code, shape, expected, actual)),
      shape_(std::move(shape)),
      expected_(expected),
      actual_(actual)
{
}

PaddleOCRCTCDecoderError PaddleOCRCTCDecoderError::invalidOutputShape(std::vector<std::int64_t> shape)
{
    return {Code::invalidOutputShape, std::move(shape), 0, 0};
}

PaddleOCRCTCDecoderError PaddleOCRCTCDecoderError::outputElementCountMismatch(std::int64_t expected,
                                                                              std::int64_t actual)
{
    return {Code::outputElementCountMismatch, {}, expected, actual};
}

PaddleOCRCTCDecoderError PaddleOCRCTCDecoderError::emptyDictionary()
{
    return {Code::emptyDictionary, {}, 0, 0};
}

QString PaddleOCRCTCDecoderError::describe(Code code, const std::vector<std::int64_t>& shape, std::int64_t expected, std::int64_t actual)
{
    switch (code) {
    case Code::invalidOutputShape:
        return QStringLiteral("PP-OCR recognition output shape is invalid: %1.").arg(paddleOCRShapeText(shape));
    case Code::outputElementCountMismatch:
        return QStringLiteral("PP-OCR recognition output element count mismatch: expected %1, got %2.")
            .arg(expected)
            .arg(actual);
    case Code::emptyDictionary:
        return QStringLiteral("PP-OCR character dictionary is empty.");
    }
    return {};
}

PaddleOCRCTCDecoder::PaddleOCRCTCDecoder(const QStringList& characterDictionary)
{
    if (characterDictionary.isEmpty()) {
        throw PaddleOCRCTCDecoderError::emptyDictionary();
    }
    characters_.reserve(characterDictionary.size() + 2);
    // The blank has to stay first because blankIndex_ is 0. Dictionary entry n (from 0) is
    // therefore class n + 1, and 3 characters give 5 classes, with the space at index 4.
    characters_.append(QStringLiteral("blank"));
    characters_.append(characterDictionary);
    characters_.append(QStringLiteral(" "));
}

std::vector<PaddleOCRDecodedText> PaddleOCRCTCDecoder::decodeBatch(const std::vector<float>& outputData,
                                                                   const std::vector<std::int64_t>& outputShape) const
{
    // The size test comes first so that the three indexings after it are in range.
    if (outputShape.size() != 3 || outputShape[0] <= 0 || outputShape[1] <= 0 || outputShape[2] <= 0) {
        throw PaddleOCRCTCDecoderError::invalidOutputShape(outputShape);
    }
    const std::int64_t batch = outputShape[0];
    const std::int64_t steps = outputShape[1];
    const std::int64_t classes = outputShape[2];
    std::int64_t expected = 0;
    // A shape whose element count does not fit 64 bits cannot describe any output.
    if (__builtin_mul_overflow(batch, steps, &expected) || __builtin_mul_overflow(expected, classes, &expected)) {
        throw PaddleOCRCTCDecoderError::invalidOutputShape(outputShape);
    }
    // This equality bounds the raw pointer arithmetic below: the last element read is batch *
    // steps * classes - 1.
    if (std::int64_t(outputData.size()) != expected) {
        throw PaddleOCRCTCDecoderError::outputElementCountMismatch(expected, std::int64_t(outputData.size()));
    }

    const std::int64_t characterCount = characters_.size();
    std::vector<PaddleOCRDecodedText> results;
    results.reserve(std::size_t(batch));
    // Shared by all rows; each row overwrites every step before it reads any.
    std::vector<std::int64_t> bestClass(static_cast<std::size_t>(steps));
    std::vector<float> bestValue(static_cast<std::size_t>(steps));
    for (std::int64_t row = 0; row < batch; ++row) {
        const float* rowData = outputData.data() + row * steps * classes;
        for (std::int64_t t = 0; t < steps; ++t) {
            const float* values = rowData + t * classes;
            std::int64_t best = 0;
            for (std::int64_t j = 1; j < classes; ++j) {
                // The comparison is strict, so the lowest index wins a tie, and the blank at index
                // 0 wins a tie with any character.
                if (values[j] > values[best]) {
                    best = j;
                }
            }
            bestClass[std::size_t(t)] = best;
            bestValue[std::size_t(t)] = values[best];
        }

        PaddleOCRDecodedText decoded;
        float sum = 0;
        std::int64_t emitted = 0;
        for (std::int64_t t = 0; t < steps; ++t) {
            // Best classes 5 5 0 5 7 7 emit 5, 5, 7: the blank in between lets a doubled character
            // through.
            const std::int64_t cls = bestClass[std::size_t(t)];
            // A repeat is judged against the previous step's raw class, blank or out of range.
            if (cls == blankIndex_ || cls >= characterCount || (t > 0 && cls == bestClass[std::size_t(t - 1)])) {
                continue;
            }
            decoded.text += characters_[cls];
            sum += bestValue[std::size_t(t)];
            ++emitted;
        }
        // Only emitted steps count, so blanks and repeats do not dilute the mean: steps of 0.9 and
        // 0.7 give 0.8. The test for emitted steps avoids 0 / 0 on a row of blanks.
        decoded.confidence = emitted > 0 ? sum / float(emitted) : 0.0f;
        results.push_back(std::move(decoded));
    }
    return results;
}

PaddleOCRDecodedText PaddleOCRCTCDecoder::decode(const std::vector<float>& outputData,
                                                 const std::vector<std::int64_t>& outputShape) const
{
    // The whole batch is decoded although one row is kept, so the cost grows with the batch size.
    std::vector<PaddleOCRDecodedText> results = decodeBatch(outputData, outputShape);
    if (results.empty()) {
        throw PaddleOCRCTCDecoderError::invalidOutputShape(outputShape);
    }
    return std::move(results.front());
}

} // namespace tavrinox
