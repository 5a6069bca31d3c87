#pragma once

// Greedy CTC decoding of the text-line recogniser's output: the best class per time step,
// repeats collapsed, the blank class dropped.

#include "core/error/TypedError.h"
#include <QString>
#include <QStringList>

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

namespace tavrinox {

struct PaddleOCRDecodedText {
    QString text;
    float confidence = 0;

    friend bool operator==(const PaddleOCRDecodedText&, const PaddleOCRDecodedText&) = default;
};

class PaddleOCRCTCDecoderError : public TypedError {
public:
    enum class Code { invalidOutputShape, outputElementCountMismatch, emptyDictionary };

    static PaddleOCRCTCDecoderError invalidOutputShape(std::vector<std::int64_t> shape);
    static PaddleOCRCTCDecoderError outputElementCountMismatch(std::int64_t expected, std::int64_t actual);
    static PaddleOCRCTCDecoderError emptyDictionary();

    Code code() const { return kind<Code>(); }
    // The rejected shape of invalidOutputShape.
    const std::vector<std::int64_t>& shape() const { return shape_; }
    // The counts of outputElementCountMismatch.
    std::int64_t expected() const { return expected_; }
    std::int64_t actual() const { return actual_; }

private:
    PaddleOCRCTCDecoderError(Code code, std::vector<std::int64_t> shape, std::int64_t expected, std::int64_t actual);
    static QString describe(Code code, const std::vector<std::int64_t>& shape, std::int64_t expected, std::int64_t actual);

    std::vector<std::int64_t> shape_;
    std::int64_t expected_ = 0;
    std::int64_t actual_ = 0;
};

class PaddleOCRCTCDecoder {
public:
    // Classes: "blank", the dictionary in order, then a space. Throws emptyDictionary.
    explicit PaddleOCRCTCDecoder(const QStringList& characterDictionary);

    // One result per batch row of an output shaped [batch, time steps, classes].
    std::vector<PaddleOCRDecodedText> decodeBatch(const std::vector<float>& outputData,
                                                  const std::vector<std::int64_t>& outputShape) const;
    // The first row's result.
    PaddleOCRDecodedText decode(const std::vector<float>& outputData,
                                const std::vector<std::int64_t>& outputShape) const;

    friend bool operator==(const PaddleOCRCTCDecoder&, const PaddleOCRCTCDecoder&) = default;

private:
    QStringList characters_;
    std::int64_t blankIndex_ = 0;
};

} // namespace tavrinox
