/*
 * Exercises the debug log along its whole path: a call passes the on/off check, joins the
 * in-memory entries, is formatted and redacted once, and goes to both the system log sink and a
 * size-capped file with one rotated predecessor. Most tests use a fixture with a temporary folder,
 * a switch and a recording sink, and plant files behind the store's back to set up sizes, modes or
 * obstacles. A recurring rule is that trouble with the disk or the log daemon may lose output
 * there but never blocks the caller or the in-memory list. The hang tests run the call on a second
 * thread and have a way to release it.
 */
#include "app/foundation/DebugLogStore.h"
#include "platform/fake/InMemoryUserDefaults.h"
#include "platform/linux/JsonFileUserDefaults.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStringDecoder>

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <future>
#include <thread>

using namespace tavrinox;
using tavrinox::test::TempDir;

namespace {

// Limits a single record as well as each of the two files, so tests state sizes relative to it.
constexpr qint64 kCap = DebugLogStore::kMaxFileBytes;

// A file that is missing and one that is empty both give an empty result, so tests that care about
// the difference check for existence as well.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed assertion here ends only this helper. The calling test is marked as failed but carries
// on.
void writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(data), data.size());
}

// Returns -1 when the path cannot be examined, which can never equal an expected mode. The mask
// removes the file type and keeps the permission and special bits.
int modeOf(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        return -1;
    }
    return int(st.st_mode & 07777);
}

bool isValidUtf8(const QByteArray& data)
{
    // Stateless makes a sequence cut off at the end count as an error instead of being held back
    // for a next call. The conversion to QString is needed because decode returns a lazy object,
    // and hasError means something only once the decoding has run.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    (void)decoder.decode(data).operator QString();
    return !decoder.hasError();
}

// A store over a temporary folder with a switch the test flips and a recorded system log.
struct Fixture {
    // Declaration order matters: the folder path is built from the temporary directory, and the
    // store comes last so that it is destroyed first, while the switch and the recorded lines its
    // callbacks use still exist.
    TempDir dir;
    QString folder = dir.file("logs/Tavrinox");
    bool enabled = true;
    QList<std::pair<DebugLogLevel, QString>> systemLog;
    std::unique_ptr<DebugLogStore> store;

    Fixture() { reopen(); }

    // Both callbacks capture this, so a fixture must stay where it was built. The sink belongs to
    // the store object and has to be set again for each new one.
    void reopen()
    {
        store = std::make_unique<DebugLogStore>(folder, [this] { return enabled; });
        store->setSystemLogSink([this](DebugLogLevel l, const QString& line) { systemLog.append({l, line}); });
    }
    QString log() const { return store->fileURL(); }
    QString rotated() const { return store->rotatedFileURL(); }
};

// The line of a message whose record, with its line feed, is exactly `bytes` long.
QString messageForRecordOfSize(qint64 bytes)
{
    // Formatting an entry with an empty message measures everything around the text. For an info
    // record that is 32 bytes of timestamp, tag and spaces plus the line feed, so a 100-byte
    // record needs a message of 67. The result holds only for info records without metadata, since
    // other tags differ in length.
    DebugLogEntry probe{QUuid(), QDateTime::currentDateTimeUtc(), DebugLogLevel::info, QString(), {}};
    const qint64 overhead = DebugLogStore::formattedLine(probe).toUtf8().size() + 1;
    return QString(bytes - overhead, QLatin1Char('x'));
}

// Runs `work` on another thread; when it is still busy after a generous wait, calls `unblock`
// so the thread can end, and reports the hang.
bool finishesWithoutHanging(const std::function<void()>& work, const std::function<void()>& unblock)
{
    std::packaged_task<void()> task(work);
    // The future must be taken before the task is moved into the thread.
    std::future<void> done = task.get_future();
    std::thread thread(std::move(task));
    const bool finished = done.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    if (!finished) {
        unblock();
    }
    // The join happens in both outcomes, because destroying a joinable thread ends the process. It
    // also means that unblock must really release the work, or the test itself would wait here.
    thread.join();
    return finished;
}

