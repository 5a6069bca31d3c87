/*
 * Feeds short config texts to the detection and recognition parsers and compares the resulting
 * records with expected ones. Detection goes through a table in which each text is paired with the
 * change it should make to a default record, so a rejected value shows up as no change. The same
 * table runs a second time under a comma-decimal locale to show that number parsing does not
 * depend on it. Recognition tests cover the character dictionary, whose absence is an error, and
 * the other fields, which fall back to defaults.
 */
#include "core/ocr/PaddleOCRModelConfig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>

#include "tests/core/ocr/CommaDecimalLocale.h"
#include "tests/support/QtPrinters.h"

using namespace tavrinox;
namespace Parser = PaddleOCRModelConfigParser;

namespace {

using Channel = PaddleOCRImageChannelOrder;

// Compares field by field so that a failure names the setting that differs. A NaN field would fail
// here even against itself, which is why NaN has a test of its own.
void expectSameConfig(const PaddleOCRDetectionConfig& actual, const PaddleOCRDetectionConfig& expected)
{
    EXPECT_EQ(actual.modelName, expected.modelName);
    EXPECT_EQ(actual.threshold, expected.threshold);
    EXPECT_EQ(actual.boxThreshold, expected.boxThreshold);
    EXPECT_EQ(actual.maxCandidates, expected.maxCandidates);
    EXPECT_EQ(actual.unclipRatio, expected.unclipRatio);
    EXPECT_EQ(actual.limitSideLength, expected.limitSideLength);
    EXPECT_EQ(actual.limitType, expected.limitType);
    EXPECT_EQ(actual.maxSideLimit, expected.maxSideLimit);
    EXPECT_EQ(actual.channelOrder, expected.channelOrder);
    EXPECT_EQ(actual.normalize.scale, expected.normalize.scale);
    EXPECT_EQ(actual.normalize.mean, expected.normalize.mean);
    EXPECT_EQ(actual.normalize.standardDeviation, expected.normalize.standardDeviation);
}

struct DetectionCase {
    const char* text;
    // An empty function means that the text must leave every default in place.
    std::function<void(PaddleOCRDetectionConfig&)> change;  // applied to the defaults
};

// A value counts only if its whole text is a number, so a trailing comment or a second slash
// rejects it and the default stays. Text values keep such a comment as part of the value. In the
// backslash case the parser receives four backslashes and returns two, as each escaped pair
// becomes one. For the size limit, "limit_side_len" wins over "resize_long" unless it cannot be
// read. 9223372036854775808 is one above the largest 64-bit integer and is rejected, while its
// negative is exactly the smallest and is accepted.
const DetectionCase kDetectionCases[] = {
    {"", [](auto&) {}},
    // Fractions and number texts, at any indentation.
    {"PreProcess:\n  - NormalizeImage:\n      scale: 1./255.\n", [](auto& c) { c.normalize.scale = float(1.0 / 255.0); }},
    {"scale: 0.5/0", [](auto&) {}},
    {"scale: 1/2/3", [](auto&) {}},
    {"scale: 1 / 4", [](auto& c) { c.normalize.scale = 0.25f; }},
    {"scale: /4", [](auto&) {}},
    {"scale: 4/", [](auto&) {}},
    {"scale: .5", [](auto& c) { c.normalize.scale = 0.5f; }},
    {"scale: 255.", [](auto& c) { c.normalize.scale = 255.0f; }},
    {"scale: 1..", [](auto& c) { c.normalize.scale = 1.0f; }},
    {"scale: +2e-1", [](auto& c) { c.normalize.scale = 0.2f; }},
    {"scale: 0x10", [](auto& c) { c.normalize.scale = 16.0f; }},
    {"scale: -inf", [](auto& c) { c.normalize.scale = -std::numeric_limits<float>::infinity(); }},
    {"scale: '0.25'", [](auto& c) { c.normalize.scale = 0.25f; }},
    {"scale: 0,5", [](auto&) {}},
    {"scale: 1e3x", [](auto&) {}},
    {"scale:", [](auto&) {}},
    {"thresh: 0.3 # binarisation", [](auto&) {}},
    {"thresh: 0.3\nbox_thresh: 0.6\nunclip_ratio: 2", [](auto& c) {
         // Three settings from one text, with a whole number accepted where a fraction is usual.
         c.threshold = 0.3f;
         c.boxThreshold = 0.6f;
         c.unclipRatio = 2.0f;
     }},
    {"box_thresh: 0.6", [](auto& c) { c.boxThreshold = 0.6f; }},  // not taken for "thresh"
    // Scalars: first line wins, quotes, empty values.
    {"model_name: A\nGlobal:\n  model_name: B\n", [](auto& c) { c.modelName = "A"; }},
    {"model_name:", [](auto& c) { c.modelName = ""; }},
    {"model_name: 'it''s'", [](auto& c) { c.modelName = "it's"; }},
    {"model_name: \"a\\\"b\\\\\\\\c\"", [](auto& c) { c.modelName = "a\"b\\\\c"; }},
    {"model_name: \"", [](auto& c) { c.modelName = "\""; }},
    {"model_name: x # y", [](auto& c) { c.modelName = "x # y"; }},
    {"img_mode: RGB", [](auto& c) { c.channelOrder = Channel::rgb; }},
    {"img_mode: 'rgb'", [](auto& c) { c.channelOrder = Channel::rgb; }},
    {"img_mode: \" rgb \"", [](auto& c) { c.channelOrder = Channel::rgb; }},
    {"img_mode: BGR", [](auto&) {}},
    {"img_mode: rgba", [](auto&) {}},
    {"limit_type: Min", [](auto& c) { c.limitType = "Min"; }},
    {"limit_type:", [](auto& c) { c.limitType = ""; }},
    // Integers.
    {"resize_long: 960", [](auto& c) { c.limitSideLength = 960; }},
    {"limit_side_len: abc\nresize_long: 960", [](auto& c) { c.limitSideLength = 960; }},
    {"limit_side_len: 640\nresize_long: 960", [](auto& c) { c.limitSideLength = 640; }},
    {"max_candidates: 7.5", [](auto&) {}},
    {"max_candidates: 1e3", [](auto&) {}},
    {"max_candidates: +42", [](auto& c) { c.maxCandidates = 42; }},
    {"max_candidates: '12'", [](auto& c) { c.maxCandidates = 12; }},
    {"max_candidates: 4 2", [](auto&) {}},
    {"max_candidates: -", [](auto&) {}},
    {"max_candidates: 9223372036854775808", [](auto&) {}},
    {"max_candidates: -9223372036854775808", [](auto& c) { c.maxCandidates = std::numeric_limits<std::int64_t>::min(); }},
    {"max_side_limit: -5", [](auto& c) { c.maxSideLimit = -5; }},
    // Number lists.
    {"mean:\n- 0.5\n- x\n- 0.25\n", [](auto& c) { c.normalize.mean = {0.5f, 0.25f}; }},
    {"mean: [0.5, 0.5, 0.5]\n- 0.1", [](auto&) {}},
    {"mean:\n- x\n- 0,5\n", [](auto&) {}},
    {"  std:\n    - '0.5'\n    - 1/4\n    - 1.\n", [](auto& c) { c.normalize.standardDeviation = {0.5f, 0.25f, 1.0f}; }},
    // Carriage return and line feed pairs do not end lines: one line, only its start can match.
    {"model_name: A\r\nthresh: 0.3\r\n", [](auto& c) { c.modelName = "A\r\nthresh: 0.3"; }},
    {"thresh: 0.3\r\nmodel_name: A", [](auto&) {}},
};

void checkDetectionCases()
{
    for (const DetectionCase& c : kDetectionCases) {
        SCOPED_TRACE(c.text);
        // The expectation starts from the record's own defaults, so this table cannot notice a
        // default that changed; the test with literal values does that.
        PaddleOCRDetectionConfig expected;
        c.change(expected);
        expectSameConfig(Parser::parseDetectionConfig(QString::fromUtf8(c.text)), expected);
    }
}

} // namespace

