// What the real program leaves on disk: saves onto the disks users have (one that cannot rename
// exclusively nor link, one that never finishes a sync or a write, a program killed in the middle
// of a save; the faults come from tests/preload/FileFaultsPreload.cpp, loaded into the program),
// and the modes of everything it writes under an open umask.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>

#include "app/foundation/AppSettingsStore.h"
#include "app/foundation/settings/SettingsKeys.h"
#include "app/output/ExportPreferences.h"
#include "tests/support/Eventually.h"
#include "tests/support/ForeignFolder.h"
#include "tests/x11/AccessibilityTree.h"
#include "tests/x11/TavrinoxProgramSupport.h"

namespace tavrinox::test {
namespace {

using namespace std::chrono_literals;

class TavrinoxSaveFaultsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(saveFolder.isValid());
        ASSERT_TRUE(scratch.isValid());
        program.writeCaptureSettings(saveFolder.path(), {{SettingsKeys::copyToClipboard, false}});
    }
    void TearDown() override { program.stop(); }

    void startWithFaults(const QMap<QString, QString>& faults)
    {
        program.setFileFaults(faults);
        ASSERT_TRUE(program.startInTray());
    }

    void captureTheFullDisplay()
    {
        ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("10"), QStringLiteral("10")}));
        ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+super+c")}));
    }

    // Everything in the save folder, hidden files too.
    QStringList saveFolderEntries() const
    {
        return QDir(saveFolder.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

    QString marker(const char* name) const { return scratch.filePath(QString::fromLatin1(name)); }

    QTemporaryDir saveFolder;
    QTemporaryDir scratch;
    TavrinoxProcess program;
};

// A folder without exclusive rename and hard links gets the capture by the exclusive copy, which
// holds the name with an empty placeholder for a moment. Killed right then, the program leaves
// that empty file; its next start removes it, with the hidden files of the save.
TEST_F(TavrinoxSaveFaultsTest, AKilledCopyLeavesNoEmptyCaptureOnceTheProgramStartsAgain)
{
    startWithFaults({{QStringLiteral("TAVRINOX_FAULT_NO_EXCLUSIVE"), QStringLiteral("1")},
                     {QStringLiteral("TAVRINOX_FAULT_KILL_AT_RENAME"), QStringLiteral("1")}});
    captureTheFullDisplay();
    ASSERT_TRUE(waitUntil([&] { return !program.isRunning(); }, 20s, "the program killed in its save"))
        << program.debugLog().toStdString();
    const QStringList placeholders =
        QDir(saveFolder.path()).entryList({QStringLiteral("Tavrinox_*.png")}, QDir::Files);
    ASSERT_EQ(placeholders.size(), 1) << saveFolderEntries().join(' ').toStdString();
    EXPECT_EQ(QFileInfo(saveFolder.filePath(placeholders.constFirst())).size(), 0);

    startWithFaults({});
    EXPECT_TRUE(waitUntil([&] { return program.debugLog().contains(QStringLiteral("Stale staging files removed")); },
                          10s, "the sweep of the killed save"))
        << program.debugLog().toStdString();
    EXPECT_TRUE(waitUntil([&] { return saveFolderEntries().isEmpty(); }, 5s, "an empty save folder"))
        << saveFolderEntries().join(' ').toStdString();
}

// Quitting (SIGTERM, as at logout) while the disk holds a save: the program waits its bound, keeps
// a capture whose bytes are all written even though the sync never ends, names in its log one
// still being written, leaves no hidden file, and ends.
TEST_F(TavrinoxSaveFaultsTest, AQuitWhileTheDiskHoldsASaveEndsAtTheBound)
{
    struct Case {
        const char* fault;
        bool kept;
        const char* logged;
    } cases[] = {
        {"TAVRINOX_FAULT_HANG_FSYNC", true, "Capture kept before quitting path="},
        {"TAVRINOX_FAULT_HANG_WRITE", false, "Capture not saved before quitting file=Tavrinox_"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        QFile::remove(marker(c.fault));
        QFile::remove(program.debugLogPath());  // each case reads its own start's log
        startWithFaults({{QString::fromLatin1(c.fault), marker(c.fault)}});
        captureTheFullDisplay();
        ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(marker(c.fault)); }, 20s, "the save held by the disk"))
            << program.debugLog().toStdString();

        ASSERT_EQ(::kill(pid_t(program.pid()), SIGTERM), 0);
        EXPECT_EQ(program.waitForExit(30s), 0) << program.debugLog().toStdString();
        const QString log = program.debugLog();
        EXPECT_TRUE(log.contains(QStringLiteral("Quitting before captures finished"))) << log.toStdString();
        EXPECT_TRUE(log.contains(QString::fromLatin1(c.logged))) << log.toStdString();

        const QStringList left = saveFolderEntries();
        if (c.kept) {
            ASSERT_EQ(left.size(), 1) << left.join(' ').toStdString();
            EXPECT_TRUE(left.constFirst().startsWith(QStringLiteral("Tavrinox_")));
            const QString kept = saveFolder.filePath(left.constFirst());
            // The log shows the folder redacted, the name as it is.
            EXPECT_TRUE(log.contains(u'/' + left.constFirst() + u'\n')) << log.toStdString();
            EXPECT_EQ(QImage(kept).size(), QGuiApplication::primaryScreen()->geometry().size());
            ASSERT_TRUE(QFile::remove(kept));
        } else {
            EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();
            EXPECT_TRUE(log.contains(QStringLiteral("step=writing"))) << log.toStdString();
        }
    }
}

