// The save folder and its actions, over fakes and without the program's state.

#include "app/foundation/models/CaptureFolderService.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "app/foundation/DebugLogStore.h"
#include "app/foundation/SecurityScopedBookmarkStore.h"
#include "app/foundation/models/CaptureStatusModel.h"
#include "app/settings/AppSettings.h"
#include "app/settings/InterfaceTexts.h"
#include "tests/support/AwaitTask.h"
#include "tests/support/FakeAppServices.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempDir.h"

using namespace tavrinox;

namespace {

// The service joined as the program joins it; its failures are kept for the test to read.
struct FolderFixture {
    // Members are built in the order declared, and each one uses those above it: the folder feeds
    // the fakes, the fakes give the services, and the service under test takes references to the
    // rest. Moving a member above something it needs would use an object not yet constructed.
    test::TempDir dir;
    // The language is fixed in the stored values, so that status texts can be compared with
    // English literals on any machine.
    test::FakeAppServices fakes{dir.path(), {{QStringLiteral("general.language.v1"), QStringLiteral("english")}}};
    // The services go to the code under test, while fakes keeps hold of the picker, the defaults
    // and the bookmarks, through which a test sets answers and reads results.
    AppServices services = fakes.take();
    AppSettings settings{*services.userDefaults};
    InterfaceTexts texts{settings};
    CaptureStatusModel status;
    DebugLogStore log{*services.userDefaults, services.logFolder};
    SecurityScopedBookmarkStore bookmarkStore{*services.userDefaults, SecurityScopedBookmarkStore::saveDirectoryKey(),
                                              *services.folderBookmarks};
    CaptureFolderService folders{{.settings = settings,
                                  .texts = texts,
                                  .status = status,
                                  .log = log,
                                  .bookmarkStore = bookmarkStore,
                                  .services = services},
                                 dir.file("home/Pictures/Tavrinox")};
    // Kept as exception pointers so that a test can rethrow one and see its type.
    QList<std::exception_ptr> failures;

    FolderFixture()
    {
        QObject::connect(&folders, &CaptureFolderService::failed, &folders,
                         [this](const std::exception_ptr& failure) { failures.append(failure); });
        // A known text, so that a cancelled choice can be shown to have left the status alone.
        status.setLastStatus(QStringLiteral("Before"));
    }
};

} // namespace