// A datagram socket bound at a path, standing in for the log daemon's socket.
struct DatagramReceiver {
    int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    explicit DatagramReceiver(const QString& path)
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The path has to be short enough for sun_path with its terminator, which the zeroed
        // structure supplies.
        const QByteArray native = QFile::encodeName(path);
        std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
        EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    }
    ~DatagramReceiver() { ::close(fd); }
    // The next datagram, or empty when none is waiting.
    QByteArray receive() const
    {
        // The buffer is large enough for the log lines sent here; a longer datagram would be cut.
        // MSG_DONTWAIT turns an empty queue into an error return, which becomes an empty result
        // instead of a wait.
        QByteArray buffer(65536, Qt::Uninitialized);
        const ssize_t n = ::recv(fd, buffer.data(), size_t(buffer.size()), MSG_DONTWAIT);
        return n < 0 ? QByteArray() : buffer.left(n);
    }
    void drain() const
    {
        // Stops at the first empty result, so a sender still at work can fill the queue again
        // afterwards.
        while (!receive().isEmpty()) {
        }
    }
};

} // namespace

TEST(DebugLogStore, DoesNothingWhileDebugModeIsOff)
{
    Fixture f;
    f.enabled = false;
    QSignalSpy changed(f.store.get(), &DebugLogStore::entriesChanged);
    f.store->log(DebugLogLevel::error, "Capture failed", {{"code", "1"}});
    EXPECT_TRUE(f.store->entries().isEmpty());
    EXPECT_TRUE(f.systemLog.isEmpty());
    EXPECT_FALSE(QFile::exists(f.log()));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(QDir(f.folder).exists());  // the folder is made at start either way
    EXPECT_EQ(f.store->recentLogsText(), "");
}

TEST(DebugLogStore, FormatsLines)
{
    const QDateTime date(QDate(2026, 3, 4), QTime(9, 15, 2, 47), Qt::UTC);
    struct Case {
        DebugLogLevel level;
        QString message;
        LogMetadata metadata;
        QString expected;
    };
    const QString longValue(600, QLatin1Char('v'));
    // Metadata is written in key order, whatever order it was given in. A path keeps only its last
    // component, a title is replaced as a whole, and other values stay readable but are cut to 500
    // characters plus "..." and have line breaks turned into spaces. Values are not quoted, so
    // "p=q r" appears as it is.
    const Case cases[] = {
        {DebugLogLevel::info, "App bootstrap", {}, "2026-03-04T09:15:02.047Z [INFO] App bootstrap"},
        {DebugLogLevel::warning, "Probe", {}, "2026-03-04T09:15:02.047Z [WARN] Probe"},
        {DebugLogLevel::error, "Error handled", {{"b", "2"}, {"a", "1"}},
         "2026-03-04T09:15:02.047Z [ERROR] Error handled a=1 b=2"},
        {DebugLogLevel::info, "Saved", {{"path", "/home/me/Pictures/a b.png"}, {"title", "Inbox"}, {"x", "p=q r"}},
         "2026-03-04T09:15:02.047Z [INFO] Saved path=<redacted-path>/a b.png title=<redacted-metadata> x=p=q r"},
        {DebugLogLevel::info, "Long", {{"v", longValue}},
         "2026-03-04T09:15:02.047Z [INFO] Long v=" + longValue.left(500) + "..."},
        {DebugLogLevel::info, "Flat", {{"v", "a\nb"}}, "2026-03-04T09:15:02.047Z [INFO] Flat v=a b"},
    };
    for (const Case& c : cases) {
        // The entry's identifier is random here and must not show up in the line.
        EXPECT_EQ(DebugLogStore::formattedLine({QUuid::createUuid(), date, c.level, c.message, c.metadata}), c.expected);
    }
    // A local time is written in UTC.
    EXPECT_EQ(DebugLogStore::timestampText(date.toOffsetFromUtc(3600)), "2026-03-04T09:15:02.047Z");
}

TEST(DebugLogStore, LevelTagsRoundTrip)
{
    // The accepted texts are the tags used in the log lines, not the enumerator names, which is
    // why "warning" is refused.
    EXPECT_EQ(debugLogLevelFromRawValue("INFO"), DebugLogLevel::info);
    EXPECT_EQ(debugLogLevelFromRawValue("WARN"), DebugLogLevel::warning);
    EXPECT_EQ(debugLogLevelFromRawValue("ERROR"), DebugLogLevel::error);
    EXPECT_EQ(debugLogLevelFromRawValue("warning"), std::nullopt);
}

