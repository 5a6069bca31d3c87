/*
 * Checks how a colour is written as text, matched to a name and stored as JSON. Most tests walk a
 * table of inputs with hand-worked results. RGBColor::make clamps its components, while brace
 * initialisation keeps them raw, and the tests use both forms to show which later steps tolerate
 * out-of-range values. The encoding strings checked here are the same ones that appear in the
 * sample's JSON.
 */
#include "core/color/ColorModel.h"
#include "core/color/ColorSampler.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace tavrinox;

TEST(ColorModel, TextsRoundHalvesUpAndHideAlpha)
{
    struct Case { RGBColor color; const char* hex; const char* rgb; };
    // Each channel is scaled by 255 and rounded: 0.5 gives 127.5, so 128 or 80 in hex, and 0.002
    // gives 0.51, so 1. Rows with alpha 0 still print all three channels.
    const Case cases[] = {
        {RGBColor::make(1, 0.5, 0, 1), "#FF8000", "RGB(255, 128, 0)"},
        {RGBColor::make(1.4, -0.2, 0.2, 2), "#FF0033", "RGB(255, 0, 51)"},
        {RGBColor::make(0.002, 0.002, 0.002, 1), "#010101", "RGB(1, 1, 1)"},
        {RGBColor::make(0.001, 0.999, 0.1, 0), "#00FF1A", "RGB(0, 255, 26)"},
        {RGBColor::make(0, 0, 0, 0), "#000000", "RGB(0, 0, 0)"},
        // Read from JSON without clamping: the texts still stay within one byte.
        {RGBColor{2, -1, 0.5, 1}, "#FF0080", "RGB(255, 0, 128)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.color.hexString(), QString::fromLatin1(c.hex));
        EXPECT_EQ(c.color.rgbString(), QString::fromLatin1(c.rgb));
    }
}

TEST(ColorModel, InitialiserClamps)
{
    EXPECT_EQ(RGBColor::make(1.4, -0.2, 0.2, 2), (RGBColor{1, 0, 0.2, 1}));
    // NaN fails ordinary range comparisons, so it needs its own outcome, which is 0.
    EXPECT_EQ(RGBColor::make(std::nan(""), 0.5, 0.5, 1).red, 0.0);
}

TEST(ColorModel, NearestNameKeepsEarlierEntryOnTies)
{
    struct Case { RGBColor color; const char* name; };
    // The 0.75 grey is as far from the 0.5 grey as from white, and the tie goes to White. Alpha
    // takes no part: fully transparent red is still Red.
    const Case cases[] = {
        {{0.5, 0.5, 0.5, 1}, "Gray"},
        {{0.75, 0.75, 0.75, 1}, "White"},
        {{0, 0.6, 0.5, 1}, "Green"},
        {{0, 0.6, 0.8, 1}, "Cyan"},
        {{1, 0, 0, 0}, "Red"},
        {{0, 0, 0, 0}, "Black"},
        {{1, 0.3, 0.55, 1}, "Pink"},
        {{0.5, 0.3, 0.95, 1}, "Purple"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ColorSampler::nearestName(c.color, ColorSampler::defaultNames()), QString::fromLatin1(c.name));
    }
    EXPECT_EQ(ColorSampler::nearestName({0.5, 0.5, 0.5, 1}, {}), QStringLiteral("Unknown"));
    EXPECT_EQ(ColorSampler::defaultNames().size(), 11);
    // The name is looked up from the components as given, with no conversion out of Display P3
    // first.
    const ColorSample s = ColorSampler::sample({1, 0.5, 0, 1}, ColorEncoding::displayP3, ColorSampler::defaultNames());
    EXPECT_EQ(s, (ColorSample{{1, 0.5, 0, 1}, ColorEncoding::displayP3, QStringLiteral("Orange")}));
}

TEST(ColorModel, EncodingRawValuesRoundTrip)
{
    const char* raws[] = {"native", "genericRGB", "sRGB", "adobeRGB1998", "displayP3"};
    // One index walks both arrays, so raws must follow the order and length of allColorEncodings.
    for (size_t i = 0; i < allColorEncodings.size(); ++i) {
        EXPECT_EQ(rawValue(allColorEncodings[i]), QString::fromLatin1(raws[i]));
        EXPECT_EQ(colorEncodingFromRawValue(QString::fromLatin1(raws[i])), allColorEncodings[i]);
    }
    // Matching is exact, so a different case or a trailing space gives no encoding.
    for (const char* bad : {"P3", "SRGB", "", "native "}) {
        EXPECT_FALSE(colorEncodingFromRawValue(QString::fromLatin1(bad)).has_value()) << bad;
    }
}

TEST(ColorModel, SampleJsonRoundTripsWithoutClampingOrRenaming)
{
    // Red 1.5 and a name of the caller's choosing must both survive, so decoding may neither clamp
    // nor look the name up again.
    const ColorSample sample{{1.5, 0.25, 0, 1}, ColorEncoding::adobeRGB1998, QStringLiteral("Custom")};
    EXPECT_EQ(compactJson(sample.toJson()),
              QByteArray(R"({"color":{"alpha":1,"blue":0,"green":0.25,"red":1.5},"encoding":"adobeRGB1998","nearestName":"Custom"})"));
    EXPECT_EQ(ColorSample::fromJson(JsonValueReader(parseJson(compactJson(sample.toJson())))), sample);
}

TEST(ColorModel, SampleJsonRejectsMissingOrUnknownMembers)
{
    struct Case { const char* json; DecodingErrorKind kind; };
    const Case cases[] = {
        {R"({"color":{"red":1,"green":0,"blue":0,"alpha":1},"encoding":"sRGB"})", DecodingErrorKind::keyNotFound},
        {R"({"color":{"red":1,"green":0,"blue":0,"alpha":1},"encoding":"P3","nearestName":"Red"})",
         DecodingErrorKind::dataCorrupted},
        {R"({"color":{"red":1,"green":0,"blue":0},"encoding":"sRGB","nearestName":"Red"})",
         DecodingErrorKind::keyNotFound},
        {R"({"color":{"red":1,"green":0,"blue":0,"alpha":1},"encoding":3,"nearestName":"Red"})",
         DecodingErrorKind::typeMismatch},
        {R"({"encoding":"sRGB","nearestName":"Red"})", DecodingErrorKind::keyNotFound},
    };
    for (const Case& c : cases) {
        // Catching by hand lets the error's kind be compared, which EXPECT_THROW alone would not
        // do.
        try {
            ColorSample::fromJson(JsonValueReader(parseJson(c.json)));
            ADD_FAILURE() << "decoded " << c.json;
        } catch (const DecodingError& e) {
            EXPECT_EQ(e.kind(), c.kind) << c.json;
        }
    }
}