TEST(CaptureFolderService, ChoosingTheSaveFolder)
{
    struct Case {
        const char* name;
        const char* chosen;  // under home; none: cancelled
        bool subfolder;
        const char* expected;
    };
    // With the subfolder wanted, Documents becomes Documents/Tavrinox, but a chosen folder already
    // called Tavrinox is taken as it is and does not become Tavrinox/Tavrinox.
    const Case cases[] = {
        {"cancelled", nullptr, true, nullptr},
        {"a Tavrinox folder is used itself", "Tavrinox", true, "Tavrinox"},
        {"elsewhere a subfolder is made", "Documents", true, "Documents/Tavrinox"},
        {"without the subfolder", "Documents", false, "Documents"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case, so that no stored path or bookmark carries over from the
        // one before.
        FolderFixture f;
        const QString before = f.folders.saveDirectory();
        // The spy has to exist before the choice is made, or the change would go uncounted.
        QSignalSpy changes(&f.folders, &CaptureFolders::saveDirectoryChanged);
        // Without an answer the fake picker behaves as if the user had cancelled.
        if (c.chosen) {
            QDir().mkpath(f.dir.file(QStringLiteral("home/") + c.chosen));
            f.fakes.picker->answer = f.dir.file(QStringLiteral("home/") + c.chosen);
        }
        const bool chosen = test::awaitTask(f.folders.chooseSaveDirectory(c.subfolder));
        EXPECT_EQ(chosen, c.expected != nullptr);
        EXPECT_TRUE(f.failures.isEmpty());
        // Cancelling is not a failure: the result is false, but no error is reported and the
        // folder, the status and the signal count stay as they were.
        if (!c.expected) {
            EXPECT_EQ(f.folders.saveDirectory(), before);
            EXPECT_EQ(f.status.lastStatus(), "Before");
            EXPECT_EQ(changes.size(), 0);
            continue;
        }
        const QString target = f.dir.file(QStringLiteral("home/") + c.expected);
        EXPECT_EQ(f.folders.saveDirectory(), target);
        EXPECT_EQ(changes.size(), 1);
        // The test made just the chosen folder, so a Tavrinox subfolder found here was created by
        // the service.
        EXPECT_TRUE(QFileInfo(target).isDir());
        // The new folder has to be kept in two forms, the plain path in the defaults and the
        // bookmark that keeps access to it.
        EXPECT_EQ(f.fakes.defaults->stringForKey("saveDirectoryPath"), target);
        EXPECT_TRUE(f.folders.hasSaveDirectoryBookmark());
        EXPECT_EQ(f.status.lastStatus(), "Captures will be saved to the selected folder");
    }
}

TEST(CaptureFolderService, TheFolderChooserStartsInTheSaveFolderOrTheNearestUserFolder)
{
    struct Case {
        const char* name;
        bool saveFolderExists;
        bool picturesExists;
        const char* expected;  // under the fixture's folder
    };
    const Case cases[] = {
        {"the current save folder", true, true, "home/Pictures/Tavrinox"},
        {"no save folder yet: Pictures", false, true, "home/Pictures"},
        {"neither: home", false, false, "home"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FolderFixture f;
        // Pictures is cleared first, whatever the setup may have left there, so that the flags of
        // the case alone decide which folders exist. Home is made again because the last case
        // falls back to it.
        QDir(f.dir.file("home/Pictures")).removeRecursively();
        QDir().mkpath(f.dir.file("home"));
        if (c.picturesExists) {
            QDir().mkpath(f.dir.file("home/Pictures"));
        }
        if (c.saveFolderExists) {
            QDir().mkpath(f.folders.saveDirectory());
        }
        (void)test::awaitTask(f.folders.chooseSaveDirectory(false));
        // The picker has no answer, so the choice is cancelled; what counts is the start folder in
        // its request. The check is fatal because constFirst needs a non-empty list.
        ASSERT_EQ(f.fakes.picker->requests.size(), 1);
        EXPECT_EQ(f.fakes.picker->requests.constFirst().directory, f.dir.file(c.expected));
    }
}

// A folder whose access cannot be kept is not used: the old one stays, and the failure goes to
// the program's error handler.
TEST(CaptureFolderService, FailedBookmarkKeepsTheOldFolder)
{
    FolderFixture f;
    f.fakes.bookmarks->failCreate = true;
    const QString before = f.folders.saveDirectory();
    QDir().mkpath(f.dir.file("home/Documents"));
    // The picker does return an existing folder, so the false result can come from nothing but the
    // failed bookmark.
    f.fakes.picker->answer = f.dir.file("home/Documents");
    EXPECT_FALSE(test::awaitTask(f.folders.chooseSaveDirectory(false)));
    EXPECT_EQ(f.folders.saveDirectory(), before);
    // No path may be stored when the bookmark fails, otherwise the defaults would name a folder
    // that the service did not accept.
    EXPECT_FALSE(f.fakes.defaults->stringForKey("saveDirectoryPath"));
    ASSERT_EQ(f.failures.size(), 1);
    // Rethrowing is the way to reach the type and code of a stored exception. Any other type is a
    // failure as well.
    try {
        std::rethrow_exception(f.failures.constFirst());
    } catch (const SecurityScopedBookmarkError& error) {
        EXPECT_EQ(error.code(), SecurityScopedBookmarkError::Code::couldNotCreate);
    } catch (...) {
        ADD_FAILURE() << "another error";
    }
}