TEST(DebugLogStore, LogsToMemorySystemLogAndFile)
{
    Fixture f;
    QSignalSpy changed(f.store.get(), &DebugLogStore::entriesChanged);
    const LogMetadata metadata{{"windowTitle", "Secret"}, {"n", "1"}};
    f.store->log(DebugLogLevel::info, "First", metadata);
    f.store->log(DebugLogLevel::warning, "Second");

    ASSERT_EQ(f.store->entries().size(), 2);
    EXPECT_EQ(f.store->entries()[0].metadata, metadata);  // kept unsanitised in memory
    EXPECT_EQ(f.store->entries()[1].level, DebugLogLevel::warning);
    EXPECT_NE(f.store->entries()[0].id, f.store->entries()[1].id);
    EXPECT_EQ(changed.count(), 2);

    const QStringList lines = f.store->recentLogsText().split('\n');
    ASSERT_EQ(lines.size(), 2);
    // Only the end is compared because the timestamp is the current time. This line then serves as
    // the reference for the file and the system log, so all three outputs are held to the same
    // redacted text.
    EXPECT_TRUE(lines[0].endsWith("[INFO] First n=1 windowTitle=<redacted-metadata>"));
    EXPECT_EQ(readAll(f.log()), (lines[0] + "\n" + lines[1] + "\n").toUtf8());
    ASSERT_EQ(f.systemLog.size(), 2);
    EXPECT_EQ(f.systemLog[0], std::make_pair(DebugLogLevel::info, lines[0]));
    EXPECT_EQ(f.systemLog[1], std::make_pair(DebugLogLevel::warning, lines[1]));
}

TEST(DebugLogStore, KeepsTheNewest500Entries)
{
    Fixture f;
    // An empty sink turns the system log off for this store.
    f.store->setSystemLogSink({});
    // One more than the limit: the entry "0" falls out, leaving "1" to "500" with the newest at
    // the back.
    for (int i = 0; i < 501; ++i) {
        f.store->log(DebugLogLevel::info, QString::number(i));
    }
    ASSERT_EQ(f.store->entries().size(), 500);
    EXPECT_EQ(f.store->entries().front().message, "1");
    EXPECT_EQ(f.store->entries().back().message, "500");
}

TEST(DebugLogStore, FolderAndFilesArePrivateFromTheStart)
{
    // The umask belongs to the whole process, so it is put back at the end. With it at 0, the
    // modes checked below can come only from what the store asks for.
    const mode_t previous = ::umask(0);  // a lax umask must not widen anything
    {
        Fixture f;
        f.store->log(DebugLogLevel::info, "Hello");
        EXPECT_EQ(modeOf(f.folder), 0700);
        EXPECT_EQ(modeOf(f.dir.file("logs")), 0700);
        EXPECT_EQ(modeOf(f.log()), 0600);
        // Rotation keeps the mode too.
        f.store->log(DebugLogLevel::info, messageForRecordOfSize(kCap));
        EXPECT_EQ(modeOf(f.rotated()), 0600);
        EXPECT_EQ(modeOf(f.log()), 0600);
        EXPECT_TRUE(QDir(f.folder).entryList({"debug.log.*"}, QDir::Files | QDir::Hidden).contains("debug.log.1"));
        EXPECT_EQ(QDir(f.folder).entryList(QDir::Files | QDir::Hidden).size(), 2);  // no temporary files left
    }
    ::umask(previous);
}

TEST(DebugLogStore, TightensModesOfAnExistingFolderAndFiles)
{
    TempDir dir;
    const QString folder = dir.file("Tavrinox");
    ASSERT_TRUE(QDir().mkpath(folder));
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    writeFile(folder + "/debug.log", "old\n");
    writeFile(folder + "/debug.log.1", "older\n");
    ::chmod(QFile::encodeName(folder + "/debug.log").constData(), 0644);
    ::chmod(QFile::encodeName(folder + "/debug.log.1").constData(), 0666);
    // The switch is off, so tightening the modes is part of construction and does not wait for a
    // first log call. The modes were set with chmod above because the umask could have narrowed
    // them at creation.
    DebugLogStore store(folder, [] { return false; });
    EXPECT_EQ(modeOf(folder), 0700);
    EXPECT_EQ(modeOf(store.fileURL()), 0600);
    EXPECT_EQ(modeOf(store.rotatedFileURL()), 0600);
}

