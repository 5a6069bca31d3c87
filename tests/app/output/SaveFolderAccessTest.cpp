/*
 * Tests how a save folder is chosen, remembered and opened. Coverage and path bookmarks run
 * against real folders and links in a temporary directory. The bookmark store instead runs on
 * in-memory defaults and a fake bookmark provider, whose sets and flags a test changes between
 * calls to make a folder stale, missing or refused. The store sees those changes at its next call,
 * so the order of statements within a test matters. The last test covers the step after the
 * choice, where the picker turns the chosen folder into the one that captures go to.
 */
#include "app/foundation/SecurityScopedBookmarkStore.h"
#include "app/output/FileSystemError.h"
#include "app/output/SaveDirectoryPicker.h"
#include "platform/fake/FakeFolderBookmarks.h"
#include "platform/fake/InMemoryUserDefaults.h"
#include "platform/linux/PathFolderBookmarks.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include <unistd.h>

using namespace tavrinox;
using tavrinox::test::TempDir;

namespace {
// Both store tests pass this key to the store and then use it on the defaults directly, so they
// see exactly the entry the store wrote or removed.
const QString kKey = QStringLiteral("saveDirectoryBookmark.v1");

// Resolves links in the whole path, including any above the temporary directory. The path must
// exist at the time of the call, since Qt gives an empty string for one that does not.
QString canonical(const QString& path) { return QFileInfo(path).canonicalFilePath(); }
} // namespace

TEST(SaveFolderAccess, CoverageComparesWholePathComponentsAfterResolvingLinks)
{
    TempDir dir;
    QDir().mkpath(dir.file("Pictures/Tavrinox/2026"));
    // A sibling whose name merely begins with the bookmarked name. A plain string prefix test
    // would wrongly count it as covered.
    QDir().mkpath(dir.file("Pictures/Tavrinox2"));
    ASSERT_EQ(::symlink(QFile::encodeName(dir.file("Pictures/Tavrinox")).constData(),
                        QFile::encodeName(dir.file("shortcut")).constData()),
              0);
    const QString bookmarked = dir.file("Pictures/Tavrinox");
    struct Case {
        QString target;
        bool covered;
    };
    // Targets are resolved before they are compared. "Pictures/Tavrinox/../Tavrinox2" starts with
    // the bookmarked path as text but ends up at the sibling, so it is not covered.
    // "not-yet/created" does not exist, yet counts because the part that does exist lies inside.
    // The parent "Pictures" is not covered by its own child.
    const Case cases[] = {
        {dir.file("Pictures/Tavrinox"), true},
        {dir.file("Pictures/Tavrinox/"), true},
        {dir.file("Pictures/Tavrinox/2026"), true},
        {dir.file("Pictures/Tavrinox/not-yet/created"), true},
        {dir.file("Pictures/Tavrinox2"), false},
        {dir.file("Pictures"), false},
        {dir.file("Pictures/Tavrinox/../Tavrinox2"), false},
        {dir.file("shortcut"), true},
        {dir.file("shortcut/2026"), true},
        // Paths that do not exist at all compare as written.
        {QStringLiteral("/Users/a/Pictures/Tavrinox"), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isDirectoryCoveredBy(c.target, bookmarked), c.covered) << c.target.toStdString();
    }
    // Neither side exists here, so only the text can decide, and it must still be split at
    // slashes: "Tavrinox2" stays outside "Tavrinox".
    EXPECT_TRUE(isDirectoryCoveredBy("/Users/a/Pictures/Tavrinox/2026", "/Users/a/Pictures/Tavrinox"));
    EXPECT_FALSE(isDirectoryCoveredBy("/Users/a/Pictures/Tavrinox2", "/Users/a/Pictures/Tavrinox"));
    EXPECT_TRUE(isDirectoryCoveredBy("/Users/a/Pictures/Tavrinox", "/Users/a/Pictures/Tavrinox"));
    // Through the link at the bookmark's side as well, with or without trailing slashes.
    EXPECT_TRUE(isDirectoryCoveredBy(dir.file("Pictures/Tavrinox/2026"), dir.file("shortcut")));
    EXPECT_TRUE(isDirectoryCoveredBy(dir.file("Pictures/Tavrinox/2026/"), dir.file("shortcut/")));
    EXPECT_TRUE(isDirectoryCoveredBy(dir.file("shortcut/"), dir.file("Pictures/Tavrinox//")));
    EXPECT_FALSE(isDirectoryCoveredBy(dir.file("Pictures/Tavrinox2/"), dir.file("shortcut/")));
    EXPECT_FALSE(isDirectoryCoveredBy(dir.file("Pictures/"), dir.file("shortcut/")));
    EXPECT_TRUE(isDirectoryCoveredBy("/Users/a/Pictures/Tavrinox/", "/Users/a/Pictures/Tavrinox/"));
    EXPECT_FALSE(isDirectoryCoveredBy("/Users/a/Pictures/Tavrinox2/", "/Users/a/Pictures/Tavrinox/"));
    // The root already ends in a slash. A check that strips trailing slashes or appends one before
    // comparing has to keep this case working.
    EXPECT_TRUE(isDirectoryCoveredBy("/anything", "/"));
    // A link inside the folder that leads out of it is judged by where it leads.
    ASSERT_EQ(::symlink(QFile::encodeName(dir.file("Pictures/Tavrinox2")).constData(),
                        QFile::encodeName(dir.file("Pictures/Tavrinox/out")).constData()),
              0);
    EXPECT_FALSE(isDirectoryCoveredBy(dir.file("Pictures/Tavrinox/out"), bookmarked));
    // "new" does not exist, so the link above it has to be followed first: out/new leads to
    // Pictures/Tavrinox2/new, which is outside the bookmark.
    EXPECT_FALSE(isDirectoryCoveredBy(dir.file("Pictures/Tavrinox/out/new"), bookmarked));
}

