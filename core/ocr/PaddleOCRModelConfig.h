#pragma once

// Settings of the text detector and recogniser, read from the subset of their "inference.yml"
// description files that pre- and post-processing need. Every setting has a fixed default.

#include "core/error/TypedError.h"
#include <QString>
#include <QStringList>

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

namespace tavrinox {

enum class PaddleOCRImageChannelOrder { bgr, rgb };

struct PaddleOCRNormalizeConfig {
    float scale = 1.0f / 255.0f;
    std::vector<float> mean{0.485f, 0.456f, 0.406f};
    std::vector<float> standardDeviation{0.229f, 0.224f, 0.225f};

    friend bool operator==(const PaddleOCRNormalizeConfig&, const PaddleOCRNormalizeConfig&) = default;
};

struct PaddleOCRDetectionConfig {
    QString modelName = QStringLiteral("PP-OCRv6_tiny_det");
    float threshold = 0.2f;
    float boxThreshold = 0.4f;
    std::int64_t maxCandidates = 3000;
    float unclipRatio = 1.4f;
    std::int64_t limitSideLength = 736;
    QString limitType = QStringLiteral("max");
    std::int64_t maxSideLimit = 4000;
    PaddleOCRImageChannelOrder channelOrder = PaddleOCRImageChannelOrder::bgr;
    PaddleOCRNormalizeConfig normalize;

    friend bool operator==(const PaddleOCRDetectionConfig&, const PaddleOCRDetectionConfig&) = default;
};

struct PaddleOCRRecognitionConfig {
    QString modelName = QStringLiteral("PP-OCRv6_tiny_rec");
    // Channels, height, width.
    std::vector<std::int64_t> imageShape{3, 48, 320};
    PaddleOCRImageChannelOrder channelOrder = PaddleOCRImageChannelOrder::bgr;
    // The recogniser's output classes in file order, duplicates kept, without the CTC blank.
    QStringList characterDictionary;

    friend bool operator==(const PaddleOCRRecognitionConfig&, const PaddleOCRRecognitionConfig&) = default;
};

class PaddleOCRModelConfigParserError : public TypedError {
public:
    enum class Code { missingField, emptyCharacterDictionary };

    static PaddleOCRModelConfigParserError missingField(const QString& field);
    static PaddleOCRModelConfigParserError emptyCharacterDictionary();

    Code code() const { return kind<Code>(); }
    // The field name of missingField; empty otherwise.
    const QString& field() const { return field_; }

private:
    PaddleOCRModelConfigParserError(Code code, QString field);
    static QString describe(Code code, const QString& field);

    QString field_;
};

// Reads the two description files. Not a YAML reader: it knows a "key: value" scalar line and a
// block list under a "key:" header, each found at any indentation, first occurrence winning.
namespace PaddleOCRModelConfigParser {

// Never fails: a missing or unreadable setting takes its default.
PaddleOCRDetectionConfig parseDetectionConfig(const QString& text);
// Throws PaddleOCRModelConfigParserError (emptyCharacterDictionary) when "character_dict" yields
// no entry.
PaddleOCRRecognitionConfig parseRecognitionConfig(const QString& text);

} // namespace PaddleOCRModelConfigParser

} // namespace tavrinox