TEST(DebugLogStore, RotatesWhenTheRecordWouldPassTheCap)
{
    Fixture f;
    // 1,000,000 bytes plus a record of 100,000 would pass the cap. The old content therefore moves
    // over as a whole, replacing the stale rotated file, and the record starts a new file instead
    // of being split between the two.
    writeFile(f.log(), QByteArray(1000000, 'a'));
    writeFile(f.rotated(), "stale\n");
    const QString message = messageForRecordOfSize(100000);
    f.store->log(DebugLogLevel::info, message);

    EXPECT_EQ(readAll(f.rotated()), QByteArray(1000000, 'a'));
    const QByteArray current = readAll(f.log());
    EXPECT_EQ(current.size(), 100000);
    EXPECT_TRUE(current.endsWith(message.toUtf8() + "\n"));
    EXPECT_EQ(modeOf(f.log()), 0600);
}

TEST(DebugLogStore, AppendsUpToTheCapWithoutRotating)
{
    Fixture f;
    // Reaching the cap exactly is still allowed: kCap - 100 plus 100 stays in one file. The next
    // 100 bytes would exceed it, so the full file rotates and the new one holds just that record.
    writeFile(f.log(), QByteArray(kCap - 100, 'a'));
    f.store->log(DebugLogLevel::info, messageForRecordOfSize(100));
    EXPECT_EQ(QFileInfo(f.log()).size(), kCap);
    EXPECT_FALSE(QFile::exists(f.rotated()));
    f.store->log(DebugLogLevel::info, messageForRecordOfSize(100));
    EXPECT_EQ(QFileInfo(f.rotated()).size(), kCap);
    EXPECT_EQ(QFileInfo(f.log()).size(), 100);
}

TEST(DebugLogStore, RecordsAreCappedAtOneMebibyte)
{
    struct Case {
        qint64 lineBytes;  // without the line feed
        bool truncated;
    };
    // The line feed counts towards the cap. A line of kCap - 1 bytes just fits, while one of kCap
    // bytes would make a record one byte too long and is cut.
    const Case cases[] = {{kCap - 1, false}, {kCap, true}, {kCap * 3, true}};
    for (const Case& c : cases) {
        const QString line(c.lineBytes, QLatin1Char('x'));
        const QByteArray record = DebugLogStore::lineData(line);
        EXPECT_EQ(record.size(), kCap);
        EXPECT_EQ(record.endsWith("\n[log entry truncated]\n"), c.truncated);
        // The truncation marker with its two line feeds takes 23 bytes, so at least the first kCap
        // - 23 bytes of the line must survive.
        EXPECT_EQ(record.left(kCap - 23), line.toUtf8().left(kCap - 23));
        if (!c.truncated) {
            EXPECT_EQ(record, line.toUtf8() + "\n");
        }
    }
    Fixture f;
    // The same limit seen through log and on disk: a record that would be one byte over the cap
    // ends up exactly at it.
    f.store->log(DebugLogLevel::info, messageForRecordOfSize(kCap + 1));
    EXPECT_EQ(QFileInfo(f.log()).size(), kCap);
}

TEST(DebugLogStore, CapNeverSplitsAMultiByteCharacter)
{
    // Shift the text so that the cut lands on each byte of a three-byte character in turn.
    const QString wide = QString::fromUtf8("截");
    // A cut inside a character has to move back to its start, losing one or two bytes. That is why
    // the record may be as short as kCap - 2 but no shorter. The ten extra characters make sure
    // every shift is long enough to be cut.
    for (int shift = 0; shift < 3; ++shift) {
        const QString line = QString(shift, QLatin1Char('x')) + QString(int(kCap / 3) + 10, wide[0]);
        const QByteArray record = DebugLogStore::lineData(line);
        EXPECT_LE(record.size(), kCap);
        EXPECT_GE(record.size(), kCap - 2);
        EXPECT_TRUE(record.endsWith("\n[log entry truncated]\n"));
        EXPECT_TRUE(isValidUtf8(record)) << shift;
    }
}