TEST(SaveFolderAccess, PathBookmarksHoldTheCanonicalFolderAndNoticeMovesAndDeletion)
{
    TempDir dir;
    PathFolderBookmarks bookmarks;
    QDir().mkpath(dir.file("real/Tavrinox"));
    ASSERT_EQ(::symlink(QFile::encodeName(dir.file("real")).constData(), QFile::encodeName(dir.file("via")).constData()),
              0);

    // The bookmark is made through the link "via" but has to come back as the folder under "real",
    // so later changes to the link do not matter to it.
    const auto data = bookmarks.createBookmark(dir.file("via/Tavrinox"));
    ASSERT_TRUE(data);
    auto resolved = bookmarks.resolveBookmark(*data);
    ASSERT_TRUE(resolved);
    EXPECT_EQ(resolved->path, canonical(dir.file("real/Tavrinox")));
    EXPECT_FALSE(resolved->isStale);

    // The folder moves and a link is left in its place: found, but stale.
    ASSERT_TRUE(QDir().rename(dir.file("real/Tavrinox"), dir.file("real/Moved")));
    // The stored path real/Tavrinox now leads to real/Moved. Resolving follows the link and
    // reports the new place, and the difference from the stored path is what makes the bookmark
    // stale.
    ASSERT_EQ(::symlink(QFile::encodeName(dir.file("real/Moved")).constData(),
                        QFile::encodeName(dir.file("real/Tavrinox")).constData()),
              0);
    resolved = bookmarks.resolveBookmark(*data);
    ASSERT_TRUE(resolved);
    EXPECT_EQ(resolved->path, canonical(dir.file("real/Moved")));
    EXPECT_TRUE(resolved->isStale);

    // Deleted: missing.
    QFile::remove(dir.file("real/Tavrinox"));
    // The link was removed first and on its own, as QFile::remove deletes a link and not its
    // target. With the folder gone too, neither the old nor the new path exists.
    QDir(dir.file("real/Moved")).removeRecursively();
    EXPECT_FALSE(bookmarks.resolveBookmark(*data));

    // The rejected data is, in turn: empty, not JSON, JSON without the kind and version fields,
    // and a complete record whose path is relative.
    for (const QByteArray& bad : {QByteArray(), QByteArray("garbage"), QByteArray("{\"path\":\"/tmp\"}"),
                                  QByteArray("{\"kind\":\"tavrinox.folderBookmark\",\"version\":1,\"path\":\"tmp\"}")}) {
        EXPECT_FALSE(bookmarks.resolveBookmark(bad)) << bad.toStdString();
    }
    // A bookmark can only be made for something that exists and is a folder, so the missing path
    // here and the regular file below both give no data.
    EXPECT_FALSE(bookmarks.createBookmark(dir.file("nowhere")));
    QFile file(dir.file("file.txt"));
    file.open(QIODevice::WriteOnly);
    file.close();
    EXPECT_FALSE(bookmarks.createBookmark(dir.file("file.txt")));
    EXPECT_TRUE(bookmarks.startAccessing(dir.path()));
}