// What the program writes under umask 000, the way a user's session may be set: its settings,
// log, captures, clipboard preview and the file dialog's history (Qt's own, written when the
// folder chooser closes). Only the captures follow the umask (up to 0644); every other file is
// its owner's alone and every folder 0700.
TEST(TavrinoxFileModes, UnderUmask000NothingButTheCapturesIsOpenToOthers)
{
    TavrinoxProcess program;
    const QString home = program.home();
    const QString saveFolder = home + QStringLiteral("/Pictures/Tavrinox");
    program.writeCaptureSettings(saveFolder, {{SettingsKeys::selectedNavigationSection, QStringLiteral("export")},
                                              {SettingsKeys::showNotification, true}});
    // The folders this test made before the start are made private as the program's own are.
    for (const QString& folder : {home, program.configHome(), program.configHome() + QStringLiteral("/Tavrinox"),
                                  program.stateHome()}) {
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0700), 0);
    }
    program.setEnvironmentValue(QStringLiteral("HOME"), home);
    program.setEnvironmentValue(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    program.setEnvironmentValue(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    program.setEnvironmentValue(QStringLiteral("TMPDIR"), home + QStringLiteral("/tmp"));
    ASSERT_EQ(::mkdir(QFile::encodeName(home + QStringLiteral("/tmp")).constData(), 0700), 0);
    program.setUmask(0);
    program.start({QStringLiteral("--open-main-window")});
    ASSERT_TRUE(program.awaitHotkeys());

    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("10"), QStringLiteral("10")}));
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+super+c")}));
    ASSERT_TRUE(waitUntil([&] { return program.debugLog().contains(QStringLiteral("Captured image finalized")); },
                          10s, "the capture"))
        << program.debugLog().toStdString();

    // The Export page's folder chooser, opened and cancelled.
    const AccessibilityTree accessibility;
    std::optional<QRect> choose;
    ASSERT_TRUE(waitUntil([&] { return (choose = accessibility.button(program.pid(), QStringLiteral("Choose..."))).has_value(); },
                          10s, "the folder chooser's button"));
    const qsizetype windowsBefore = visibleWindowsOf(program.pid()).size();
    ASSERT_TRUE(movePointer(choose->center()));
    ASSERT_TRUE(xdotool({QStringLiteral("click"), QStringLiteral("1")}));
    ASSERT_TRUE(waitUntil([&] { return visibleWindowsOf(program.pid()).size() > windowsBefore; }, 10s,
                          "the folder chooser"));
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
    const QString history = program.configHome() + QStringLiteral("/QtProject.conf");
    ASSERT_TRUE(waitUntil([&] { return QFileInfo(history).size() > 0; }, 10s, "the file dialog's history"));

    ASSERT_EQ(::kill(pid_t(program.pid()), SIGTERM), 0);
    ASSERT_EQ(program.waitForExit(20s), 0);

    QStringList open;
    int captures = 0;
    QDirIterator it(home, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat info {};
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
        const mode_t mode = info.st_mode & 07777;
        const bool capture = S_ISREG(info.st_mode) && QFileInfo(path).absolutePath() == saveFolder
                             && QFileInfo(path).fileName().startsWith(QStringLiteral("Tavrinox_"));
        captures += capture ? 1 : 0;
        const mode_t widest = capture ? 0644 : S_ISDIR(info.st_mode) ? 0700 : 0600;
        if (!S_ISLNK(info.st_mode) && (mode & ~widest) != 0) {
            open << QStringLiteral("%1 %2").arg(QString::number(mode, 8), path.mid(home.size()));
        }
    }
    EXPECT_EQ(captures, 1);
    EXPECT_TRUE(QFileInfo::exists(history));
    EXPECT_TRUE(open.isEmpty()) << open.join(u'\n').toStdString();
}

