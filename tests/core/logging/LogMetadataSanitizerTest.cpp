/*
 * Feeds fixed tables of keys, texts and paths to the log sanitizer and compares the exact output.
 * The key passed with a value picks its treatment: some keys have the whole value replaced, path
 * keys lose the folders before the last component of a private path, and the rest are only
 * flattened and cut. Error texts get their embedded paths replaced without a key, while the call
 * that takes just a value and a limit replaces nothing. The cut comes after the replacement and
 * counts user-perceived characters, so the later tests feed joined emoji, lone surrogates and a
 * very long input.
 */
#include "core/logging/LogMetadataSanitizer.h"
#include "tests/support/QtPrinters.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace tavrinox;
using S = LogMetadataSanitizer;

namespace {
// A count of zero or less gives an empty string.
QString repeated(const QString& unit, int count)
{
    QString s;
    for (int i = 0; i < count; ++i) {
        s += unit;
    }
    return s;
}
} // namespace

TEST(LogMetadataSanitizer, SanitizesValuesByKey)
{
    struct Case {
        const char* key;
        QString value;
        int maxLength;
        QString expected;
    };
    // Whole replacement ignores the limit: "Secret plans" with limit 5 still gives the full
    // 19-character marker and no dots. Flattening goes character by character, so "\r\n" becomes
    // two spaces, while \x01 stays as it is. A limit of zero or less keeps nothing of "abcdef" but
    // still adds the dots; an empty value stays empty because nothing was cut.
    const Case cases[] = {
        // free-text keys are replaced whole, whatever the length limit
        {"title", "Secret plans", 5, "<redacted-metadata>"},
        {"Owner", "Mail", 500, "<redacted-metadata>"},
        {"BODY", "x", 500, "<redacted-metadata>"},
        {"windowTitle", "Inbox", 500, "<redacted-metadata>"},
        {"frontWindowName", "Inbox", 500, "<redacted-metadata>"},
        {"ownerName", "Mail", 500, "<redacted-metadata>"},
        {"targetApplicationName", "Mail", 500, "<redacted-metadata>"},
        // merely containing "title" or "owner" is not enough
        {"subtitle", "Kept", 500, "Kept"},
        {"owners", "Kept", 500, "Kept"},
        // path keys: macOS prefixes
        {"path", "/tmp/abc/def.txt", 500, "<redacted-path>/def.txt"},
        {"path", "/Users/me/Pictures/shot 1.png", 500, "<redacted-path>/shot 1.png"},
        {"saveDirectory", "/Volumes/Backup/Shots/", 500, "<redacted-path>/Shots"},
        {"bundlePath", "/Applications/Tavrinox.app", 500, "<redacted-path>/Tavrinox.app"},
        {"executable", "/private/var/x/Tavrinox", 500, "<redacted-path>/Tavrinox"},
        {"fileURL", "~/Documents/report.pdf", 500, "<redacted-path>/report.pdf"},
        {"path", "relative/dir/file.txt", 500, "relative/dir/file.txt"},
        {"path", "/Library/Caches/x", 500, "/Library/Caches/x"},
        {"bundleID", "com.example.tavrinox", 500, "com.example.tavrinox"},
        // path keys: Linux prefixes
        {"path", "/home/alice/Pictures/shot.png", 500, "<redacted-path>/shot.png"},
        {"path", "/root/secret/key.txt", 500, "<redacted-path>/key.txt"},
        {"path", "/media/alice/USB STICK/a.png", 500, "<redacted-path>/a.png"},
        {"path", "/mnt/share/team/a.png", 500, "<redacted-path>/a.png"},
        {"path", "/run/user/1000/doc/a.png", 500, "<redacted-path>/a.png"},
        {"path", "/srv/data/a.png", 500, "<redacted-path>/a.png"},
        {"logFile", "/home/alice/.local/state/Tavrinox/debug.log", 500, "<redacted-path>/debug.log"},
        {"path", "/usr/share/Tavrinox/models", 500, "/usr/share/Tavrinox/models"},
        // other keys are only flattened and cut, never redacted
        {"count", "/Users/me/a.png", 500, "/Users/me/a.png"},
        {"count", "a\tb\nc\rd\x01" "e", 500, "a b c d\x01" "e"},
        {"count", "a\r\nb", 500, "a  b"},
        {"path", "/tmp/a\tb\nc.png", 500, "<redacted-path>/a b c.png"},
        {"count", repeated("x", 600), 500, repeated("x", 500) + "..."},
        {"count", repeated("x", 500), 500, repeated("x", 500)},
        {"count", "abcdef", 0, "..."},
        {"count", "abcdef", -3, "..."},
        {"count", "", 0, ""},
    };
    for (const Case& c : cases) {
        // The key and value go into the message because "path" and "count" each appear in many
        // rows.
        EXPECT_EQ(S::sanitize(c.value, QString::fromLatin1(c.key), c.maxLength), c.expected)
            << c.key << " " << c.value.toStdString();
    }
}