TEST(SaveFolderAccess, ResolvingRemovesDeadBookmarksOnceAndRefreshesStaleOnes)
{
    InMemoryUserDefaults defaults;
    FakeFolderBookmarks bookmarks;
    // The store works on the two objects above rather than on copies, so they are declared first
    // and outlive it.
    const SecurityScopedBookmarkStore store(defaults, kKey, bookmarks);

    EXPECT_FALSE(store.resolveBookmarkedURL());  // nothing stored
    // Looking up an absent bookmark must not write to the defaults.
    EXPECT_EQ(defaults.persistCount(), 0);

    store.saveBookmark("/home/a/Pictures/Tavrinox");
    EXPECT_EQ(*defaults.dataForKey(kKey), FakeFolderBookmarks::dataFor("/home/a/Pictures/Tavrinox"));
    EXPECT_EQ(store.resolveBookmarkedURL(), QString("/home/a/Pictures/Tavrinox"));

    // Stale: made anew and stored; when that fails the old data stays and the folder is used.
    bookmarks.staleFolders.insert("/home/a/Pictures/Tavrinox");
    defaults.setData(kKey, FakeFolderBookmarks::dataFor("/home/a/Pictures/Tavrinox"));
    // Taken after setData, which may itself count as a write. The refreshed data can equal the old
    // data, so the write count is what shows that a refresh took place.
    const int writes = defaults.persistCount();
    EXPECT_EQ(store.resolveBookmarkedURL(), QString("/home/a/Pictures/Tavrinox"));
    EXPECT_EQ(defaults.persistCount(), writes + 1);
    bookmarks.failCreate = true;
    EXPECT_EQ(store.resolveBookmarkedURL(), QString("/home/a/Pictures/Tavrinox"));
    EXPECT_EQ(defaults.persistCount(), writes + 1);
    EXPECT_TRUE(defaults.contains(kKey));
    // The same failure is treated differently by the two callers: resolving swallows it because
    // the old bookmark still works, while an explicit save has nothing to fall back on and throws.
    EXPECT_THROW(store.saveBookmark("/elsewhere"), SecurityScopedBookmarkError);

    // Deleted folder: the first resolution removes the key, later ones change nothing.
    bookmarks.missingFolders.insert("/home/a/Pictures/Tavrinox");
    // The folder is still listed as stale as well, and being missing has to win over that.
    EXPECT_FALSE(store.resolveBookmarkedURL());
    EXPECT_FALSE(defaults.contains(kKey));
    const int afterRemoval = defaults.persistCount();
    EXPECT_FALSE(store.resolveBookmarkedURL());
    EXPECT_FALSE(store.resolveBookmarkedURL());
    EXPECT_EQ(defaults.persistCount(), afterRemoval);

    // Data of another type is not a bookmark either.
    defaults.setString(kKey, "/home/a");
    EXPECT_FALSE(store.resolveBookmarkedURL());
}