// Captures saved through a link into another user's folder: the first notification of the run
// says whose folder it is, as the notification server receives it; the next does not repeat it.
TEST(TavrinoxForeignSaveFolder, TheFirstNotificationSaysWhoseFolderItIs)
{
    const ForeignFolder foreign;
    TavrinoxProcess program;
    program.writeCaptureSettings(foreign.link(), {{SettingsKeys::copyToClipboard, false},
                                                  {SettingsKeys::showNotification, true}});
    NotifyCallMonitor monitor;
    ASSERT_TRUE(monitor.start());
    ASSERT_TRUE(program.startInTray());

    const QString warning = QStringLiteral("This folder belongs to another user (%1)").arg(foreign.owner());
    QStringList saved;
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("10"), QStringLiteral("10")}));
    // Two presses half a second apart, as the hot keys' repeat rule (0.25 s) needs to take both.
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+super+c"), QStringLiteral("sleep"),
                         QStringLiteral("0.5"), QStringLiteral("key"), QStringLiteral("ctrl+super+c")}));
    ASSERT_TRUE(waitUntil([&] { return monitor.seen().count(QStringLiteral("member=Notify")) == 2; }, 10s,
                          "both saved notifications"))
        << program.debugLog().toStdString();
    ASSERT_TRUE(waitUntil([&] { return program.debugLog().count(QStringLiteral("Captured image finalized")) == 2; }, 10s,
                          "both captures' reports"));
    monitor.stop();
    const QString seen = monitor.seen();
    const qsizetype second = seen.lastIndexOf(QStringLiteral("member=Notify"));
    EXPECT_TRUE(seen.left(second).contains(warning)) << seen.left(second).toStdString();
    EXPECT_FALSE(seen.mid(second).contains(warning)) << seen.mid(second).toStdString();

    for (const QString& line : program.debugLog().split(u'\n')) {
        if (line.contains(QStringLiteral("Captured image finalized"))) {
            saved << line.section(QStringLiteral(" path="), 1).section(u' ', 0, 0);
        }
    }
    program.stop();
    // The captures are this test's own to remove from the other user's folder.
    for (const QString& name : QDir(foreign.link()).entryList({QStringLiteral("Tavrinox_*.png")}, QDir::Files)) {
        for (const QString& path : saved) {
            if (path.endsWith(u'/' + name)) {
                QFile::remove(QDir(foreign.link()).filePath(name));
            }
        }
    }
}

} // namespace
} // namespace tavrinox::test
