/*
 * These tests cover how a screenshot style is built, read from JSON, written back and switched to
 * the presentation card. The make functions limit values given in code, whereas reading has its
 * own rules: it fills in absent fields, limits some numbers and turns certain older combinations
 * into the current card look. Plain braces bypass both, which is how the tests state exact
 * expectations and out-of-range inputs. Writing puts out every key, because an absent one would be
 * read back as a default.
 */
#include "core/style/ScreenshotStyle.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tavrinox;

namespace {

// Fields run blur, offsetX, offsetY, opacity, colour. Together with a corner radius of 22, this
// exact shadow is recognised on reading and replaced by the presentation card's.
const ShadowStyle kLegacyShadow{36, 0, 22, 0.3, RGBAColor{0, 0, 0, 1}};

// Parsing happens in here too, so malformed text surfaces from this call as a DecodingError, just
// like a wrong field does.
ScreenshotStyle read(const QByteArray& json) { return ScreenshotStyle::fromJson(JsonValueReader(parseJson(json))); }

QByteArray shadowJson(const ShadowStyle& s) { return compactJson(s.toJson()); }

} // namespace

TEST(ScreenshotStyle, InitialisersClamp)
{
    // Blur is raised to 0 and opacity cut to 1, while a negative offset is legitimate and the
    // colour's red of 2 is not limited here.
    const ShadowStyle s = ShadowStyle::make(-3, -4, 5, 1.5, RGBAColor{2, 0, 0, 1});
    EXPECT_EQ(s, (ShadowStyle{0, -4, 5, 1, RGBAColor{2, 0, 0, 1}}));
    // NaN compares false with everything, so a clamp with its operands swapped could let it
    // through. It has to come out as 0.
    EXPECT_EQ(ShadowStyle::make(std::nan(""), 0, 0, -1, {}).blur, 0);
    EXPECT_EQ(ShadowStyle::make(1, 0, 0, -1, {}).opacity, 0);
    EXPECT_EQ(ScreenshotStyle::make(-5, ShadowStyle::none, BackgroundStyle::white, ScreenshotCardEffect::none)
                  .cornerRadius,
              0);
    EXPECT_EQ(ShadowStyle::defaultTransparentExport, ShadowStyle::presentationCard);
}

