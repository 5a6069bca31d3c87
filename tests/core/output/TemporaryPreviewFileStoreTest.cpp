/*
 * Exercises a store that writes preview images into a hidden folder and deletes entries past their
 * lifetime. Tests work in temporary folders and pass the current time in, so ages can be set to
 * the second instead of waiting. Writing also prunes, which means the dates given to files and the
 * time passed to a write must fit together, or a test would delete its own files. The last test
 * checks that the store refuses to work when its folder is a link, a plain file or owned by
 * another user.
 */
#include "core/output/TemporaryPreviewFileStore.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tavrinox;

namespace {
// A fixed time that both the file ages and the prune calls are measured from.
const QDateTime kNow = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);

void writeFile(const QString& path, const QByteArray& data = "x")
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// Sets the modification date of an item itself (a link is not followed).
void setAge(const QString& path, qint64 secondsBeforeNow)
{
    // The first entry is the access time and the second the modification time. A negative age puts
    // both in the future.
    const timespec times[2] = {{kNow.toSecsSinceEpoch() - secondsBeforeNow, 0},
                               {kNow.toSecsSinceEpoch() - secondsBeforeNow, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0) << path.toStdString();
}

// Uses lstat, so for a link the mode of the link itself is returned. The mask keeps the permission
// bits and the set-id and sticky bits, and drops the file type.
mode_t modeOf(const QString& path)
{
    struct stat info {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 07777;
}

// Returns the code of the error the action throws. Exceptions of other types pass through and fail
// the test.
TemporaryPreviewFileError::Code errorCode(const std::function<void()>& action)
{
    try {
        action();
    } catch (const TemporaryPreviewFileError& e) {
        return e.code();
    }
    ADD_FAILURE() << "no error";
    // Needed only to return something once the failure is recorded. The tests here expect a
    // different code, so their comparison fails too.
    return TemporaryPreviewFileError::Code::cannotWriteFile;
}
} // namespace

TEST(TemporaryPreviewFileStore, WritesPrivateHiddenUniqueFiles)
{
    const test::TempDir root;
    // Neither "a" nor "b" exists yet; the first write has to create the whole path.
    const TemporaryPreviewFileStore store(root.file(QStringLiteral("a/b")), 7200);
    EXPECT_EQ(store.directory(), root.file(QStringLiteral("a/b/.TavrinoxPreviews")));

    // Files written now must not count as expired, so this uses the real clock.
    const QDateTime now = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch(), Qt::UTC);
    const QString first = store.write("PNG1", QStringLiteral("My Shot: 1"), now);
    const QString second = store.write("PNG2", QStringLiteral("My Shot: 1"), now);
    // Stem and second are the same for both, so only the random part of the name keeps the second
    // write from replacing the first file.
    EXPECT_NE(first, second);
    const QRegularExpression pattern(
        QStringLiteral(R"(^\.Tavrinox-My-Shot-1-%1-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\.png$)")
            .arg(now.toSecsSinceEpoch()));
    for (const QString& path : {first, second}) {
        EXPECT_EQ(QFileInfo(path).absolutePath(), store.directory());
        EXPECT_TRUE(pattern.match(QFileInfo(path).fileName()).hasMatch()) << path.toStdString();
        EXPECT_EQ(modeOf(path), mode_t(0600));
    }
    QFile file(first);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("PNG1"));
    EXPECT_EQ(modeOf(store.directory()), mode_t(0700));
    // The names start with a dot, so hidden entries must be listed. Exactly two entries also shows
    // that writing leaves no helper files behind.
    EXPECT_EQ(QDir(store.directory()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 2);
}

TEST(TemporaryPreviewFileStore, NamesCarryWholeSecondsAndSafeStems)
{
    const test::TempDir root;
    const TemporaryPreviewFileStore store(root.path(), 7200);
    struct Case { qint64 msecs; const char* stem; const char* prefix; };
    // Milliseconds are cut towards zero: -1500 gives -1, not -2. A stem that is empty or has no
    // usable characters becomes "preview".
    const Case cases[] = {
        {900, "", ".Tavrinox-preview-0-"},
        {-1500, "***", ".Tavrinox-preview--1-"},
        {1'700'000'000'999, "Écran", ".Tavrinox-Écran-1700000000-"},
    };
    for (const Case& c : cases) {
        // Dates far from kNow would prune each other's files, so each case is checked alone.
        const QString path = store.write("x", QString::fromUtf8(c.stem), QDateTime::fromMSecsSinceEpoch(c.msecs, Qt::UTC));
        EXPECT_TRUE(QFileInfo(path).fileName().startsWith(QString::fromUtf8(c.prefix))) << path.toStdString();
    }
    // Eighty wide characters would pass the file system's name limit in UTF-8: whole
    // characters are dropped until the name fits.
    const QString path = store.write("x", QString(80, QChar(0x6771)), kNow);
    // Each of these characters takes 3 bytes, 240 in all, and the fixed parts of the name take 62,
    // which makes 302. To stay within 255 at most 64 characters can remain.
    EXPECT_LE(QFile::encodeName(QFileInfo(path).fileName()).size(), 255);
    EXPECT_TRUE(QFileInfo::exists(path));
}

