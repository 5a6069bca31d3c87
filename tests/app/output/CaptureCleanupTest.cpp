/*
 * Checks how old captures are found by name and age and moved to the trash, and how the outcome is
 * reported. A period gives a cutoff date, the service scans the save folder for recognised files
 * modified before it, and the result carries the count and the failures that the report then logs.
 * The scan tests share a fixture with a temporary folder and a fake trash; one test uses the real
 * trash code, a folder bookmark and a worker thread.
 */
#include "app/output/CaptureCleanup.h"

#include "platform/fake/FakeFolderBookmarks.h"
#include "platform/fake/FakeTrash.h"
#include "platform/fake/InMemoryUserDefaults.h"
#include "platform/linux/FreedesktopTrash.h"
#include "tests/support/AwaitTask.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

namespace tavrinox {
namespace {

const QString kUuid = QStringLiteral("3F2504E0-4F89-41D3-9A0C-0305E82C3301");

TEST(CaptureCleanupPeriodTest, IdentifiersTitlesAndCutoff)
{
    const struct {
        CaptureCleanupPeriod period;
        const char* id;
        const char* english;
        const char* japanese;
        const char* spanish;
    } cases[] = {
        {CaptureCleanupPeriod::sevenDays, "7", "7 days", "7日前", "7 días"},
        {CaptureCleanupPeriod::oneMonth, "30", "1 month", "1か月前", "1 mes"},
        {CaptureCleanupPeriod::sixMonths, "183", "6 months", "半年前", "6 meses"},
        {CaptureCleanupPeriod::oneYear, "365", "1 year", "1年前", "1 año"},
    };
    // Seven days back is 23 March. In a zone that moves to summer time on 29 March, a step of 168
    // hours would give 11:00, so the check for 12:00 below catches it there.
    const QDateTime now(QDate(2026, 3, 30), QTime(12, 0));
    for (const auto& c : cases) {
        EXPECT_EQ(identifier(c.period), QString::fromUtf8(c.id));
        EXPECT_EQ(title(c.period, AppLanguage::english), QString::fromUtf8(c.english));
        EXPECT_EQ(title(c.period, AppLanguage::japanese), QString::fromUtf8(c.japanese));
        EXPECT_EQ(title(c.period, AppLanguage::spanish), QString::fromUtf8(c.spanish));
        EXPECT_EQ(cutoffDate(c.period, now), now.addDays(-days(c.period)));
        EXPECT_EQ(cutoffDate(c.period, now).time(), QTime(12, 0));  // calendar days, not 24-hour steps
    }
    EXPECT_EQ(title(CaptureCleanupPeriod::oneMonth, AppLanguage::simplifiedChinese), QString::fromUtf8("1 个月前"));
    EXPECT_EQ(title(CaptureCleanupPeriod::oneYear, AppLanguage::korean), QString::fromUtf8("1년 전"));
}

// Each test gets its own temporary folder. The save folder inside it does not exist until
// something creates it, which leaves room beside it for files that lie outside the scan.
class CaptureCleanupScanTest : public ::testing::Test {
protected:
    test::TempDir dir;
    FakeTrash trash;
    QString save() const { return dir.file(QStringLiteral("save")); }

    // Writes a one-byte file and sets its modification time back by ageDays, creating missing
    // folders first. A failed ASSERT here leaves only this helper, so the calling test goes on but
    // is marked as failed.
    void makeFile(const QString& relative, int ageDays)
    {
        const QString path = save() + QLatin1Char('/') + relative;
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        ASSERT_TRUE(f.flush());  // a later flush would set the time again
        // The file must still be open for its time to be set.
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addDays(-ageDays), QFileDevice::FileModificationTime));
    }
    QString at(const QString& relative) const { return save() + QLatin1Char('/') + relative; }
};