TEST(SaveFolderAccess, ScopedAccessSurroundsEachUseOfACoveredFolder)
{
    InMemoryUserDefaults defaults;
    FakeFolderBookmarks bookmarks;
    const SecurityScopedBookmarkStore store(defaults, kKey, bookmarks);

    EXPECT_EQ(store.beginSecurityScopedAccess("/home/a/Pictures/Tavrinox"), nullptr);  // no bookmark

    store.saveBookmark("/home/a/Pictures/Tavrinox");
    {
        // The returned object holds the access open until it goes out of scope, which is why it
        // lives in its own block.
        const auto access = store.beginSecurityScopedAccess("/home/a/Pictures/Tavrinox/2026");
        ASSERT_NE(access, nullptr);
        // Access is opened on the bookmarked folder, not on the subfolder that was asked for.
        EXPECT_EQ(access->url(), QString("/home/a/Pictures/Tavrinox"));
        EXPECT_EQ(bookmarks.openAccessCount(), 1);
    }
    // One start and one stop, in that order. Saving the bookmark earlier opened no access of its
    // own.
    EXPECT_EQ(bookmarks.accessLog,
              QStringList({"start /home/a/Pictures/Tavrinox", "stop /home/a/Pictures/Tavrinox"}));

    // A preset folder outside the bookmark gets no access and no error.
    EXPECT_EQ(store.beginSecurityScopedAccess("/home/a/Desktop"), nullptr);
    EXPECT_EQ(bookmarks.openAccessCount(), 0);

    // A refusal for a covered folder is an error, unlike the null result for a folder the bookmark
    // does not cover.
    bookmarks.denyAccess = true;
    try {
        store.beginSecurityScopedAccess("/home/a/Pictures/Tavrinox");
        ADD_FAILURE() << "access was not refused";
    } catch (const SecurityScopedBookmarkError& error) {
        EXPECT_EQ(error.code(), SecurityScopedBookmarkError::Code::accessDenied);
        EXPECT_EQ(error.description(), QString("Unable to access the selected folder: /home/a/Pictures/Tavrinox"));
    }
    // A refused start must not be counted as open, or it would wait for a stop that does not come.
    EXPECT_EQ(bookmarks.openAccessCount(), 0);
    EXPECT_EQ(SecurityScopedBookmarkError(SecurityScopedBookmarkError::Code::couldNotCreate, "/x").description(),
              QString("Unable to save access for the selected folder: /x"));
    EXPECT_EQ(SaveDirectoryRevealError("/x").description(), QString("Could not open the save folder: /x"));
    EXPECT_EQ(SaveDirectoryRevealError("/x"), SaveDirectoryRevealError("/x"));
}

TEST(SaveFolderAccess, PreparingTheCaptureFolder)
{
    TempDir dir;
    const SaveDirectoryPicker picker(UserFolders{dir.path(), std::nullopt, {}, {}, {}});
    EXPECT_EQ(picker.picturesDirectory(), dir.path());  // no pictures folder: home
    EXPECT_EQ(SaveDirectoryPicker(UserFolders{dir.path(), dir.file("Bilder"), {}, {}, {}}).picturesDirectory(),
              dir.file("Bilder"));

    struct Case {
        QString chosen;
        QString expected;
    };
    QDir().mkpath(dir.file("Brevolin"));
    QDir().mkpath(dir.file("tavrinox"));
    QDir().mkpath(dir.file("Existing/Tavrinox"));
    QDir().mkpath(dir.file("Plain"));
    // A folder named "Brevolin" is used as it is, and others get a "Tavrinox" subfolder. The
    // comparison is case sensitive, so "tavrinox" becomes "tavrinox/Tavrinox". An existing
    // subfolder is reused without an error, and a trailing slash does not end up doubled in the
    // result.
    const Case cases[] = {
        {dir.file("Brevolin"), dir.file("Brevolin")},
        {dir.file("tavrinox"), dir.file("tavrinox/Tavrinox")},
        {dir.file("Existing"), dir.file("Existing/Tavrinox")},
        {dir.file("Plain"), dir.file("Plain/Tavrinox")},
        {dir.file("Plain/"), dir.file("Plain/Tavrinox")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(picker.prepareCaptureDirectory(c.chosen), c.expected);
        EXPECT_TRUE(QFileInfo(c.expected).isDir());
    }

    // A file in the way, or a chosen folder that vanished: the file system's error.
    QDir().mkpath(dir.file("Blocked"));
    // A regular file takes the very path where the subfolder would be created.
    QFile blocker(dir.file("Blocked/Tavrinox"));
    blocker.open(QIODevice::WriteOnly);
    blocker.close();
    try {
        picker.prepareCaptureDirectory(dir.file("Blocked"));
        ADD_FAILURE() << "no error for a file in the way";
    } catch (const FileSystemError& error) {
        EXPECT_EQ(error.code(), FileSystemError::Code::nameTaken);
    }
    EXPECT_THROW(picker.prepareCaptureDirectory(dir.file("Gone")), FileSystemError);
    // The picker creates only the subfolder and must not bring back a chosen folder that has
    // vanished.
    EXPECT_FALSE(QFileInfo::exists(dir.file("Gone")));

    const FolderPickerRequest panel = picker.makeOpenPanel(dir.path(), "Choose");
    // The whole request is compared at once, so a change to any of the flags fails here.
    EXPECT_EQ(panel, (FolderPickerRequest{dir.path(), "Choose", false, true, true, false}));
}