TEST(PaddleOCRModelConfig, DefaultDetectionRecord)
{
    // Empty text is valid for detection: every field falls back. For recognition it throws, as
    // there is no dictionary.
    const PaddleOCRDetectionConfig config = Parser::parseDetectionConfig({});
    EXPECT_EQ(config.modelName, "PP-OCRv6_tiny_det");
    EXPECT_EQ(config.threshold, 0.2f);
    EXPECT_EQ(config.boxThreshold, 0.4f);
    EXPECT_EQ(config.maxCandidates, 3000);
    EXPECT_EQ(config.unclipRatio, 1.4f);
    EXPECT_EQ(config.limitSideLength, 736);
    EXPECT_EQ(config.limitType, "max");
    EXPECT_EQ(config.maxSideLimit, 4000);
    EXPECT_EQ(config.channelOrder, Channel::bgr);
    EXPECT_EQ(config.normalize.scale, 1.0f / 255.0f);
    EXPECT_EQ(config.normalize.mean, (std::vector<float>{0.485f, 0.456f, 0.406f}));
    EXPECT_EQ(config.normalize.standardDeviation, (std::vector<float>{0.229f, 0.224f, 0.225f}));
}

TEST(PaddleOCRModelConfig, DetectionSettings)
{
    checkDetectionCases();
}