TEST_F(CaptureCleanupScanTest, MovesOnlyOldRecognisedRegularFilesInsideTheFolder)
{
    // Age comes from the modification time, not from the name: the file named 20260304 was
    // modified a day ago and stays. Month 13 is refused, while 31 February passes because the day
    // is not checked against the month. Upper-case extensions count, .heic does not, and names of
    // the older dashed form are taken only without a number. Subfolders are searched, but hidden
    // files and folders are not.
    const struct {
        QString relative;
        int ageDays;
        bool moved;
    } cases[] = {
        {QStringLiteral("Tavrinox_20260305_090703.png"), 10, true},
        {QStringLiteral("Tavrinox_20260305_090703-2.jpg"), 10, true},
        {QStringLiteral("Brevolin_20260305_090703-") + kUuid + QStringLiteral(".webp"), 10, true},
        {QStringLiteral("Tavrinox_20260305_090703-1.png"), 10, false},
        {QStringLiteral("Tavrinox_20260305_090703-copy.png"), 10, false},
        {QStringLiteral("Tavrinox_20240101_000000-+10.png"), 10, false},  // a user's, not a collision name
        {QStringLiteral("Tavrinox_20261305_090703.png"), 10, false},
        {QStringLiteral("Tavrinox_20260231_090703.PNG"), 10, true},
        {QStringLiteral("Tavrinox_20260301_090703.JPEG"), 10, true},
        {QStringLiteral("Tavrinox_20260302_090703.pdf"), 10, true},
        {QStringLiteral("Tavrinox_20260303_090703.heic"), 10, false},
        {QStringLiteral("Plavis-region-20260305-090703.png"), 10, true},
        {QStringLiteral("Plavis-region-20260305-090703-2.png"), 10, false},
        {QStringLiteral("Shot 2026-03-05 at 09.07.03.png"), 10, false},
        {QStringLiteral("Tavrinox_20260304_090703.png"), 1, false},  // modified yesterday
        {QStringLiteral("sub/deeper/Tavrinox_20260305_090704.png"), 10, true},
        {QStringLiteral(".hidden/Tavrinox_20260305_090705.png"), 10, false},
        {QStringLiteral(".Tavrinox_20260305_090706.png"), 10, false},
    };
    for (const auto& c : cases) {
        makeFile(c.relative, c.ageDays);
    }
    // A folder named like a capture is not a file; links are neither followed nor trashed.
    QDir().mkpath(at(QStringLiteral("Tavrinox_20260305_090707.png")));
    // The target is old and well named, so it would turn up in the trash list if a link were
    // followed.
    makeFile(QStringLiteral("../outside/Tavrinox_20260305_090708.png"), 10);
    ASSERT_TRUE(QFile::link(dir.file(QStringLiteral("outside/Tavrinox_20260305_090708.png")),
                            at(QStringLiteral("Tavrinox_20260305_090709.png"))));
    ASSERT_TRUE(QFile::link(dir.file(QStringLiteral("outside")), at(QStringLiteral("linked"))));

    // The fake trash only records paths, so the list it returns can be compared with the table.
    const auto service = CaptureFileMaintenanceService::withTrash(trash);
    const CaptureCleanupResult result =
        service.moveOldCapturesNow(save(), cutoffDate(CaptureCleanupPeriod::sevenDays));

    QStringList expected;
    for (const auto& c : cases) {
        if (c.moved) {
            expected.append(at(c.relative));
        }
    }
    QStringList trashed = trash.trashed();
    // The order in which a folder is scanned is not fixed, so both lists are sorted before
    // comparing.
    trashed.sort();
    expected.sort();
    EXPECT_EQ(trashed, expected);
    EXPECT_TRUE(result.directoryExists);
    EXPECT_EQ(result.movedCount, expected.size());
    EXPECT_TRUE(result.failures.isEmpty());
}

// The file that fails is the second of three by name, and the count of 2 shows that the other two
// were still moved.
TEST_F(CaptureCleanupScanTest, AFailedMoveIsReportedAndTheScanGoesOn)
{
    makeFile(QStringLiteral("Tavrinox_20260305_090701.png"), 40);
    makeFile(QStringLiteral("Tavrinox_20260305_090702.png"), 40);
    makeFile(QStringLiteral("Tavrinox_20260305_090703.png"), 40);
    trash.failFor(at(QStringLiteral("Tavrinox_20260305_090702.png")), TrashError::Code::crossDevice);

    const CaptureCleanupResult result = CaptureFileMaintenanceService::withTrash(trash).moveOldCapturesNow(
        save(), cutoffDate(CaptureCleanupPeriod::oneMonth));

    EXPECT_EQ(result.movedCount, 2);
    // Guards the index access below.
    ASSERT_EQ(result.failures.size(), 1);
    EXPECT_EQ(result.failures[0].path, at(QStringLiteral("Tavrinox_20260305_090702.png")));
    EXPECT_EQ(result.failures[0].errorDescription,
              TrashError(TrashError::Code::crossDevice, at(QStringLiteral("Tavrinox_20260305_090702.png"))).description());
}

// Both cases move nothing, and directoryExists alone tells a missing folder from an empty one.
TEST_F(CaptureCleanupScanTest, MissingAndEmptyFolders)
{
    const auto service = CaptureFileMaintenanceService::withTrash(trash);
    const QDateTime cutoff = cutoffDate(CaptureCleanupPeriod::sevenDays);
    EXPECT_EQ(service.moveOldCapturesNow(save(), cutoff), (CaptureCleanupResult{false, 0, {}}));
    QDir().mkpath(save());
    EXPECT_EQ(service.moveOldCapturesNow(save(), cutoff), (CaptureCleanupResult{true, 0, {}}));
}