TEST(LogMetadataSanitizer, RedactsPathsEmbeddedInErrorTexts)
{
    struct Case {
        QString text;
        QString expected;
    };
    // A match needs no space in front of it, as "at/var" shows, and runs across spaces until a
    // comma or semicolon, which is kept. A lone "/" is not taken for a path.
    const Case cases[] = {
        {"Cannot write /Users/me/Desktop/a.png, disk full", "Cannot write <redacted-path>/a.png, disk full"},
        {"copy /tmp/a/one.png;/Volumes/B/two.png", "copy <redacted-path>/one.png;<redacted-path>/two.png"},
        // without a comma or semicolon the two paths form one match
        {"copy /tmp/a/one.png /Volumes/B/two.png", "copy <redacted-path>/two.png"},
        {"Could not open ~/Documents/report.pdf", "Could not open <redacted-path>/report.pdf"},
        {"error at/var/log/x.log", "error at<redacted-path>/x.log"},
        {"failed:\n/home/bob/a.png", "failed: <redacted-path>/a.png"},
        {"No path here", "No path here"},
        {"Only /", "Only /"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(S::sanitizeErrorDescription(c.text, 500), c.expected) << c.text.toStdString();
    }
    // The limit counts only the kept text: 10 characters, "Cannot wri", and then three dots on
    // top.
    EXPECT_EQ(S::sanitizeErrorDescription("Cannot write /Users/me/Desktop/a.png, disk full", 10),
              "Cannot wri...");
}

TEST(LogMetadataSanitizer, RedactsTheActualHomeFolder)
{
    // cleanPath drops a trailing slash, so appending "/Pictures/a.png" below gives exactly one
    // slash at the join.
    const QString home = QDir::cleanPath(QDir::homePath());
    // With the root as home the joined path would start with "//", and there would be no home
    // folder to recognise.
    if (home == "/") {
        GTEST_SKIP() << "home folder is the root";
    }
    // The real home may lie outside the fixed prefixes tried above, so this covers whatever folder
    // the test user has.
    EXPECT_EQ(S::sanitize(home + "/Pictures/a.png", "path", 500), "<redacted-path>/a.png");
}

TEST(LogMetadataSanitizer, PlainSanitizeNeverRedacts)
{
    // Without a key even a private path stays, and only the tab is flattened.
    EXPECT_EQ(S::sanitize("/Users/me/a.png\tdone", 500), "/Users/me/a.png done");
    // Here "windowTitle" is the value, not the key, so it is cut like other text.
    EXPECT_EQ(S::sanitize("windowTitle", 5), "windo...");
}

TEST(LogMetadataSanitizer, RedactPathKeepsTheLastComponent)
{
    struct Case {
        QString path;
        QString expected;
    };
    // "/" has no last component, so the marker stands alone, whereas "~/" still has "~" as its
    // last one. A trailing slash does not count as an empty component.
    const Case cases[] = {
        {"/Users/me/Pictures/shot 1.png", "<redacted-path>/shot 1.png"},
        {"/Users/me/Pictures/", "<redacted-path>/Pictures"},
        {"/", "<redacted-path>"},
        {"~/", "<redacted-path>/~"},
        {"~/a\nb", "<redacted-path>/a b"},
        {"relative/file", "relative/file"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(S::redactPath(c.path), c.expected) << c.path.toStdString();
    }
}

TEST(LogMetadataSanitizer, CountsUserPerceivedCharacters)
{
    const QString family = QString::fromUtf8("👨‍👩‍👧");   // one character, 8 UTF-16 units
    const QString accented = QString::fromUtf8("e\u0301"); // e + combining acute
    const QString cjk = QString::fromUtf8("截图");
    struct Case {
        QString value;
        int maxLength;
        QString expected;
    };
    // Three families at limit 3 stay whole although they take 24 UTF-16 units, and four accented
    // letters fit limit 4 with 8 units. Counting units would cut both, and could cut inside a
    // character.
    const Case cases[] = {
        {family + family + family, 3, family + family + family},
        {family + family + family, 2, family + family + "..."},
        {repeated(accented, 4), 4, repeated(accented, 4)},
        {repeated(accented, 4), 1, accented + "..."},
        {cjk + cjk, 3, cjk + QString::fromUtf8("截...")},
        {QString::fromUtf8("😀😀"), 1, QString::fromUtf8("😀...")},  // never splits a surrogate pair
    };
    for (const Case& c : cases) {
        EXPECT_EQ(S::sanitize(c.value, c.maxLength), c.expected) << c.value.toStdString();
    }
}

TEST(LogMetadataSanitizer, SurvivesInvalidUtf16AndControlCharacters)
{
    QString broken;
    broken += QChar(0xD800);  // lone high surrogate
    broken += "abc";
    broken += QChar(0xDC00);  // lone low surrogate
    // Appended as a real character, not a terminator, so the string has 6 units and whatever
    // follows must still be seen.
    broken += QChar(0);
    // Only the ending is checked here: the input is longer than 3 characters however the lone
    // surrogates are counted.
    const QString out = S::sanitize(broken + "/tmp/x", "path", 3);
    EXPECT_TRUE(out.endsWith("..."));
    // A lone surrogate anywhere must not let a path through unredacted.
    EXPECT_EQ(S::sanitize(broken + " /tmp/a/b.png", "path", 500), broken + " <redacted-path>/b.png");
    // The match has to run through the surrogates and the null character up to the comma; stopping
    // early would leave part of the file name outside the replacement.
    EXPECT_EQ(S::sanitizeErrorDescription("Cannot write /home/me/a" + broken + ".png, full", 500),
              "Cannot write <redacted-path>/a" + broken + ".png, full");
    // Under a key that is only flattened, the null character and the surrogates come back
    // unchanged.
    EXPECT_EQ(S::sanitize(broken, "count", 500), broken);
    // 140,000 characters holding 20,000 separate paths, each ended by its comma. Replacing
    // lengthens every path, so the size of 503, 500 characters plus three dots, holds only if the
    // cut comes after the replacement.
    const QString huge = repeated("/tmp/a,", 20000);
    EXPECT_EQ(S::sanitize(huge, "path", 500).size(), 503);
}
