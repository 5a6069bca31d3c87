/*
 * Checks the functions that turn stored export settings into what the page shows: save presets,
 * formats, file name examples, quality percentages and slider positions. The tests are independent
 * tables in which a stored text or number goes in and the result is compared with one written by
 * hand. The file name test also runs the functions that name a saved file, so the example and the
 * real name cannot drift apart.
 */
#include "app/ui/settings/export/ExportSettingsValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/support/QtPrinters.h"

namespace tavrinox {
namespace {

namespace Values = ExportSettingsValues;

TEST(ExportSettingsValues, EffectivePresetFallsBackToLocalForUnknownOrUnavailable)
{
    const struct {
        const char* stored;
        bool sandboxed;
        ExportSavePreset expected;
    } cases[] = {
        {"local", false, ExportSavePreset::local},         {"desktop", false, ExportSavePreset::desktop},
        {"downloads", false, ExportSavePreset::downloads}, {"Desktop", false, ExportSavePreset::local},
        {"tiff", false, ExportSavePreset::local},          {"", false, ExportSavePreset::local},
        {"desktop", true, ExportSavePreset::local},        {"downloads", true, ExportSavePreset::local},
    };
    // Preset texts match by exact case, so "Desktop" reads as local. When sandboxed, a known
    // preset gives way to local too, in line with the one-entry list expected below.
    for (const auto& c : cases) {
        EXPECT_EQ(Values::effectiveSavePreset(QString::fromLatin1(c.stored), c.sandboxed), c.expected)
            << c.stored << " sandboxed " << c.sandboxed;
    }
    EXPECT_EQ(Values::listedSavePresets(true), QList<ExportSavePreset>{ExportSavePreset::local});
    // The macro would split a bare braced list at its commas, hence the parentheses.
    EXPECT_EQ(Values::listedSavePresets(false),
              (QList<ExportSavePreset>{ExportSavePreset::local, ExportSavePreset::desktop, ExportSavePreset::downloads}));
}

TEST(ExportSettingsValues, FormatFactsReadAnUnknownTextAsPNG)
{
    const struct {
        const char* stored;
        const char* capital;
        const char* symbol;
        bool adjustable;
    } cases[] = {
        {"png", "PNG", "photo", false},  {"jpg", "JPG", "photo.fill", true}, {"webp", "WEBP", "globe", true},
        {"pdf", "PDF", "doc.richtext", false}, {"gif", "PNG", "photo", false}, {"JPG", "PNG", "photo", false},
    };
    for (const auto& c : cases) {
        // Both "gif" and the capitalised "JPG" parse to the PNG format, so the three facts read
        // from that one value agree with each other.
        const ExportFileFormat format = Values::parsedFormat(QString::fromLatin1(c.stored));
        EXPECT_EQ(Values::formatCapitalName(format), QString::fromLatin1(c.capital)) << c.stored;
        EXPECT_EQ(Values::formatSymbol(format), QString::fromLatin1(c.symbol)) << c.stored;
        EXPECT_EQ(Values::isQualityAdjustable(format), c.adjustable) << c.stored;
    }
}

TEST(ExportSettingsValues, FileNameExampleIsTheNameTheSaveWrites)
{
    const QDateTime now(QDate(2026, 3, 4), QTime(9, 5, 7));
    const struct {
        const char* stored;
        const char* format;
        const char* expected;
    } cases[] = {
        {"Tavrinox_{date}_{time}", "png", "Tavrinox_20260304_090507.png"},
        {"", "png", "Tavrinox_20260304_090507.png"},  // an empty template is the default
        {"shot-{date}", "jpg", "shot-20260304.jpg"},
        {"{source}-{source}", "webp", "region-region.webp"},
        {"{Date} {other}", "gif", "Date-other.png"},  // unknown braces and spaces as the save writes them
    };
    for (const auto& c : cases) {
        // The clock is passed in to make the result repeatable: 4 March 2026, 9:05:07 fills the
        // tokens as 20260304 and 090507, with leading zeros.
        const QString preview =
            Values::fileNamePreview(QString::fromUtf8(c.stored), QString::fromLatin1(c.format), now);
        // The literal pins the wording and the next comparison pins agreement with the save; a
        // change made to both paths at once would get past the second check alone.
        EXPECT_EQ(preview, QString::fromUtf8(c.expected)) << c.stored;
        // The save's own rule: safe stem of the filled template, first candidate name.
        EXPECT_EQ(preview, candidateFileName(captureFileStem(makeCaptureFileName(QString::fromUtf8(c.stored), now,
                                                                                 QStringLiteral("region"))),
                                             rawValue(Values::parsedFormat(QString::fromLatin1(c.format))), 1));
    }
    // Characters a file name cannot hold appear in the example as the saved file will have them.
    const QString unsafe = Values::fileNamePreview(QStringLiteral("a/b:{date}"), QStringLiteral("png"), now);
    EXPECT_FALSE(unsafe.contains(QLatin1Char('/')));
}

TEST(ExportSettingsValues, TokenInsertionAppendsWithASeparatorWhenNeeded)
{
    const struct {
        const char* stored;
        const char* token;
        const char* expected;
    } cases[] = {
        {"", "{date}", "Tavrinox_{date}"},
        {"Tavrinox_{date}", "{time}", "Tavrinox_{date}_{time}"},
        {"Tavrinox_{date}_{time}", "{time}", "Tavrinox_{date}_{time}_{time}"},
        {"shot", "{time}", "shot_{time}"},
        {"shot-", "{source}", "shot-{source}"},
        {"my shots ", "{date}", "my shots {date}"},
        {"end.", "{date}", "end._{date}"},
        {"   ", "{date}", "   {date}"},
    };
    // An underscore joins the token unless the text ends in a dash or a space; a full stop still
    // gets one. An empty text starts from the Tavrinox prefix, yet three spaces count as text and
    // are kept.
    for (const auto& c : cases) {
        EXPECT_EQ(Values::insertTemplateToken(QString::fromLatin1(c.stored), QString::fromLatin1(c.token)),
                  QString::fromLatin1(c.expected))
            << c.stored;
    }
}

TEST(ExportSettingsValues, QualityPercentIsRoundedAndNonNumbersShowADash)
{
    const struct {
        double quality;
        const char* expected;
    } cases[] = {
        {0.9, "90%"},
        {0.1, "10%"},
        {1.0, "100%"},
        {1.5, "150%"},
        {0.58, "58%"},  // 57.999... in binary: truncation would show 57%
        {0.294, "29%"},
        {0.295, "30%"},
        {-0.2, "-20%"},
        {std::numeric_limits<double>::quiet_NaN(), "—"},
        {std::numeric_limits<double>::infinity(), "—"},
        {1e300, "—"},
    };
    // Values outside 0 to 1 are not clamped, so 1.5 gives 150%. 1e300 is finite but far beyond any
    // integer type, so it gets the dash like NaN and infinity.
    for (const auto& c : cases) {
        EXPECT_EQ(Values::qualityPercentText(c.quality), QString::fromUtf8(c.expected)) << c.quality;
    }
}

TEST(ExportSettingsValues, SliderSnapsToStepsInsideTheRange)
{
    const struct {
        double value, lower, upper, step, expected;
    } cases[] = {
        {0.1234, 0.1, 1.0, 0.01, 0.1 + 2 * 0.01},
        {0.05, 0.1, 1.0, 0.01, 0.1},
        {1.7, 0.1, 1.0, 0.01, 1.0},
        {0.125, 0.0, 1.0, 0.25, 0.25},  // exactly halfway: away from the lower bound
        {0.375, 0.0, 1.0, 0.25, 0.5},
        {0.1234, 0.1, 1.0, 0.0, 0.1234},  // no step: clamped only
        {-3, 0.1, 1.0, 0.0, 0.1},
        {0.97, 0.0, 1.0, 0.3, 0.9},
    };
    // Steps are counted from the lower bound: 0.1234 is 2.34 steps of 0.01 above 0.1 and snaps to
    // 2 of them. With a step of 0.3, 0.97 is 3.23 steps up and becomes 0.9, although the upper
    // bound 1.0 is nearer, because that bound is not on a step.
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(Values::snapSliderValue(c.value, c.lower, c.upper, c.step), c.expected) << c.value;
    }
}

} // namespace
} // namespace tavrinox