TEST_F(CaptureCleanupScanTest, RealTrashReceivesTheFilesOffTheGuiThreadUnderScopedAccess)
{
    makeFile(QStringLiteral("Tavrinox_20260305_090703.png"), 400);
    // The trash lies inside the test's temporary folder, so the user's own trash is not touched.
    FreedesktopTrash realTrash(dir.file(QStringLiteral("data/Trash")));
    InMemoryUserDefaults defaults;
    FakeFolderBookmarks bookmarks;
    SecurityScopedBookmarkStore store(defaults, SecurityScopedBookmarkStore::saveDirectoryKey(), bookmarks);
    // The bookmark has to be saved first, because the asynchronous move opens the folder through
    // the store.
    store.saveBookmark(save());
    const auto service = CaptureFileMaintenanceService::withTrash(realTrash);

    const CaptureCleanupResult result =
        test::awaitTask(service.moveOldCaptures(save(), cutoffDate(CaptureCleanupPeriod::oneYear), store));

    EXPECT_EQ(result, (CaptureCleanupResult{true, 1, {}}));
    EXPECT_TRUE(QFileInfo::exists(dir.file(QStringLiteral("data/Trash/files/Tavrinox_20260305_090703.png"))));
    // Access is started once and given back once, so it does not stay open after the move.
    EXPECT_EQ(bookmarks.accessLog, (QStringList{QStringLiteral("start ") + save(), QStringLiteral("stop ") + save()}));

    // The first file is already in the trash; without a new one the recording function would not
    // be called.
    makeFile(QStringLiteral("Tavrinox_20260305_090704.png"), 400);
    QThread* trashThread = nullptr;
    // The function stores the thread it runs on and moves nothing. Writing to a local by reference
    // works because awaitTask returns only after the move has ended.
    const CaptureFileMaintenanceService recording([&](const QString&) { trashThread = QThread::currentThread(); });
    test::awaitTask(recording.moveOldCaptures(save(), cutoffDate(CaptureCleanupPeriod::oneYear), store));
    ASSERT_NE(trashThread, nullptr);
    EXPECT_NE(trashThread, QThread::currentThread());

    // Denied access must end in an exception, not in a result that looks like an empty or missing
    // folder.
    bookmarks.denyAccess = true;
    EXPECT_THROW(test::awaitTask(service.moveOldCaptures(save(), cutoffDate(CaptureCleanupPeriod::oneYear), store)),
                 SecurityScopedBookmarkError);
}

TEST(CaptureCleanupReportTest, LogsFailuresThenTheSummary)
{
    test::TempDir dir;
    DebugLogStore log(dir.path(), [] { return true; });
    const CaptureCleanupResult result{true, 3, {{QStringLiteral("/s/a.png"), QStringLiteral("nope")}}};

    // The returned sentence gives only the number moved; the failure appears in the log alone.
    EXPECT_EQ(reportCaptureCleanup(result, CaptureCleanupPeriod::sixMonths, QStringLiteral("/s"), AppLanguage::english, log),
              QStringLiteral("Moved 3 old captures to Trash"));
    // One entry for the failure and one for the summary, in that order.
    ASSERT_EQ(log.entries().size(), 2);
    EXPECT_EQ(log.entries()[0].level, DebugLogLevel::warning);
    EXPECT_EQ(log.entries()[0].message, QStringLiteral("Failed to move old capture to Trash"));
    EXPECT_EQ(log.entries()[0].metadata, (LogMetadata{{"path", "/s/a.png"}, {"error", "nope"}}));
    EXPECT_EQ(log.entries()[1].message, QStringLiteral("Old captures cleanup finished"));
    EXPECT_EQ(log.entries()[1].metadata,
              (LogMetadata{{"days", "183"}, {"moved", "3"}, {"failures", "1"}, {"directory", "/s"}}));

    // A default result has no existing folder, so the text says that the save folder is missing
    // and nothing is logged; the count stays at two.
    EXPECT_EQ(reportCaptureCleanup(CaptureCleanupResult{}, CaptureCleanupPeriod::sevenDays, QStringLiteral("/s"),
                                   AppLanguage::korean, log),
              QString::fromUtf8("저장 폴더가 없습니다"));
    EXPECT_EQ(log.entries().size(), 2);
}

} // namespace
} // namespace tavrinox
