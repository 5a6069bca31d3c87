/*
 * Checks how capture file names are built and recognised again. A template is filled with date,
 * time and source, cut down to a usable stem, and given a suffix when the plain name is taken. The
 * recognisers must accept what this produces and the older dashed form, and refuse names that
 * merely look similar.
 */
#include "app/output/CaptureFileName.h"

#include "tests/support/QtPrinters.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace tavrinox {
namespace {

const QString kUuid = QStringLiteral("3F2504E0-4F89-41D3-9A0C-0305E82C3301");

TEST(CaptureFileNameTest, TimestampTokensAreZeroPaddedLocalDigits)
{
    struct Case {
        QDate date;
        QTime time;
        QString dateText;
        QString timeText;
    };
    // The year is padded to four digits, so 999 becomes 0999, and milliseconds are dropped without
    // rounding: 23:59:59.999 stays 235959.
    const Case cases[] = {
        {QDate(2026, 3, 4), QTime(5, 6, 7), "20260304", "050607"},
        {QDate(2026, 12, 31), QTime(23, 59, 59, 999), "20261231", "235959"},
        {QDate(999, 1, 2), QTime(0, 0, 0), "09990102", "000000"},
    };
    for (const Case& c : cases) {
        const auto [dateText, timeText] = fileNameTimestampTokens(QDateTime(c.date, c.time, Qt::LocalTime));
        EXPECT_EQ(dateText, c.dateText);
        EXPECT_EQ(timeText, c.timeText);
    }
    const QDateTime utc(QDate(2026, 6, 1), QTime(12, 0, 0), Qt::UTC);
    // A UTC time is converted to local time first, so the expected text depends on the zone of the
    // machine and is computed, not written out.
    EXPECT_EQ(fileNameTimestampTokens(utc).second, utc.toLocalTime().toString("HHmmss"));
}

TEST(CaptureFileNameTest, TemplatesAndStems)
{
    const QDateTime date(QDate(2026, 3, 5), QTime(9, 7, 3));
    // An empty template uses the standard form, and one that leaves nothing usable, such as "///",
    // becomes "capture". Placeholders are case-sensitive: {DATE} is not filled and only loses its
    // braces. Separators from the template or the source do not survive, so "a/b:{source}" with
    // "../etc" ends as "a-b-etc".
    struct Case {
        const char* filenameTemplate;
        const char* source;
        const char* stem;
    } cases[] = {
        {"", "region", "Tavrinox_20260305_090703"},
        {"Tavrinox_{date}_{time}", "region", "Tavrinox_20260305_090703"},
        {"shot", "region", "shot"},
        {"///", "region", "capture"},
        {"{source}-{source} {DATE}", "window", "window-window-DATE"},
        {"{time}{date}", "x", "09070320260305"},
        {"a/b:{source}", "../etc", "a-b-etc"},
    };
    for (const Case& c : cases) {
        const QString filled =
            makeCaptureFileName(QString::fromUtf8(c.filenameTemplate), date, QString::fromUtf8(c.source));
        EXPECT_EQ(captureFileStem(filled), QString::fromUtf8(c.stem)) << c.filenameTemplate;
    }
    // The stem is cut at 80 characters, however long the template was.
    EXPECT_EQ(captureFileStem(QString(200, QLatin1Char('a'))).size(), 80);
}

// Attempt 1 has no suffix, attempts 2 to 999 add their number, and attempt 1000 switches to a
// random UUID. Two calls with 1000 must therefore differ.
TEST(CaptureFileNameTest, CandidateSequence)
{
    EXPECT_EQ(candidateFileName("s", "png", 1), "s.png");
    EXPECT_EQ(candidateFileName("s", "jpg", 2), "s-2.jpg");
    EXPECT_EQ(candidateFileName("s", "pdf", 999), "s-999.pdf");
    const QRegularExpression uuidName(QStringLiteral("^s-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\.webp$"));
    const QString a = candidateFileName("s", "webp", 1000);
    const QString b = candidateFileName("s", "webp", 1000);
    EXPECT_TRUE(uuidName.match(a).hasMatch()) << qPrintable(a);
    EXPECT_NE(a, b);
}

TEST(CaptureFileNameTest, RecognisesOnlyCaptureNames)
{
    // A numeric suffix must lie between 2 and 999, and the 20-digit one checks that an overflowing
    // number is not taken for a valid one. Time fields are range-checked, so day 00, hour 24 and
    // minute 60 fail, yet 31 February passes. The dashed form takes no suffix and only known
    // sources, so "screen" is refused.
    const struct {
        QString name;
        bool own;
        bool legacy;
    } cases[] = {
        {QStringLiteral("Tavrinox_20260305_090703"), true, false},
        {QStringLiteral("Tavrinox_20260305_090703-2"), true, false},
        {QStringLiteral("Tavrinox_20260305_090703-999"), true, false},
        {QStringLiteral("Brevolin_20260305_090703-") + kUuid, true, false},
        {QStringLiteral("Plavis_20260305_090703-") + kUuid, true, false},
        {QStringLiteral("Tavrinox_20260305_090703-1"), false, false},
        // Only what the collision rule writes: no sign, no leading zero, nothing past 999, an
        // upper-case UUID.
        {QStringLiteral("Tavrinox_20240101_000000-+10"), false, false},
        {QStringLiteral("Tavrinox_20240101_000000-010"), false, false},
        {QStringLiteral("Tavrinox_20240101_000000-1000"), false, false},
        {QStringLiteral("Tavrinox_20240101_000000- 10"), false, false},
        {QStringLiteral("Tavrinox_20240101_000000-") + kUuid.toLower(), false, false},
        {QStringLiteral("Tavrinox_20240101_000000-{") + kUuid + u'}', false, false},
        {QString::fromUtf8("Tavrinox_٢٠٢٦0101_000000"), false, false},
        {QString::fromUtf8("Tavrinox_20240101_000000-١٠"), false, false},
        {QStringLiteral("Tavrinox_20260305_090703--2"), false, false},
        {QStringLiteral("Tavrinox_20260305_090703-99999999999999999999"), false, false},
        {QStringLiteral("Tavrinox_20260305_090703-copy"), false, false},
        {QStringLiteral("Tavrinox_20260305_090703-"), false, false},
        {QStringLiteral("Tavrinox_20260305_090703_2"), false, false},
        {QStringLiteral("Tavrinox_20260305090703"), false, false},
        {QStringLiteral("tavrinox_20260305_090703"), false, false},
        {QStringLiteral("Shot_20260305_090703"), false, false},
        {QStringLiteral("Tavrinox_20261305_090703"), false, false},
        {QStringLiteral("Tavrinox_20260300_090703"), false, false},
        {QStringLiteral("Tavrinox_20260305_240000"), false, false},
        {QStringLiteral("Tavrinox_20260305_096003"), false, false},
        {QStringLiteral("Tavrinox_20260231_090703"), true, false},
        {QStringLiteral("Plavis-region-20260305-090703"), false, true},
        {QStringLiteral("Plavis-fullDisplay-20260305-235959"), false, true},
        {QStringLiteral("Plavis-scrolling-20260305-090703-2"), false, false},
        {QStringLiteral("Plavis-screen-20260305-090703"), false, false},
        {QStringLiteral("Plavis-window-20260305-250703"), false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isOwnCaptureFileName(c.name), c.own) << c.name.toStdString();
        EXPECT_EQ(isLegacyCaptureFileName(c.name), c.legacy) << c.name.toStdString();
    }
    // ASCII digits only, as the program writes them; the year is not read.
    EXPECT_TRUE(isValidCaptureTimestamp(QStringLiteral("00000305"), QStringLiteral("090703")));
    // Arabic-Indic digits count as digits in Unicode, so a general digit test would let these two
    // through.
    EXPECT_FALSE(isValidCaptureTimestamp(QString::fromUtf8("٢٠٢٦0305"), QStringLiteral("090703")));
    EXPECT_FALSE(isValidCaptureTimestamp(QString::fromUtf8("2026٠٣05"), QStringLiteral("090703")));
    EXPECT_FALSE(isValidCaptureTimestamp(QStringLiteral("2026030a"), QStringLiteral("090703")));
}

} // namespace
} // namespace tavrinox
