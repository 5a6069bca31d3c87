/*
 * Checks the login item against real files in a temporary folder. An item is built over the
 * folder, its entry is written by registerItem() or planted by the test, and status(),
 * entryInTheWay() or the raw text is then read back. Status follows what is on disk, so a test can
 * change the file and ask the same item again. The running test binary stands in as the program
 * wherever the entry must point at something that exists.
 */
#include "platform/linux/XdgAutostartLoginItem.h"
#include "tests/support/OutsideFileTraps.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

using namespace tavrinox;

namespace {

XdgAutostartLoginItem makeItem(const QString& folder, const QString& executable)
{
    XdgAutostartLoginItem::Options options;
    options.autostartFolder = folder;
    options.desktopId = QStringLiteral("tavrinox");
    options.executablePath = executable;
    return XdgAutostartLoginItem(options);
}

// Returns void because ASSERT_TRUE leaves through a plain return; a failed open therefore ends
// this helper, not the calling test. The text is flushed when the QFile closes on return, so the
// item can read it straight after.
void writeFile(const QString& path, const QByteArray& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// Gives the first Exec value still escaped as in the file, or an empty string when there is none:
// "Exec=sh -c true" gives "sh -c true".
QString execLine(const QByteArray& entry)
{
    for (const QByteArray& line : entry.split('\n')) {
        if (line.startsWith("Exec=")) {
            return QString::fromUtf8(line.mid(5));
        }
    }
    return {};
}

} // namespace

TEST(XdgAutostartLoginItem, RegisterWritesAnEnabledEntryAndUnregisterRemovesIt)
{
    test::TempDir dir;
    const QString folder = dir.file("config/autostart");  // created on demand
    XdgAutostartLoginItem item = makeItem(folder, QCoreApplication::applicationFilePath());
    EXPECT_EQ(item.status(), LoginItemStatus::notRegistered);
    EXPECT_NO_THROW(item.unregisterItem());  // nothing to remove

    item.registerItem();
    EXPECT_EQ(item.filePath(), folder + "/tavrinox.desktop");
    EXPECT_EQ(item.status(), LoginItemStatus::enabled);
    QFile file(item.filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.startsWith("[Desktop Entry]\nType=Application\nName=Tavrinox\n"));
    // The path goes back through execProgram() instead of being compared as text, so the check
    // holds wherever the build folder lies.
    EXPECT_EQ(XdgAutostartLoginItem::execProgram(execLine(text)), QCoreApplication::applicationFilePath());

    item.unregisterItem();
    EXPECT_FALSE(QFile::exists(item.filePath()));
    EXPECT_EQ(item.status(), LoginItemStatus::notRegistered);
}

// Two layers of escaping add up. Quoting an Exec argument puts a backslash before a double quote,
// a backtick, a dollar sign or a backslash, and the entry's string rules then double each
// backslash. One backslash in a path thus ends up as four, and $ as two backslashes and $. A
// percent sign is doubled because a single one starts a field code, and a newline becomes
// backslash-n so that the value stays on one line.
TEST(XdgAutostartLoginItem, ExecPathIsQuotedAndEscapedForTheDesktopEntryRules)
{
    struct Case {
        QString path;
        QString line;  // as written in the file
    };
    const Case cases[] = {
        {"/opt/Tavrinox/tavrinox", R"("/opt/Tavrinox/tavrinox")"},
        {"/home/a b/My App/t", R"("/home/a b/My App/t")"},
        {"/a/$HOME/`id`", R"("/a/\\$HOME/\\`id\\`")"},
        {"/a/b\"c", R"("/a/b\\"c")"},
        {"/a/back\\slash", R"("/a/back\\\\slash")"},
        {"/a/50%u", R"("/a/50%%u")"},
        {"/a/new\nline", R"("/a/new\nline")"},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        const QString line = execLine(makeItem(dir.path(), c.path).entryText());
        EXPECT_EQ(line, c.line);
        // Decoding must give the exact path again, which catches an escape that is written but not
        // undone.
        EXPECT_EQ(XdgAutostartLoginItem::execProgram(line), c.path);
    }
}

TEST(XdgAutostartLoginItem, StatusIsReadBackFromTheEntry)
{
    const QByteArray self = QCoreApplication::applicationFilePath().toUtf8();
    struct Case {
        QByteArray entry;
        LoginItemStatus status;
    };
    // A switched-off entry is told apart from a broken one: either off switch gives
    // requiresApproval even though the program exists, while a missing program, an unclosed quote
    // or an Exec outside the [Desktop Entry] group gives notFound.
    const Case cases[] = {
        {"[Desktop Entry]\nType=Application\nExec=\"" + self + "\"\n", LoginItemStatus::enabled},
        {"[Desktop Entry]\nExec=sh -c true\n", LoginItemStatus::enabled},  // found on PATH
        {"[Desktop Entry]\nExec=\"" + self + "\"\nHidden=true\n", LoginItemStatus::requiresApproval},
        {"[Desktop Entry]\nExec=\"" + self + "\"\nX-GNOME-Autostart-enabled=false\n", LoginItemStatus::requiresApproval},
        {"[Desktop Entry]\nExec=/nonexistent/tavrinox\n", LoginItemStatus::notFound},
        {"[Desktop Entry]\nExec=\"/unterminated\n", LoginItemStatus::notFound},
        {"[Other]\nExec=\"" + self + "\"\n", LoginItemStatus::notFound},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry.toStdString());
        XdgAutostartLoginItem item = makeItem(dir.path(), QString::fromUtf8(self));
        // Each case reuses the same path; opening with WriteOnly truncates, so nothing of the
        // previous entry remains.
        writeFile(item.filePath(), c.entry);
        EXPECT_EQ(item.status(), c.status);
    }
}