TEST(ScreenshotStyle, ReadingAppliesDefaultsAndRewrites)
{
    const ScreenshotStyle card = ScreenshotStyle::presentationCard;
    const ShadowStyle cardShadow = ShadowStyle::presentationCard;
    // Null counts as absent for the top-level fields. The rewrite needs its whole combination:
    // radius 22 alone stays 22, but with the legacy shadow, or with no shadow and effect "none",
    // it becomes 36 with the card shadow and a white background. An effect given as "none"
    // survives that. Radius 36 with a transparent background also reads as the card.
    struct Case { QByteArray json; ScreenshotStyle expected; };
    const Case cases[] = {
        {"{}", card},
        {R"({"cornerRadius":null,"shadow":null,"background":null,"cardEffect":null})", card},
        {R"({"cornerRadius":22,"shadow":)" + shadowJson(kLegacyShadow) + "}", card},
        {R"({"cornerRadius":22,"shadow":)" + shadowJson(ShadowStyle::none) + R"(,"cardEffect":"none"})",
         ScreenshotStyle{36, cardShadow, BackgroundStyle::white, ScreenshotCardEffect::none}},
        {R"({"cornerRadius":22})",
         ScreenshotStyle{22, cardShadow, BackgroundStyle::transparent, ScreenshotCardEffect::presentation}},
        {R"({"cornerRadius":36,"background":"transparent"})", card},
        {R"({"cornerRadius":-5})",
         ScreenshotStyle{0, cardShadow, BackgroundStyle::transparent, ScreenshotCardEffect::presentation}},
        // A shadow without opacity defaults the card effect to none.
        {R"({"cornerRadius":10,"shadow":)" + shadowJson(ShadowStyle::none) + "}",
         ScreenshotStyle{10, ShadowStyle::none, BackgroundStyle::transparent, ScreenshotCardEffect::none}},
        // Opacity and colour are taken as they are, without the initialiser's clamping; a negative
        // blur reads as none.
        {R"({"cornerRadius":4,"background":"white","cardEffect":"none","shadow":{"blur":-2,"offsetX":1,)"
         R"("offsetY":2,"opacity":3,"color":{"red":2,"green":0,"blue":0,"alpha":1}}})",
         ScreenshotStyle{4, ShadowStyle{0, 1, 2, 3, RGBAColor{2, 0, 0, 1}}, BackgroundStyle::white,
                         ScreenshotCardEffect::none}},
        // Almost the legacy shadow is not rewritten: comparison is exact.
        {R"({"cornerRadius":22,"shadow":)" + shadowJson(ShadowStyle{36, 0, 22, 0.30000001, RGBAColor{0, 0, 0, 1}}) +
             R"(,"cardEffect":"none","other":true})",
         ScreenshotStyle{22, ShadowStyle{36, 0, 22, 0.30000001, RGBAColor{0, 0, 0, 1}},
                         BackgroundStyle::transparent, ScreenshotCardEffect::none}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(read(c.json), c.expected) << c.json.toStdString();
    }
}

// A hand-edited style must not make every capture enormous (blur 7000: a minute and 1.5 GB per
// 1080p capture) or impossible (offsets of 1e308).
TEST(ScreenshotStyle, ReadingBringsBlurAndOffsetsIntoTheirRanges)
{
    struct Case { double blur, offsetX, offsetY; ShadowStyle expected; };
    const RGBAColor black{0, 0, 0, 1};
    const Case cases[] = {
        {7000, 0, 0, ShadowStyle{ShadowStyle::kMaximumBlur, 0, 0, 0.3, black}},
        {40, 1e308, -1e308, ShadowStyle{40, ShadowStyle::kMaximumOffset, -ShadowStyle::kMaximumOffset, 0.3, black}},
        {-1e308, -250, 250, ShadowStyle{0, -ShadowStyle::kMaximumOffset, ShadowStyle::kMaximumOffset, 0.3, black}},
        {100, -100, 100, ShadowStyle{100, -100, 100, 0.3, black}},  // the bounds themselves stay
        {12.5, -3.5, 22, ShadowStyle{12.5, -3.5, 22, 0.3, black}},
    };
    for (const Case& c : cases) {
        // Braces keep the out-of-range numbers, so they reach the JSON and it is the reading that
        // limits them. For example, blur -1e308 becomes 0, and offset -250 becomes the negative
        // maximum. Radius 10 keeps the cases clear of the rewrite tied to 22.
        const ShadowStyle stored{c.blur, c.offsetX, c.offsetY, 0.3, black};
        const ScreenshotStyle style = read(R"({"cornerRadius":10,"shadow":)" + shadowJson(stored) + "}");
        EXPECT_EQ(style.shadow, c.expected) << shadowJson(stored).toStdString();
    }
}

TEST(ScreenshotStyle, JsonRoundTripWritesEveryKey)
{
    // Each style must come back exactly, so the text needs enough digits for values such as 0.1,
    // and no rewrite on reading may alter a style that was just written.
    const ScreenshotStyle styles[] = {
        ScreenshotStyle::unmodified,
        ScreenshotStyle::presentationCard,
        ScreenshotStyle{12.5, ShadowStyle{7, -3, 4.25, 0.6, RGBAColor{0.1, 0.2, 0.3, 0.4}},
                        BackgroundStyle::transparent, ScreenshotCardEffect::presentation},
    };
    for (const ScreenshotStyle& s : styles) {
        const QByteArray json = compactJson(s.toJson());
        EXPECT_EQ(read(json), s) << json.toStdString();
    }
    // The plain style is the one that would suffer from omitted keys: an empty object reads as the
    // presentation card. The expected lists are alphabetical because QJsonObject sorts its keys.
    const QJsonObject o = ScreenshotStyle::unmodified.toJson();
    EXPECT_EQ(o.keys(), (QStringList{"background", "cardEffect", "cornerRadius", "shadow"}));
    EXPECT_EQ(o.value("shadow").toObject().keys(),
              (QStringList{"blur", "color", "offsetX", "offsetY", "opacity"}));
    EXPECT_EQ(o.value("background").toString(), "transparent");
    EXPECT_EQ(o.value("cardEffect").toString(), "none");
}

TEST(ScreenshotStyle, BadJsonFailsWithDecodingErrors)
{
    // The path leads from the root to the failing value, joined by dots, and is empty when the
    // document itself is at fault. Inside a shadow the fields are required, and null is an error
    // there, unlike at the top level. With a null blur and an empty colour it is the blur that
    // gets reported, so the order of reading matters. 1e999 overflows a double and fails in the
    // parser, before any field is looked at.
    struct Case { QByteArray json; DecodingErrorKind kind; const char* description; const char* path; };
    const Case cases[] = {
        {R"({"background":"black"})", DecodingErrorKind::dataCorrupted,
         "Cannot initialize BackgroundStyle from invalid String value black", "background"},
        {R"({"cardEffect":"Presentation"})", DecodingErrorKind::dataCorrupted,
         "Cannot initialize ScreenshotCardEffect from invalid String value Presentation", "cardEffect"},
        {R"({"cornerRadius":"36"})", DecodingErrorKind::typeMismatch,
         "Expected to decode Double but found a string instead.", "cornerRadius"},
        {R"({"background":1})", DecodingErrorKind::typeMismatch,
         "Expected to decode String but found number instead.", "background"},
        {R"({"shadow":[]})", DecodingErrorKind::typeMismatch,
         "Expected to decode Dictionary but found an array instead.", "shadow"},
        {R"({"shadow":{"blur":1,"offsetX":0,"offsetY":0,"opacity":1}})", DecodingErrorKind::keyNotFound,
         "No value associated with key \"color\".", "shadow.color"},
        {R"({"shadow":{"blur":1,"offsetX":0,"offsetY":0,"opacity":1,"color":{"red":0,"green":0,"blue":0}}})",
         DecodingErrorKind::keyNotFound, "No value associated with key \"alpha\".", "shadow.color.alpha"},
        {R"({"shadow":{"blur":null,"offsetX":0,"offsetY":0,"opacity":1,"color":{}}})",
         DecodingErrorKind::valueNotFound, "Expected Double value but found null instead.", "shadow.blur"},
        {R"({"cornerRadius":1e999})", DecodingErrorKind::dataCorrupted, "The given data was not valid JSON.", ""},
        {R"([{}])", DecodingErrorKind::typeMismatch,
         "Expected to decode Dictionary but found an array instead.", ""},
    };
    for (const Case& c : cases) {
        try {
            read(c.json);
            // Reached only if read() returned normally. An exception of another type passes the
            // handler and fails the test through the framework.
            ADD_FAILURE() << "no error for " << c.json.toStdString();
        } catch (const DecodingError& e) {
            EXPECT_EQ(e.kind(), c.kind) << c.json.toStdString();
            EXPECT_EQ(e.description(), QString::fromUtf8(c.description)) << c.json.toStdString();
            EXPECT_EQ(e.codingPath(), QString::fromUtf8(c.path)) << c.json.toStdString();
        }
    }
    // Values built in memory may hold what JSON text cannot.
    for (const double bad : {std::numeric_limits<double>::infinity(), std::nan("")}) {
        // No text is parsed here, so the parser cannot reject the number; reading the field has to
        // refuse it.
        const QJsonObject o{{"cornerRadius", bad}};
        EXPECT_THROW(ScreenshotStyle::fromJson(JsonValueReader(o)), DecodingError) << bad;
    }
}

TEST(ScreenshotStyle, PresentationCardSwitch)
{
    ScreenshotStyle s = ScreenshotStyle::unmodified;
    s.setPresentationCardEnabled(true);
    EXPECT_EQ(s, ScreenshotStyle::presentationCard);
    EXPECT_TRUE(s.presentationCardEnabled());
    s.setPresentationCardEnabled(false);
    // Switching off clears just the effect. Radius, shadow and background keep the card's values,
    // so the style does not return to the unmodified one it started from.
    EXPECT_EQ(s, (ScreenshotStyle{36, ShadowStyle::presentationCard, BackgroundStyle::white,
                                  ScreenshotCardEffect::none}));
    EXPECT_FALSE(s.presentationCardEnabled());

    struct Case { ScreenshotStyle before; ScreenshotStyle after; };
    const ShadowStyle visible{10, 0, 0, 0.5, RGBAColor{0, 0, 0, 1}};
    // Blur 0 makes this shadow count as missing, despite its offsets and an opacity of 0.5.
    const ShadowStyle noBlur{0, 3, 3, 0.5, RGBAColor{0, 0, 0, 1}};
    // Enabling keeps what is already visible. With a visible shadow even radius 0 stays. Without
    // one, the card shadow is put in, and radius 0 becomes 36 while 12 is kept. The background
    // ends up white in each case.
    const Case cases[] = {
        {{0, visible, BackgroundStyle::transparent, ScreenshotCardEffect::none},
         {0, visible, BackgroundStyle::white, ScreenshotCardEffect::presentation}},
        {{12, noBlur, BackgroundStyle::transparent, ScreenshotCardEffect::none},
         {12, ShadowStyle::presentationCard, BackgroundStyle::white, ScreenshotCardEffect::presentation}},
        {{0, noBlur, BackgroundStyle::white, ScreenshotCardEffect::none},
         {36, ShadowStyle::presentationCard, BackgroundStyle::white, ScreenshotCardEffect::presentation}},
    };
    for (const Case& c : cases) {
        ScreenshotStyle t = c.before;
        t.setPresentationCardEnabled(true);
        EXPECT_EQ(t, c.after) << compactJson(c.before.toJson()).toStdString();
    }
}
