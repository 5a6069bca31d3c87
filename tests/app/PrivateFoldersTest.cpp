// Every folder the program makes is private from the moment it exists, whatever the umask.
#include "app/foundation/DebugLogStore.h"
#include "app/output/SaveDirectoryPicker.h"
#include "app/output/StagedImageExport.h"
#include "core/io/PosixFile.h"
#include "core/output/TemporaryPreviewFileStore.h"
#include "platform/linux/FreedesktopTrash.h"
#include "platform/linux/JsonFileUserDefaults.h"
#include "platform/linux/LinuxFileSystemCalls.h"
#include "platform/linux/XdgAutostartLoginItem.h"
#include "app/output/pinned/PinnedOverlayController.h"
#include "platform/linux/QtFolderPicker.h"
#include "tests/support/AwaitTask.h"
#include "tests/support/PrivateConfigHome.h"
#include "tests/support/TempDir.h"
#include "tests/support/UmaskScope.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QTimer>

#include <QDateTime>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <sys/stat.h>

namespace tavrinox {
namespace {

// Follows symbolic links and keeps the setuid, setgid and sticky bits along with the permissions.
// A path that cannot be read gives 0, which matches none of the modes expected here, so a missing
// file fails the check too.
mode_t modeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// Every folder below `root`, with its mode.
std::vector<std::pair<QString, mode_t>> foldersBelow(const QString& root)
{
    std::vector<std::pair<QString, mode_t>> folders;
    // Hidden is needed for folders whose name starts with a dot, such as .TavrinoxPreviews. `root`
    // itself is not in the list, so callers check it separately.
    QDirIterator it(root, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        folders.emplace_back(path, modeOf(path));
    }
    return folders;
}

// Runs each maker in a temporary folder of its own, then checks the number of folders and their
// modes. Under umask 0 the system takes no bits away, so a folder requested with a wider mode
// shows up as such.
TEST(PrivateFolders, EveryFolderTheProgramMakesIs0700UnderUmask000)
{
    struct Case {
        const char* maker;
        std::function<void(const QString& root)> make;  // makes folders below root/new
        // Counts root/new itself as well as everything below it: new/config/autostart makes 3.
        int expectedFolders;
    };
    const Case cases[] = {
        {"user defaults", [](const QString& root) {
             JsonFileUserDefaults defaults(root + "/new/config/Tavrinox/defaults.json");
             defaults.setBool("flag.v1", true);
         }, 3},
        {"login item", [](const QString& root) {
             XdgAutostartLoginItem::Options options;
             options.autostartFolder = root + "/new/config/autostart";
             options.executablePath = "/usr/bin/tavrinox";
             XdgAutostartLoginItem(options).registerItem();
         }, 3},
        {"debug log", [](const QString& root) {
             DebugLogStore log(root + "/new/state/Tavrinox", [] { return true; });
             log.log(DebugLogLevel::info, "Folder test");
         }, 3},
        {"preview files", [](const QString& root) {
             TemporaryPreviewFileStore(root + "/new/runtime/Tavrinox", 60).write("png", "shot", QDateTime::currentDateTime());
         }, 4},  // and .TavrinoxPreviews inside
        {"staged capture", [](const QString& root) {
             LinuxFileSystemCalls calls;
             // Only the staged file is discarded; the folders made for it must remain, as they are
             // what is counted.
             StagedImageExport(QByteArray("png"), root + "/new/Pictures/Tavrinox", calls).discard();
         }, 3},
        {"save folder", [](const QString& root) {
             // The test makes this first folder itself, so only the second of the two expected
             // comes from the picker. A failed ASSERT leaves just this lambda; the checks after it
             // still run.
             ASSERT_EQ(::mkdir(QFile::encodeName(root + "/new").constData(), 0700), 0);
             SaveDirectoryPicker().prepareCaptureDirectory(root + "/new");
         }, 2},
        {"trash", [](const QString& root) {
             // The item lies beside "new", not in it, so what is counted is the trash folder's
             // path (3 folders) and the 2 made inside it.
             QFile item(root + "/item.png");
             ASSERT_TRUE(item.open(QIODevice::WriteOnly));
             item.close();
             FreedesktopTrash(root + "/new/data/Trash").trashItem(item.fileName());
         }, 5},
    };
    const test::UmaskScope openUmask(0);
    for (const Case& c : cases) {
        test::TempDir dir;
        c.make(dir.path());
        const auto folders = foldersBelow(dir.file("new"));
        // The count keeps the loop below from passing on an empty list; the 1 added stands for
        // "new", which foldersBelow() leaves out.
        EXPECT_EQ(int(folders.size()) + 1, c.expectedFolders) << c.maker;
        EXPECT_EQ(modeOf(dir.file("new")), 0700u) << c.maker;
        for (const auto& [path, mode] : folders) {
            EXPECT_EQ(mode, 0700u) << c.maker << ": " << path.toStdString();
        }
    }
}

// Files too: under an open umask nothing the program writes becomes writable by others. The
// login item runs a command at every login, so it is its owner's alone whatever the umask;
// captures follow the umask, never wider than 0644.
TEST(PrivateFolders, FilesTheProgramWritesAreNeverOpenToOthers)
{
    // For captures the expected mode is 0644 less the umask's bits: 027 gives 0640 and 077 gives
    // 0600, while 002 and 022 take away nothing that 0644 has. The login item is expected at 0600
    // under both of its umasks.
    struct Case {
        const char* writer;
        mode_t umask;
        std::function<QString(const QString& root)> write;  // returns the file written
        mode_t expected;
    };
    const auto loginItem = [](const QString& root) {
        XdgAutostartLoginItem::Options options;
        options.autostartFolder = root + "/autostart";
        options.desktopId = "tavrinox";
        options.executablePath = "/usr/bin/tavrinox";
        XdgAutostartLoginItem item(options);
        item.registerItem();
        return item.filePath();
    };
    const auto settings = [](const QString& root) {
        JsonFileUserDefaults defaults(root + "/Tavrinox/defaults.json");
        defaults.setBool("flag.v1", true);
        return defaults.filePath();
    };
    const auto capture = [](const QString& root) {
        LinuxFileSystemCalls calls;
        // Nothing here makes root/Pictures beforehand; the export has to create it to stage its
        // file.
        const StagedImageExport staged(QByteArray("png"), root + "/Pictures", calls);
        // The rename takes the staged file itself to its final name, so this writer has nothing
        // left to discard, and the mode checked is the one the file was staged with.
        EXPECT_EQ(renameStagedFileExclusively(staged.url(), root + "/Pictures/shot.png", calls), 0);
        return root + "/Pictures/shot.png";
    };
    const auto copiedCapture = [](const QString& root) {
        LinuxFileSystemCalls calls;
        const StagedImageExport staged(QByteArray("png"), root + "/Pictures", calls);
        // The copy is a second file with a mode of its own, hence the separate cases. The staged
        // original remains and is discarded explicitly.
        EXPECT_EQ(copyFileExclusively(staged.url(), root + "/Pictures/shot.png", calls), 0);
        staged.discard();
        return root + "/Pictures/shot.png";
    };
    const Case cases[] = {
        {"login item", 0, loginItem, 0600},
        {"login item", 022, loginItem, 0600},
        {"settings", 0, settings, 0600},
        {"capture", 0, capture, 0644},
        {"capture", 002, capture, 0644},
        {"capture", 022, capture, 0644},
        {"capture", 027, capture, 0640},
        {"capture", 077, capture, 0600},
        {"copied capture", 0, copiedCapture, 0644},
        {"copied capture", 077, copiedCapture, 0600},
    };
    for (const Case& c : cases) {
        // to_string() prints the umask in decimal: 022 appears as 18, 027 as 23 and 077 as 63.
        SCOPED_TRACE(std::string(c.writer) + " under umask " + std::to_string(c.umask));
        // Set before the writer runs, because the umask acts at the moment a file is created.
        const test::UmaskScope umask(c.umask);
        test::TempDir dir;
        EXPECT_EQ(modeOf(c.write(dir.path())), c.expected);
    }
}

// Qt's file dialogs write their history when they close; under umask 000 Qt made it 0666.
TEST(PrivateFolders, TheFileDialogsHistoryIsPrivateWhateverTheUmask)
{
    // Closes each file dialog as it shows, as a user pressing Cancel.
    QTimer cancel;
    QObject::connect(&cancel, &QTimer::timeout, [] {
        // Between dialogs there is no active modal widget; the cast then gives null and the tick
        // does nothing.
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            dialog->reject();
        }
    });
    // The timer repeats, so a dialog not yet shown at one tick is caught at a later one, and the
    // same timer serves all four rounds. Without it each dialog would wait for a user.
    cancel.start(10);
    struct Case {
        const char* dialog;
        std::function<void(const QString& folder)> open;
    };
    const Case cases[] = {
        {"save folder", [](const QString& folder) {
             FolderPickerRequest request;
             request.directory = folder;
             QtFolderPicker picker;
             EXPECT_EQ(test::awaitTask(picker.chooseFolder(request)), std::nullopt);
         }},
        {"pinned image", [](const QString& folder) { EXPECT_EQ(chooseImageFileWithDialog(nullptr, folder), std::nullopt); }},
    };
    // One home for the whole test: Qt keeps the first path it finds for the history.
    const test::PrivateConfigHome home;
    const test::UmaskScope umask(0);
    // Asked for only once the private home is in place, so that the path belongs to it and not to
    // the real user's settings.
    const QString history = QSettings(QSettings::UserScope, QStringLiteral("QtProject")).fileName();
    for (const Case& c : cases) {
        for (const bool existing : {false, true}) {
            SCOPED_TRACE(std::string(c.dialog) + (existing ? ", history already open to others" : ""));
            // Each round starts without a history; one left at 0600 by the round before would hide
            // a dialog that creates its file too open.
            QFile::remove(history);
            if (existing) {
                ASSERT_TRUE(QDir().mkpath(QFileInfo(history).absolutePath()));
                QFile file(history);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                // A group header without keys makes a valid settings file that does not yet hold
                // lastVisited, the key looked for below.
                file.write("[FileDialog]\n");
                file.close();
                // Confirms the starting point: unless the file is really open to others, the round
                // would not show that the dialog's use narrows it.
                ASSERT_EQ(modeOf(history), 0666u);
            }
            c.open(QFileInfo(history).absolutePath());
            // Carries out pending deleteLater() calls now, since no event loop runs at this point;
            // a dialog waiting for deletion is gone before its history is examined.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            ASSERT_TRUE(QFileInfo(history).isFile());
            // The key shows that a dialog really wrote this file; the header written by the test
            // alone would not satisfy it.
            EXPECT_TRUE(QSettings(history, QSettings::IniFormat).contains(QStringLiteral("FileDialog/lastVisited")));
            EXPECT_EQ(modeOf(history), 0600u);
        }
    }
}

// Covers paths that already exist in part: only missing folders are made private, a link to a
// folder is followed, and a plain file in the path is an error.
TEST(PrivateFolders, ExistingFoldersAndLinksAreKeptAndAFileIsInTheWay)
{
    test::TempDir dir;
    const test::UmaskScope openUmask(0);
    ASSERT_EQ(::mkdir(QFile::encodeName(dir.file("open")).constData(), 0755), 0);
    // The target is relative to the folder holding the link, so it leads to the "open" folder made
    // just above.
    ASSERT_EQ(::symlink("open", QFile::encodeName(dir.file("link")).constData()), 0);
    QFile file(dir.file("file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    EXPECT_EQ(makePrivateFolders(dir.file("open/a")), 0);
    EXPECT_EQ(modeOf(dir.file("open")), 0755u);  // not the program's to narrow
    EXPECT_EQ(modeOf(dir.file("open/a")), 0700u);
    EXPECT_EQ(makePrivateFolders(dir.file("link/b")), 0);
    // Looked up through the real folder, which shows that the link was followed and not replaced.
    EXPECT_EQ(modeOf(dir.file("open/b")), 0700u);
    // The error comes back as the return value, as an errno code, with 0 for success.
    EXPECT_EQ(makePrivateFolders(dir.file("file/c")), ENOTDIR);
    // The injected call is the one used.
    int calls = 0;
    // Two levels are missing here, so at least one folder has to be made and the stub must be
    // reached. Its errno has to come back unchanged.
    EXPECT_EQ(makePrivateFolders(dir.file("open/d/e"),
                                 [&calls](const char*, mode_t) {
                                     ++calls;
                                     errno = ENOSPC;
                                     return -1;
                                 }),
              ENOSPC);
    // Shows that the error came from the stub and not from an earlier check.
    EXPECT_GT(calls, 0);
    // Nothing may exist on disk: the real mkdir must not be used alongside the injected one or
    // after it fails.
    EXPECT_FALSE(QFileInfo::exists(dir.file("open/d")));
}

} // namespace
} // namespace tavrinox
