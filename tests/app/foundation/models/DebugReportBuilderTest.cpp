/*
 * Builds debug reports from a made-up permission snapshot and a real log store in a temporary
 * folder, and compares the text. The header comes from the snapshot and the log's path, the tail
 * from the store's recent lines. Values pass through redaction and a length limit on their way, so
 * the expected text differs from the input in both respects.
 */
#include "app/foundation/models/DebugReportBuilder.h"
#include "tests/support/QtPrinters.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tavrinox;

namespace {

PermissionSnapshot sampleSnapshot(bool granted)
{
    return PermissionSnapshot{granted, "tavrinox", "/home/alice/Applications/Tavrinox",
                              "/home/alice/Applications/Tavrinox/tavrinox", "Debian GNU/Linux 12 (bookworm)"};
}

// Under /tmp whatever TMPDIR says, so that the log path is one the sanitiser redacts.
struct TempDir {
    QTemporaryDir dir{QStringLiteral("/tmp/tavrinox-report-XXXXXX")};
    QString file(const QString& name) const { return dir.filePath(name); }
};

// The times of log lines change with every run, so they are replaced before the comparison. The
// parameter is a copy, which replace can change freely.
QString withoutTimestamps(QString text)
{
    static const QRegularExpression stamp(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
    return text.replace(stamp, "<time>");
}

} // namespace

TEST(DebugReportBuilder, WritesHeaderSortedPairsLogFileAndRecentLines)
{
    TempDir dir;
    // Declared before the store because the store's callback refers to it.
    bool enabled = true;
    DebugLogStore store(dir.file("state/Tavrinox"), [&] { return enabled; });
    store.setSystemLogSink({});
    store.log(DebugLogLevel::info, "App bootstrap");
    store.log(DebugLogLevel::warning, "Save failed", {{"path", "/home/alice/Pictures/a.png"}, {"title", "Inbox"}});

    const QString report = DebugReportBuilder{}.makeReport(sampleSnapshot(false), store);
    // A path keeps its last component, so /home/alice/Pictures/a.png becomes
    // <redacted-path>/a.png, while the title "Inbox" is hidden completely.
    EXPECT_EQ(withoutTimestamps(report),
              "Tavrinox Debug Report\n"
              "bundleID: tavrinox\n"
              "bundlePath: <redacted-path>/Tavrinox\n"
              "executable: <redacted-path>/tavrinox\n"
              "os: Debian GNU/Linux 12 (bookworm)\n"
              "screenCapture: notGranted\n"
              "logFile: <redacted-path>/debug.log\n"
              "\n"
              "Recent logs:\n"
              "<time> [INFO] App bootstrap\n"
              "<time> [WARN] Save failed path=<redacted-path>/a.png title=<redacted-metadata>");
    EXPECT_TRUE(report.endsWith(store.recentLogsText()));
}

TEST(DebugReportBuilder, EndsWithTheHeadingWhenThereAreNoLogs)
{
    TempDir dir;
    // The callback answers false, so there are no lines to show. The report still names the log
    // file and ends with the newline after the heading.
    DebugLogStore store(dir.file("never-created/x"), [] { return false; });
    const QString report = DebugReportBuilder{}.makeReport(sampleSnapshot(true), store);
    EXPECT_TRUE(report.endsWith("screenCapture: granted\nlogFile: <redacted-path>/debug.log\n\nRecent logs:\n"));
}

TEST(DebugReportBuilder, CutsLongValues)
{
    TempDir dir;
    DebugLogStore store(dir.file("logs"), [] { return false; });
    PermissionSnapshot snapshot = sampleSnapshot(true);
    snapshot.operatingSystemVersion = QString(700, QLatin1Char('o'));
    const QString report = DebugReportBuilder{}.makeReport(snapshot, store);
    // Of the 700 characters the first 500 stay, followed by three dots; the newline after them
    // shows that nothing more of the value got through.
    EXPECT_TRUE(report.contains("\nos: " + QString(500, QLatin1Char('o')) + "...\n"));
}
