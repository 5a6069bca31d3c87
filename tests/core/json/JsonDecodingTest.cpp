/*
 * Checks how JSON text becomes colours, rectangles, points and integers, and which errors come out
 * when it does not fit. Text goes through parseJson into a JsonValueReader, which converts it to
 * the requested type or throws a DecodingError. Valid values are also written back and read again
 * to show that nothing is lost on the way.
 */
#include "core/json/JsonDecoding.h"
#include "core/style/RGBAColor.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace tavrinox;

namespace {
DecodingError decodeColorError(const char* json)
{
    try {
        // Parsing is inside the try as well, so malformed text and a wrong structure both arrive
        // as the same error type.
        RGBAColor::fromJson(JsonValueReader(parseJson(json)));
    } catch (const DecodingError& e) {
        return e;
    }
    ADD_FAILURE() << "no error for " << json;
    // Reached only when nothing was thrown. The failure is already recorded, and this placeholder
    // merely gives the caller something to compare.
    return DecodingError(DecodingErrorKind::dataCorrupted, {});
}
} // namespace

TEST(JsonDecoding, ColourErrorsCarryKindPathAndText)
{
    // The path names the key where decoding failed. It is empty when the whole document is at
    // fault.
    struct Case { const char* json; DecodingErrorKind kind; const char* description; const char* path; };
    const Case cases[] = {
        {R"({"red":1,"green":0,"blue":0})", DecodingErrorKind::keyNotFound,
         "No value associated with key \"alpha\".", "alpha"},
        {R"({"red":"1","green":0,"blue":0,"alpha":1})", DecodingErrorKind::typeMismatch,
         "Expected to decode Double but found a string instead.", "red"},
        {R"({"red":null,"green":0,"blue":0,"alpha":1})", DecodingErrorKind::valueNotFound,
         "Expected Double value but found null instead.", "red"},
        {R"([1,2])", DecodingErrorKind::typeMismatch,
         "Expected to decode Dictionary but found an array instead.", ""},
        {R"({"red":)", DecodingErrorKind::dataCorrupted, "The given data was not valid JSON.", ""},
    };
    for (const Case& c : cases) {
        const DecodingError e = decodeColorError(c.json);
        EXPECT_EQ(e.kind(), c.kind) << c.json;
        EXPECT_EQ(e.description(), QString::fromUtf8(c.description)) << c.json;
        EXPECT_EQ(e.codingPath(), QString::fromUtf8(c.path)) << c.json;
    }
}

TEST(JsonDecoding, ColourReadsWithoutClampingAndMakeClamps)
{
    const RGBAColor c = RGBAColor::fromJson(JsonValueReader(parseJson(R"({"red":2,"green":-1,"blue":0.5,"alpha":1})")));
    EXPECT_EQ(c, (RGBAColor{2, -1, 0.5, 1}));
    // make limits 2 to 1 and -1 to 0, and turns NaN into 0.
    EXPECT_EQ(RGBAColor::make(2, -1, std::nan(""), 0.25), (RGBAColor{1, 0, 0, 0.25}));
    // The out-of-range components must survive writing too, so toJson may not clamp either.
    EXPECT_EQ(RGBAColor::fromJson(JsonValueReader(c.toJson())), c);
}

TEST(JsonDecoding, RectAndPointForms)
{
    const Rect r(1, 2, 3, 4);
    EXPECT_EQ(JsonValueReader(rectToJson(r)).toRect(), r);
    EXPECT_EQ(JsonValueReader(pointToJson(Point{5, -6})).toPoint(), (Point{5, -6}));
    // The first inner array has one number where two are needed.
    EXPECT_THROW(JsonValueReader(parseJson("[[1],[2,3]]")).toRect(), DecodingError);
}

TEST(JsonDecoding, IntegersKeepAll64Bits)
{
    // 9007199254740993 is 2^53 + 1, which a double would round to 9007199254740992. The largest
    // value would round up to 2^63 and no longer fit. A whole number written as 3.0 is accepted,
    // while 2.5 is refused rather than rounded.
    const QJsonValue doc = parseJson(R"([9223372036854775807, -9223372036854775807, 9007199254740993, 3.0, 2.5])");
    const QJsonArray a = doc.toArray();
    EXPECT_EQ(JsonValueReader(a.at(0)).toInteger(), 9223372036854775807LL);
    EXPECT_EQ(JsonValueReader(a.at(1)).toInteger(), -9223372036854775807LL);
    EXPECT_EQ(JsonValueReader(a.at(2)).toInteger(), 9007199254740993LL);
    EXPECT_EQ(JsonValueReader(a.at(3)).toInteger(), 3);
    EXPECT_THROW(JsonValueReader(a.at(4)).toInteger(), DecodingError);
}