TEST(DebugLogStore, TrimsOversizedFilesAtStart)
{
    TempDir dir;
    const QString folder = dir.file("Tavrinox");
    ASSERT_TRUE(QDir().mkpath(folder));
    QByteArray big(3 * kCap, 'a');
    // A changing digit every 4096 bytes makes the content differ by position, so keeping the wrong
    // part of the file would not pass for keeping its end.
    for (qsizetype i = 0; i < big.size(); i += 4096) {
        big[i] = char('0' + (i / 4096) % 10);
    }
    writeFile(folder + "/debug.log", big);
    writeFile(folder + "/debug.log.1", big);
    DebugLogStore store(folder, [] { return false; });
    // Trimming keeps the newest bytes and counts bytes, not lines, so the first line left may be a
    // partial one. It happens at construction even with the switch off.
    EXPECT_EQ(readAll(store.fileURL()), big.right(kCap));
    EXPECT_EQ(readAll(store.rotatedFileURL()), big.right(kCap));
}

TEST(DebugLogStore, RotatesAnOversizedActiveFileByItsTail)
{
    Fixture f;
    QByteArray big(kCap + 5000, 'b');
    // The file is 5000 bytes over the cap, so its last kCap bytes begin at index 5000. Finding the
    // 'S' first in the rotated file shows that exactly the tail was kept.
    big[5000] = 'S';
    writeFile(f.log(), big);  // grew past the cap after start-up
    f.store->log(DebugLogLevel::info, "next");
    const QByteArray rotated = readAll(f.rotated());
    EXPECT_EQ(rotated.size(), kCap);
    EXPECT_EQ(rotated.front(), 'S');
    EXPECT_TRUE(readAll(f.log()).endsWith("[INFO] next\n"));
}

TEST(DebugLogStore, ClearLeavesOneLineWhileOnAndNothingWhileOff)
{
    Fixture f;
    f.store->log(DebugLogLevel::info, "a");
    writeFile(f.rotated(), "old\n");
    // Clearing while the switch is on logs its own message after emptying everything, so one entry
    // and one file line remain. The planted rotated file shows that both files are removed.
    f.store->clear();
    ASSERT_EQ(f.store->entries().size(), 1);
    EXPECT_EQ(f.store->entries()[0].message, "Debug log cleared");
    EXPECT_FALSE(QFile::exists(f.rotated()));
    EXPECT_EQ(readAll(f.log()), (f.store->recentLogsText() + "\n").toUtf8());

    // Switching debug mode off: the setting goes off, then the log is cleared; files stay gone.
    f.store->log(DebugLogLevel::info, "b");
    writeFile(f.rotated(), "old\n");
    // The switch has to go off before the call, since clear would otherwise write its message and
    // create the file again.
    f.enabled = false;
    f.store->clear();
    f.store->log(DebugLogLevel::info, "c");
    EXPECT_TRUE(f.store->entries().isEmpty());
    EXPECT_FALSE(QFile::exists(f.log()));
    EXPECT_FALSE(QFile::exists(f.rotated()));
}

TEST(DebugLogStore, FollowsTheSettingInUserDefaults)
{
    TempDir dir;
    InMemoryUserDefaults defaults;
    DebugLogStore store(defaults, dir.file("logs"));
    store.setSystemLogSink({});
    store.log(DebugLogLevel::info, "off");
    // The store was built before this change and gets no notice of it, so the setting must be read
    // again at each log call.
    defaults.setBool("debug.mode.enabled.v1", true);
    store.log(DebugLogLevel::info, "on");
    defaults.setBool("debug.mode.enabled.v1", false);
    store.log(DebugLogLevel::info, "off again");
    ASSERT_EQ(store.entries().size(), 1);
    EXPECT_EQ(store.entries()[0].message, "on");
}