TEST(PaddleOCRModelConfig, NotANumberIsTakenAsRead)
{
    // The word "nan" is accepted as a number, but 0/0 is refused for its zero denominator before
    // it could turn into NaN.
    const PaddleOCRDetectionConfig config = Parser::parseDetectionConfig("thresh: nan\nunclip_ratio: 0/0");
    EXPECT_TRUE(std::isnan(config.threshold));
    EXPECT_EQ(config.unclipRatio, 1.4f);  // zero denominator
    // Comparing the record with itself shows that its equality goes by field values and not by
    // identity.
    EXPECT_NE(config, config);            // NaN never equals anything
}

TEST(PaddleOCRModelConfig, NumbersIgnoreCommaDecimalLocales)
{
    // Has to stay alive until the end of the test, since the parses and the final check below are
    // meant to run with it in place.
    test::CommaDecimalLocale comma;
    checkDetectionCases();
    // With commas read as decimal points, the threshold would become 0.3 and the scale 1.5 / 3 =
    // 0.5. Both texts must be rejected instead, and the list must drop "0,5" and keep only 0.15.
    const PaddleOCRDetectionConfig config
        = Parser::parseDetectionConfig("thresh: 0,3\nbox_thresh: 0.6\nscale: 1,5/3\nmean:\n- 0,5\n- 1.5e-1\n");
    EXPECT_EQ(config.threshold, 0.2f);
    EXPECT_EQ(config.boxThreshold, 0.6f);
    EXPECT_EQ(config.normalize.scale, 1.0f / 255.0f);
    EXPECT_EQ(config.normalize.mean, std::vector<float>{0.15f});
    // The checks above have already run by now; skipping only reports that the C library part had
    // no locale to work with.
    if (!comma.cLibraryActive()) {
        GTEST_SKIP() << "no comma-decimal locale for the C library: checked under C++ and Qt locales only";
    }
    // Without this check the test could pass simply because the locale was never switched.
    EXPECT_EQ(std::strtod("0,5", nullptr), 0.5);  // the C library really reads commas now
}