TEST(XdgAutostartLoginItem, RegisteringReplacesAnEntryTheUserSwitchedOff)
{
    test::TempDir dir;
    XdgAutostartLoginItem item = makeItem(dir.path(), QCoreApplication::applicationFilePath());
    writeFile(item.filePath(), "[Desktop Entry]\nExec=/old/place\nHidden=true\n");
    item.registerItem();
    // A surviving Hidden=true would read as requiresApproval, so enabled shows that the old entry
    // was replaced and not merely amended.
    EXPECT_EQ(item.status(), LoginItemStatus::enabled);
}

TEST(XdgAutostartLoginItem, AnUnwritableFolderFailsRegistration)
{
    test::TempDir dir;
    // A plain file where the folder should be makes the write fail for root too, which a folder
    // without write permission would not.
    writeFile(dir.file("autostart"), "a file, not a folder");
    XdgAutostartLoginItem item = makeItem(dir.file("autostart"), QCoreApplication::applicationFilePath());
    try {
        item.registerItem();
        FAIL() << "no error";
    } catch (const LoginItemError& e) {
        EXPECT_EQ(e.code(), LoginItemError::Code::cannotRegister);
        EXPECT_TRUE(e.localizedDescription().startsWith("Could not write the login item"));
    }
}

// The entry is read at every start, before the tray icon appears: whatever has taken its place
// must neither block the start nor fill the memory.
TEST(XdgAutostartLoginItem, AnEntryThatIsNoFileIsReadWithoutBlocking)
{
    struct Case {
        const char* name;
        std::function<bool(const QString& path)> make;
        bool inTheWay;  // not a file at all: the user is told (entryInTheWay)
    };
    // Opening a FIFO for reading normally waits for a writer, and /dev/zero never reaches an end.
    // The huge entry is 64 << 20 = 67108864 bytes; being a regular file, it is unusable but not
    // reported as in the way.
    const Case cases[] = {
        {"FIFO", test::makeFifo, true},
        {"link to /dev/zero", test::linkToDevZero, true},
        {"folder", [](const QString& path) { return QDir().mkdir(path); }, true},
        {"huge entry", [](const QString& path) {
             QFile file(path);
             return file.open(QIODevice::WriteOnly) && file.resize(qint64(64) << 20);  // sparse
         }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, because a FIFO or folder cannot be made where the last case
        // left something.
        test::TempDir dir;
        XdgAutostartLoginItem item = makeItem(dir.path(), QCoreApplication::applicationFilePath());
        ASSERT_TRUE(c.make(item.filePath()));
        // Starts at a value the test does not expect, so the check below cannot pass unless
        // status() really ran.
        LoginItemStatus status = LoginItemStatus::enabled;
        std::optional<QString> inTheWay;
        EXPECT_TRUE(test::finishesWithoutBlocking(item.filePath(), [&] {
            status = item.status();
            inTheWay = item.entryInTheWay();
        }));
        EXPECT_EQ(status, LoginItemStatus::notFound);
        EXPECT_EQ(inTheWay, c.inTheWay ? std::optional<QString>(item.filePath()) : std::nullopt);
    }
    // A missing entry or one of the program's own is nothing in the way.
    test::TempDir dir;
    XdgAutostartLoginItem item = makeItem(dir.path(), QCoreApplication::applicationFilePath());
    EXPECT_EQ(item.entryInTheWay(), std::nullopt);
    item.registerItem();
    EXPECT_EQ(item.entryInTheWay(), std::nullopt);
}