TEST(DebugLogStore, WithoutAProviderReadsTheStandardSettingsFile)
{
    TempDir dir;
    // A null result means the variable was not set, which differs from set but empty. The restore
    // at the end relies on this to choose between removing it and writing it back.
    const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.file("config")));
    {
        DebugLogStore store(dir.file("logs"));
        store.setSystemLogSink({});
        store.log(DebugLogLevel::info, "no file");
        {
            // A separate object writes the setting to the standard file and is gone again before
            // the next log call. The store can learn of the change only by reading that file anew.
            JsonFileUserDefaults defaults(JsonFileUserDefaults::defaultFilePath());
            defaults.setBool("debug.mode.enabled.v1", true);
        }
        store.log(DebugLogLevel::info, "on");
        {
            JsonFileUserDefaults defaults(JsonFileUserDefaults::defaultFilePath());
            defaults.setBool("debug.mode.enabled.v1", false);
        }
        store.log(DebugLogLevel::info, "off");
        ASSERT_EQ(store.entries().size(), 1);
        EXPECT_EQ(store.entries()[0].message, "on");
    }
    if (previous.isNull()) {
        qunsetenv("XDG_CONFIG_HOME");
    } else {
        qputenv("XDG_CONFIG_HOME", previous);
    }
}

TEST(DebugLogStore, UnusableFolderStillFillsMemoryAndSystemLog)
{
    TempDir dir;
    writeFile(dir.file("blocker"), "a file, not a folder");
    // Neither folder can be created, even by root: the first lies below a regular file, and the
    // second is in a file system that takes no new directories.
    for (const QString& folder : {dir.file("blocker/Tavrinox"), QString("/proc/tavrinox-cannot-exist")}) {
        bool enabled = true;
        int systemLines = 0;
        DebugLogStore store(folder, [&] { return enabled; });
        store.setSystemLogSink([&](DebugLogLevel, const QString&) { ++systemLines; });
        store.log(DebugLogLevel::error, "Still logged", {{"path", "/tmp/x"}});
        store.log(DebugLogLevel::info, QString(int(kCap), QLatin1Char('x')));
        store.clear();
        EXPECT_EQ(store.entries().size(), 1);
        // Two logged lines plus the message from clear. Only that last one is still in memory.
        EXPECT_EQ(systemLines, 3);
        EXPECT_FALSE(QFile::exists(store.fileURL()));
    }
}

TEST(DebugLogStore, AwkwardMetadataKeepsTheFileValidUtf8)
{
    Fixture f;
    // Collects characters that are awkward in different ways: a lone surrogate has no valid UTF-8
    // form, a null could end a C string early, and line breaks would split one record into
    // several.
    QString broken = "a";
    broken += QChar(0xD800);  // lone surrogate
    broken += QChar(0);
    broken += QString::fromUtf8("\x01\x7f\r\n\t");
    f.store->log(DebugLogLevel::info, "Awkward", {{"v", broken}, {"long", QString(200000, QChar(0x00E9))}});
    const QByteArray data = readAll(f.log());
    EXPECT_TRUE(isValidUtf8(data));
    EXPECT_EQ(data.count('\n'), 1);  // line breaks inside values never split the record
    EXPECT_EQ(f.store->entries().size(), 1);
}

TEST(DebugLogStore, ReadOnlyFolderStillFillsMemory)
{
    // Root is not held back by permission bits, so the test would prove nothing there. A true
    // result means that the body has been run as another user and is done here.
    if (test::rerunAsOrdinaryUser()) {
        return;
    }
    TempDir dir;
    const QString folder = dir.file("Tavrinox");
    ASSERT_TRUE(QDir().mkpath(folder));
    // Construction comes before the folder is made read-only, because the constructor sets the
    // folder's mode to 0700 and would undo the change.
    DebugLogStore store(folder, [] { return true; });
    store.setSystemLogSink({});
    ::chmod(QFile::encodeName(folder).constData(), 0500);
    store.log(DebugLogLevel::info, "Not on disk");
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    EXPECT_EQ(store.entries().size(), 1);
    EXPECT_FALSE(QFile::exists(store.fileURL()));
}