TEST(PaddleOCRModelConfig, CharacterDictionaryItems)
{
    struct Case {
        const char* text;
        QStringList expected;
    };
    // One space or tab after the dash is removed and the rest is kept, so "-   b  " gives "  b  ".
    // A dash with nothing after it is an empty entry, while "-b" is not an item. Blank lines are
    // skipped. Other lines are passed over before the first item but end the list after it, which
    // is why "z" and "c" are missing from the results. Duplicates stay, since each entry has its
    // own position. A header with an inline value does not count, and the search goes on to the
    // next one.
    const Case cases[] = {
        {"character_dict:\n\n- a\n- ' '\n- ''''\n\nmodel_name: x\n- z\n", {"a", " ", "'"}},
        {"character_dict:\n-\n- \n-b\n- c\n", {"", ""}},
        {"character_dict:\n-   b  \n", {"  b  "}},
        {"character_dict:\n-\tx\n\t  - \"\\\"\"\n", {"x", "\""}},
        {"  character_dict:  \n  - a\n  - a\n", {"a", "a"}},
        {"character_dict:\n- #\n- -\n- é\n", {"#", "-", "é"}},
        {"character_dict: []\ncharacter_dict:\n- k\n", {"k"}},
        {"Global:\n  character_dict:\n  not an item\n  - y\n", {"y"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Parser::parseRecognitionConfig(QString::fromUtf8(c.text)).characterDictionary, c.expected);
    }
}

TEST(PaddleOCRModelConfig, RecognitionSettings)
{
    // Each recognition text here carries a dictionary, because without one the parser throws
    // before the other fields can be checked.
    const PaddleOCRRecognitionConfig defaults = Parser::parseRecognitionConfig("character_dict:\n- a\n");
    EXPECT_EQ(defaults.modelName, "PP-OCRv6_tiny_rec");
    EXPECT_EQ(defaults.imageShape, (std::vector<std::int64_t>{3, 48, 320}));
    EXPECT_EQ(defaults.channelOrder, Channel::bgr);

    // Keys are found at any depth and under any heading. The unreadable item "x" is dropped
    // without ending the list, leaving 3, 32, 100.
    const PaddleOCRRecognitionConfig read = Parser::parseRecognitionConfig(
        "Global:\n  model_name: rec\nPreProcess:\n  image_shape:\n  - 3\n  - 32\n  - x\n  - 100\n"
        "img_mode: RGB\nPostProcess:\n  character_dict:\n  - a\n");
    EXPECT_EQ(read.modelName, "rec");
    EXPECT_EQ(read.imageShape, (std::vector<std::int64_t>{3, 32, 100}));
    EXPECT_EQ(read.channelOrder, Channel::rgb);

    // Inline lists are not read, so the default shape stays.
    EXPECT_EQ(Parser::parseRecognitionConfig("image_shape: [3, 32, 100]\ncharacter_dict:\n- a\n").imageShape,
              (std::vector<std::int64_t>{3, 48, 320}));
    // 1.5 is not an integer, and a list left with no readable items counts as absent.
    EXPECT_EQ(Parser::parseRecognitionConfig("image_shape:\n- 1.5\ncharacter_dict:\n- a\n").imageShape,
              (std::vector<std::int64_t>{3, 48, 320}));
}

TEST(PaddleOCRModelConfig, MissingDictionaryThrows)
{
    // Other valid settings do not make up for a missing dictionary. In the last text the carriage
    // returns keep the lines from being split, so the header line is never recognised.
    const char* texts[] = {
        "",
        "model_name: rec\nimage_shape:\n- 3\n- 48\n- 320\nimg_mode: RGB\n",
        "character_dict:\n",
        "character_dict:\n\nmodel_name: x\n",
        "character_dict: [a, b]\n",
        "character_dict:\r\n- a\r\n- b\r\n",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        try {
            Parser::parseRecognitionConfig(QString::fromUtf8(text));
            // Reached only when nothing was thrown. The failure is not fatal, so the remaining
            // texts are still tried.
            ADD_FAILURE() << "no error";
        } catch (const PaddleOCRModelConfigParserError& error) {
            EXPECT_EQ(error.code(), PaddleOCRModelConfigParserError::Code::emptyCharacterDictionary);
            EXPECT_EQ(error.description(), "PP-OCR recognition character dictionary is empty.");
        }
    }
    // Built directly, as none of the texts above leads to this error.
    EXPECT_EQ(PaddleOCRModelConfigParserError::missingField("scale").description(),
              "PP-OCR model config is missing scale.");
}
