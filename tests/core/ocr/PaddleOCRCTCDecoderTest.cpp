/*
 * Checks how rows of class scores become text and a confidence. The helper builds rows in which a
 * chosen class wins each time step, and one shared decoder with a three-entry dictionary reads
 * them under a given shape. The tests cover collapsing repeats, ties, several batch rows, and the
 * errors for an empty dictionary, a wrong value count or an unusable shape.
 */
#include "core/ocr/PaddleOCRCTCDecoder.h"

#include <gtest/gtest.h>

#include "tests/support/ExpectError.h"

#include "tests/support/QtPrinters.h"

using namespace tavrinox;
using Error = PaddleOCRCTCDecoderError;
using Shape = std::vector<std::int64_t>;

namespace {

// best must be below the class count and value above the filler score, or another class wins the
// step.
struct Step {
    std::int64_t best;
    float value;
};

// One row of time steps: the best class gets its value, every other class a lower one.
std::vector<float> logits(const std::vector<Step>& steps, std::int64_t classes, float others = 0.01f)
{
    std::vector<float> values;
    for (const Step& step : steps) {
        for (std::int64_t c = 0; c < classes; ++c) {
            values.push_back(c == step.best ? step.value : others);
        }
    }
    return values;
}

// Class 0 is the blank, 1 to 3 are "a", "b" and "c", and the class after the dictionary is a
// space; hence the 5 classes in most cases.
const PaddleOCRCTCDecoder kDecoder({"a", "b", "c"});

template <typename Call>
void expectError(Call call, Error::Code code, const QString& description)
{
    test::expectError<Error>(call, code, description);
}

} // namespace

TEST(PaddleOCRCTCDecoder, GreedyDecoding)
{
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::int64_t classes;
        PaddleOCRDecodedText expected;
    };
    // In the first case class 1 emits "a" with 0.9, its repeat with 0.8 is dropped, the blank ends
    // the run, and class 1 emits "a" again with 0.6, so the mean is 0.75. Only the first step of a
    // run counts towards the confidence. Class 7 emits nothing and stays out of the mean, yet it
    // separates the two "a" steps around it.
    const Case cases[] = {
        {"repeats collapse", {{1, 0.9f}, {1, 0.8f}, {0, 0.7f}, {1, 0.6f}}, 5, {"aa", (0.9f + 0.6f) / 2.0f}},
        {"blank separates equal classes", {{0, 1}, {2, 0.5f}, {2, 1}, {0, 1}, {2, 0.25f}, {3, 1}, {3, 1}}, 5,
         {"bbc", (0.5f + 0.25f + 1.0f) / 3.0f}},
        {"last class is a space", {{1, 1}, {4, 0.5f}, {2, 1}}, 5, {"a b", (1.0f + 0.5f + 1.0f) / 3.0f}},
        {"all blank", {{0, 0.9f}, {0, 0.9f}}, 5, {"", 0}},
        {"classes beyond the list are skipped", {{1, 0.5f}, {7, 0.9f}, {7, 0.9f}, {1, 1}}, 8, {"aa", 0.75f}},
        {"first step beyond the list", {{7, 0.9f}, {2, 0.5f}}, 8, {"b", 0.5f}},
        {"single class, single step", {{3, 0.3f}}, 5, {"c", 0.3f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Shape shape{1, std::int64_t(c.steps.size()), c.classes};
        EXPECT_EQ(kDecoder.decode(logits(c.steps, c.classes), shape), c.expected);
    }
}

TEST(PaddleOCRCTCDecoder, ArgMaxTiesAndNegativeValues)
{
    // Ties keep the lowest class: with the blank that means nothing is emitted.
    EXPECT_EQ(kDecoder.decode({0.5f, 0.1f, 0.5f, 0.1f, 0.1f}, {1, 1, 5}), (PaddleOCRDecodedText{"", 0}));
    // Classes 2 and 3 tie at 0.5, and the lower one, "b", wins.
    EXPECT_EQ(kDecoder.decode({0.1f, 0.1f, 0.5f, 0.5f, 0.1f}, {1, 1, 5}), (PaddleOCRDecodedText{"b", 0.5f}));
    // Logits need not be probabilities.
    EXPECT_EQ(kDecoder.decode({-5, -4, -6, -1, -3}, {1, 1, 5}), (PaddleOCRDecodedText{"c", -1}));
}

TEST(PaddleOCRCTCDecoder, BatchRowsInOrder)
{
    std::vector<float> values = logits({{1, 1}, {2, 1}, {0, 1}}, 5);
    // Class 3 repeats, so "c" counts once with 0.5 and the space with 1, which gives "c " and
    // 0.75.
    const std::vector<float> second = logits({{3, 0.5f}, {3, 0.5f}, {4, 1}}, 5);
    values.insert(values.end(), second.begin(), second.end());
    EXPECT_EQ(kDecoder.decodeBatch(values, {2, 3, 5}),
              (std::vector<PaddleOCRDecodedText>{{"ab", 1}, {"c ", 0.75f}}));
    const std::vector<float> third = logits({{2, 1}, {0, 1}, {0, 1}}, 5);
    values.insert(values.end(), third.begin(), third.end());
    // decode returns just the first row's text, even with three rows in the batch.
    EXPECT_EQ(kDecoder.decode(values, {3, 3, 5}), (PaddleOCRDecodedText{"ab", 1}));
}

TEST(PaddleOCRCTCDecoder, Errors)
{
    expectError([] { PaddleOCRCTCDecoder decoder(QStringList{}); }, Error::Code::emptyDictionary,
                "PP-OCR character dictionary is empty.");
    // 2 x 3 x 5 needs 30 values; one too few and, below, one too many are both refused.
    expectError([] { kDecoder.decodeBatch(std::vector<float>(29), {2, 3, 5}); },
                Error::Code::outputElementCountMismatch,
                "PP-OCR recognition output element count mismatch: expected 30, got 29.");
    expectError([] { kDecoder.decode(std::vector<float>(31), {2, 3, 5}); }, Error::Code::outputElementCountMismatch,
                "PP-OCR recognition output element count mismatch: expected 30, got 31.");

    struct ShapeCase {
        Shape shape;
        const char* text;
    };
    // A shape needs three positive dimensions. [1, 40] matches the 40 values passed below and
    // still fails for its rank. The last product would be 2 to the power 81, beyond 64 bits, so it
    // must be refused without relying on the multiplied count.
    const ShapeCase shapes[] = {
        {{1, 40}, "[1, 40]"},
        {{1, 0, 5}, "[1, 0, 5]"},
        {{-1, 4, 5}, "[-1, 4, 5]"},
        {{1, 4, 5, 1}, "[1, 4, 5, 1]"},
        {{}, "[]"},
        {{std::int64_t(1) << 40, std::int64_t(1) << 40, 2}, "[1099511627776, 1099511627776, 2]"},
    };
    for (const ShapeCase& c : shapes) {
        SCOPED_TRACE(c.text);
        expectError([&] { kDecoder.decode(std::vector<float>(40), c.shape); }, Error::Code::invalidOutputShape,
                    QStringLiteral("PP-OCR recognition output shape is invalid: %1.").arg(c.text));
    }
}