TEST(DebugLogStore, SystemLogSendsOneFramedDatagramPerLine)
{
    TempDir dir;
    DatagramReceiver daemon(dir.file("log.sock"));
    const auto sink = DebugLogStore::syslogSink(dir.file("log.sock"));
    struct Case {
        DebugLogLevel level;
        const char* priority;
    };
    // In the syslog scheme the number is facility times 8 plus severity: 14 is user-level (1) with
    // informational (6), and 11 is user-level with error (3). Warnings are deliberately expected
    // under the error number.
    for (const Case c : {Case{DebugLogLevel::info, "<14>"}, Case{DebugLogLevel::warning, "<11>"},
                         Case{DebugLogLevel::error, "<11>"}}) {
        // The line is passed on as given, so its "[INFO]" stays even when the level is error; the
        // level affects only the prefix. The Chinese name checks that the datagram is UTF-8.
        sink(c.level, QString::fromUtf8("2026-03-04T09:15:02.047Z [INFO] Saved name=截图"));
        const QByteArray datagram = daemon.receive();
        EXPECT_TRUE(datagram.startsWith(c.priority)) << datagram.constData();
        EXPECT_TRUE(datagram.contains(" Tavrinox[" + QByteArray::number(::getpid()) + "]: ")) << datagram.constData();
        EXPECT_TRUE(datagram.endsWith("[INFO] Saved name=截图")) << datagram.constData();
    }
    // No daemon listening: the line is dropped quietly.
    DebugLogStore::syslogSink(dir.file("missing.sock"))(DebugLogLevel::info, "nobody listens");
}

TEST(DebugLogStore, AStalledLogDaemonNeverBlocksLogging)
{
    TempDir dir;
    DatagramReceiver daemon(dir.file("log.sock"));  // never reads while the store logs
    Fixture f;
    f.store->setSystemLogSink(DebugLogStore::syslogSink(dir.file("log.sock")));
    // 3000 lines of 4000 characters come to about 12 MB, more than the unread socket is expected
    // to queue. A send that waited for room would stall here, so lines that do not fit have to be
    // dropped.
    const QString message(4000, QLatin1Char('m'));
    EXPECT_TRUE(finishesWithoutHanging(
        [&] {
            for (int i = 0; i < 3000; ++i) {
                f.store->log(DebugLogLevel::info, message);
            }
        },
        [&] {
            // Keep draining until the logging thread has got past every send.
            for (int i = 0; i < 100000; ++i) {
                daemon.drain();
            }
        }));
    // Losing lines at the daemon must not cost any in memory, which is filled to its limit.
    EXPECT_EQ(f.store->entries().size(), DebugLogStore::kMaxEntries);
}

TEST(DebugLogStore, AFifoInPlaceOfTheLogFileNeverBlocksLogging)
{
    Fixture f;
    // Opening a FIFO for writing normally waits until someone opens it for reading. The fixture
    // has already created the folder, so the FIFO takes the log file's place before the first
    // write.
    ASSERT_EQ(::mkfifo(QFile::encodeName(f.log()).constData(), 0600), 0);
    EXPECT_TRUE(finishesWithoutHanging([&] { f.store->log(DebugLogLevel::info, "Into a pipe"); },
                                       [&] {
                                           // Used only after a hang: a reader lets the waiting
                                           // open return. O_NONBLOCK keeps this open from waiting
                                           // in its turn, and the pause gives the logging thread
                                           // time to get through before the reader closes.
                                           const int reader = ::open(QFile::encodeName(f.log()).constData(),
                                                                     O_RDONLY | O_NONBLOCK);
                                           std::this_thread::sleep_for(std::chrono::seconds(1));
                                           ::close(reader);
                                       }));
    EXPECT_EQ(f.store->entries().size(), 1);
}

TEST(DebugLogStore, AFifoInPlaceOfTheSettingsFileReadsAsOff)
{
    TempDir dir;
    const QString settings = dir.file("defaults.json");
    ASSERT_EQ(::mkfifo(QFile::encodeName(settings).constData(), 0600), 0);
    auto flag = DebugLogStore::settingsFileFlag(settings);
    // Starts as true, so the final check passes only if the flag was really read and came back
    // false.
    bool enabled = true;
    EXPECT_TRUE(finishesWithoutHanging([&] { enabled = flag(); },
                                       [&] {
                                           // A reader of a FIFO waits for a writer, so this
                                           // supplies one. On Linux O_RDWR opens a FIFO without
                                           // needing a partner, and closing it after the pause
                                           // gives the reader its end of file.
                                           const int writer =
                                               ::open(QFile::encodeName(settings).constData(), O_RDWR | O_NONBLOCK);
                                           std::this_thread::sleep_for(std::chrono::seconds(1));
                                           ::close(writer);
                                       }));
    EXPECT_FALSE(enabled);
}