TEST(TemporaryPreviewFileStore, PrunesItemsOlderThanLifetimeWithoutFollowingLinks)
{
    const test::TempDir root;
    const TemporaryPreviewFileStore store(root.path(), 7200);
    // A missing folder means there is nothing to prune and is not an error.
    EXPECT_NO_THROW(store.pruneExpired(kNow));  // no folder yet

    const QString outside = root.file(QStringLiteral("outside"));
    ASSERT_TRUE(QDir().mkpath(outside));
    writeFile(outside + QStringLiteral("/keep.txt"));
    ASSERT_TRUE(QDir().mkpath(store.directory()));
    const QString dir = store.directory() + u'/';

    struct Item { const char* name; enum { file, folder, link } kind; qint64 age; bool survives; };
    // An item goes only when it is older than the lifetime, so 7200 seconds stays and 7201 goes.
    // Names play no part: unrelated files in the folder expire as well.
    const Item items[] = {
        {".Tavrinox-a.png", Item::file, 7200, true},
        {".Tavrinox-b.png", Item::file, 7201, false},
        {"unrelated.txt", Item::file, 90000, false},
        {"fresh.txt", Item::file, 0, true},
        {"future.txt", Item::file, -500, true},
        {"old-folder", Item::folder, 7300, false},
        {"old-link", Item::link, 7300, false},
    };
    for (const Item& item : items) {
        const QString path = dir + QString::fromLatin1(item.name);
        if (item.kind == Item::file) {
            writeFile(path);
        } else if (item.kind == Item::folder) {
            ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/inner")));
            writeFile(path + QStringLiteral("/inner/x.png"));
            // Deleting the old folder recursively must remove this link and not the contents of
            // the folder it points to.
            ASSERT_TRUE(QFile::link(outside, path + QStringLiteral("/inner/escape")));
        } else {
            ASSERT_TRUE(QFile::link(outside, path));
        }
        // Set last, because creating entries inside a folder updates the folder's own modification
        // time.
        setAge(path, item.age);
    }
    store.pruneExpired(kNow);
    for (const Item& item : items) {
        struct stat info {};
        // Looks at the link itself and not at its target, so the old link counts as gone only when
        // the link has been removed.
        const bool exists = ::lstat(QFile::encodeName(dir + QString::fromLatin1(item.name)).constData(), &info) == 0;
        EXPECT_EQ(exists, item.survives) << item.name;
    }
    // Two links led to this file's folder, so its survival shows that neither was followed.
    EXPECT_TRUE(QFileInfo::exists(outside + QStringLiteral("/keep.txt")));

    // Writing prunes first.
    setAge(dir + QStringLiteral(".Tavrinox-a.png"), 8000);
    // The file is now 8000 seconds old, past the 7200 limit, so this write has to remove it.
    store.write("x", QStringLiteral("new"), kNow);
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral(".Tavrinox-a.png")));
}

TEST(TemporaryPreviewFileStore, RefusesPlantedLinkAndForeignFolder)
{
    const test::TempDir root;
    const QString elsewhere = root.file(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    writeFile(elsewhere + QStringLiteral("/victim.txt"));
    // Old enough to be pruned, so following the link would delete it and show up in the listing
    // below.
    setAge(elsewhere + QStringLiteral("/victim.txt"), 100000);

    const TemporaryPreviewFileStore linked(root.file(QStringLiteral("linked")), 7200);
    // Only the parent is created, because the link has to take the place of the store's own
    // folder.
    ASSERT_TRUE(QDir().mkpath(linked.rootDirectory()));
    ASSERT_TRUE(QFile::link(elsewhere, linked.directory()));
    EXPECT_EQ(errorCode([&] { linked.write("x", QStringLiteral("a"), kNow); }),
              TemporaryPreviewFileError::Code::unsafeDirectory);
    EXPECT_EQ(errorCode([&] { linked.pruneExpired(kNow); }), TemporaryPreviewFileError::Code::unsafeDirectory);
    // Still exactly one file: nothing was written through the link and nothing was pruned.
    EXPECT_EQ(QDir(elsewhere).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("victim.txt")});

    const TemporaryPreviewFileStore occupied(root.file(QStringLiteral("occupied")), 7200);
    ASSERT_TRUE(QDir().mkpath(occupied.rootDirectory()));
    // A plain file now sits where the folder should be.
    writeFile(occupied.directory());
    EXPECT_EQ(errorCode([&] { occupied.write("x", QStringLiteral("a"), kNow); }),
              TemporaryPreviewFileError::Code::unsafeDirectory);

    // Changing the owner needs root. The checks above have already run, so a skip leaves out only
    // the part below.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "a folder of another owner needs root to set up";
    }
    const TemporaryPreviewFileStore foreign(root.file(QStringLiteral("foreign")), 7200);
    ASSERT_TRUE(QDir().mkpath(foreign.directory()));
    // Any owner other than the user running the test would do; root would still be able to write
    // here, so the refusal has to come from an ownership check.
    ASSERT_EQ(::chown(QFile::encodeName(foreign.directory()).constData(), 65534, 65534), 0);
    EXPECT_EQ(errorCode([&] { foreign.write("x", QStringLiteral("a"), kNow); }),
              TemporaryPreviewFileError::Code::unsafeDirectory);
    EXPECT_EQ(errorCode([&] { foreign.pruneExpired(kNow); }), TemporaryPreviewFileError::Code::unsafeDirectory);
}
