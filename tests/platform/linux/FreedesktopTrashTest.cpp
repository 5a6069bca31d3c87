/*
 * Moves files into a trash folder made under a temporary directory and checks the pair that
 * results, the item in files and its record in info. Names already taken, symbolic links and
 * failures are covered as well. After a failure the tests look at the source and the trash folders
 * as well as the error, because a refused move must keep the file and leave no record. Some
 * failures are real, from missing paths, permissions or a second file system; others are injected
 * through the FaultInjectingFileSystemCalls object handed to the trash.
 */
#include "platform/linux/FreedesktopTrash.h"

#include "platform/fake/FaultInjectingFileSystemCalls.h"

#include "tests/support/OrdinaryUser.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempDir.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace tavrinox {
namespace {

// Creates the parent folders first, and the data is flushed when the QFile goes out of scope. A
// failed assertion here leaves only this helper, so the calling test runs on.
void writeFile(const QString& path, const QByteArray& data = "x")
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// Gives an empty array when the file cannot be opened, so comparing with non-empty content also
// proves that the file exists.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class FreedesktopTrashTest : public ::testing::Test {
protected:
    test::TempDir dir;
    // Nothing creates this folder beforehand, so the trash has to make it on first use.
    QString trashPath() const { return dir.file(QStringLiteral("data/Trash")); }
};

TEST_F(FreedesktopTrashTest, MovesTheFileAndWritesItsInfo)
{
    const QString source = dir.file(QStringLiteral("save/a b%.png"));
    writeFile(source, "pixels");
    FreedesktopTrash trash(trashPath());

    // The deletion date is written in whole seconds and can lie up to a second before the true
    // moment, so the lower bound is moved back by one.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const QString trashed = trash.trashItem(source);

    EXPECT_FALSE(QFileInfo::exists(source));
    EXPECT_EQ(trashed, trashPath() + QStringLiteral("/files/a b%.png"));
    EXPECT_EQ(readFile(trashed), QByteArray("pixels"));
    const QList<QByteArray> lines = readFile(trashPath() + QStringLiteral("/info/a b%.png.trashinfo")).split('\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], QByteArray("[Trash Info]"));
    // The path is encoded from its bytes in the file system with the slashes kept, so "a b%.png"
    // becomes "a%20b%25.png".
    EXPECT_EQ(lines[1], "Path=" + QFile::encodeName(source).toPercentEncoding("/"));
    EXPECT_TRUE(lines[1].endsWith("/save/a%20b%25.png"));
    ASSERT_TRUE(lines[2].startsWith("DeletionDate="));
    // The prefix "DeletionDate=" is 13 characters long, and what follows is an ISO date.
    const QDateTime deleted = QDateTime::fromString(QString::fromLatin1(lines[2].mid(13)), Qt::ISODate);
    EXPECT_TRUE(deleted.isValid());
    EXPECT_GE(deleted, before);

    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(trashPath()).constData(), &info), 0);
    // Only the owner may enter the trash folder.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(FreedesktopTrashTest, SameNameGetsANewTrashNameAndNothingIsReplaced)
{
    FreedesktopTrash trash(trashPath());
    // The number starts at 2 and goes before the extension, or at the end when there is none. The
    // third shot.png finds both "shot.png" and "shot 2.png" taken and becomes "shot 3.png".
    const struct {
        const char* source;
        const char* data;
        const char* trashedName;
    } cases[] = {
        {"one/shot.png", "1", "shot.png"},
        {"two/shot.png", "2", "shot 2.png"},
        {"three/shot.png", "3", "shot 3.png"},
        {"one/noext", "4", "noext"},
        {"two/noext", "5", "noext 2"},
    };
    for (const auto& c : cases) {
        const QString source = dir.file(QString::fromUtf8(c.source));
        writeFile(source, c.data);
        const QString expected = trashPath() + QStringLiteral("/files/") + QString::fromUtf8(c.trashedName);
        EXPECT_EQ(trash.trashItem(source), expected);
        EXPECT_EQ(readFile(expected), QByteArray(c.data));
        // The record takes the numbered name too, since an item and its record are matched by
        // name.
        EXPECT_TRUE(QFileInfo::exists(trashPath() + QStringLiteral("/info/") + QString::fromUtf8(c.trashedName)
                                      + QStringLiteral(".trashinfo")));
    }
}

TEST_F(FreedesktopTrashTest, ASymbolicLinkIsTrashedItselfNotItsTarget)
{
    const QString target = dir.file(QStringLiteral("outside/keep.png"));
    writeFile(target, "keep");
    const QString link = dir.file(QStringLiteral("save/link.png"));
    QDir().mkpath(QFileInfo(link).path());
    ASSERT_TRUE(QFile::link(target, link));

    FreedesktopTrash trash(trashPath());
    const QString trashed = trash.trashItem(link);

    EXPECT_TRUE(QFileInfo(trashed).isSymLink());
    EXPECT_EQ(readFile(target), QByteArray("keep"));
    // exists() follows the link and is false for a dangling one, so isSymLink is asked as well to
    // be sure that the link itself is gone.
    EXPECT_FALSE(QFileInfo(link).exists() || QFileInfo(link).isSymLink());
}

TEST_F(FreedesktopTrashTest, FailuresAreTypedAndLeaveNoInfoBehind)
{
    // Root is not held back by permission bits, so the locked folder below would not refuse the
    // move. When the helper returns true, nothing is left to do in this process.
    if (test::rerunAsOrdinaryUser()) {
        return;
    }
    FreedesktopTrash trash(trashPath());
    try {
        trash.trashItem(dir.file(QStringLiteral("missing.png")));
        FAIL() << "no error";
    } catch (const TrashError& e) {
        EXPECT_EQ(e.code(), TrashError::Code::notFound);
        EXPECT_TRUE(e.description().endsWith(QStringLiteral("missing.png")));
    }
    EXPECT_THROW(trash.trashItem(QStringLiteral("relative.png")), TrashError);

    // A file in place of the trash folder is never written through.
    writeFile(dir.file(QStringLiteral("blocked/Trash")));
    writeFile(dir.file(QStringLiteral("save/b.png")));
    FreedesktopTrash blocked(dir.file(QStringLiteral("blocked/Trash")));
    EXPECT_THROW(blocked.trashItem(dir.file(QStringLiteral("save/b.png"))), TrashError);
    EXPECT_TRUE(QFileInfo::exists(dir.file(QStringLiteral("save/b.png"))));

    // A folder that may not be changed: the move fails and the info file is removed again.
    const QString locked = dir.file(QStringLiteral("locked"));
    writeFile(locked + QStringLiteral("/c.png"));
    // Read and execute still let the file be found, but taking an entry out of a folder needs
    // write permission on that folder, so the move is what fails.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
    try {
        trash.trashItem(locked + QStringLiteral("/c.png"));
        // Unlike FAIL, this does not leave the test, so the permissions are restored below and the
        // temporary folder can be deleted.
        ADD_FAILURE() << "no error";
    } catch (const TrashError& e) {
        EXPECT_EQ(e.code(), TrashError::Code::permissionDenied);
    }
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(QDir(trashPath() + QStringLiteral("/info")).isEmpty());
}

TEST_F(FreedesktopTrashTest, InjectedFaultsOfTheMoveAndTheInfoFileAreTypedAndLeaveNothingBehind)
{
    using Call = FaultInjectingFileSystemCalls::Call;
    struct Case {
        const char* name;
        Call call;
        int error;
        TrashError::Code code;
    };
    // A refusal by permissions (EACCES) and a read-only file system (EROFS) both count as
    // permissionDenied; the other errors here map to other.
    const Case cases[] = {
        {"move refused", Call::renameNoReplace, EACCES, TrashError::Code::permissionDenied},
        {"no exclusive move", Call::renameNoReplace, EINVAL, TrashError::Code::other},
        {"read-only trash", Call::renameNoReplace, EROFS, TrashError::Code::permissionDenied},
        {"disk full writing the info", Call::write, ENOSPC, TrashError::Code::other},
        {"info lost at close", Call::close, EIO, TrashError::Code::other},
    };
    const QString source = dir.file(QStringLiteral("save/a.png"));
    writeFile(source, "pixels");
    for (const Case& c : cases) {
        // Each case starts with a fresh object, so a fault or count from one case cannot reach the
        // next.
        FaultInjectingFileSystemCalls calls;
        calls.failCall(c.call, c.error);
        FreedesktopTrash trash(trashPath(), calls);
        try {
            trash.trashItem(source);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const TrashError& e) {
            EXPECT_EQ(e.code(), c.code) << c.name;
            // EINVAL from the exclusive rename means that the file system does not support the
            // flag, so it is reported as EOPNOTSUPP. The other cases keep the number that was
            // injected.
            EXPECT_EQ(e.errorNumber(), c.call == Call::renameNoReplace && c.error == EINVAL ? EOPNOTSUPP : c.error)
                << c.name;
        }
        // The unharmed source is also what the next case tries to trash.
        EXPECT_EQ(readFile(source), QByteArray("pixels")) << c.name;
        EXPECT_TRUE(QDir(trashPath() + QStringLiteral("/info")).isEmpty()) << c.name;
        EXPECT_TRUE(QDir(trashPath() + QStringLiteral("/files")).isEmpty()) << c.name;
    }

    // A name taken between the check and the move: the next name is used, nothing is replaced.
    FaultInjectingFileSystemCalls calls;
    // The fault hits one call: the move to "a.png" is refused, the name "a 2.png" is tried and
    // succeeds, which makes two calls. The record written for the first name must be gone, so one
    // is left.
    calls.failCall(Call::renameNoReplace, EEXIST);
    const QString trashed = FreedesktopTrash(trashPath(), calls).trashItem(source);
    EXPECT_EQ(trashed, trashPath() + QStringLiteral("/files/a 2.png"));
    EXPECT_EQ(calls.count(Call::renameNoReplace), 2);
    EXPECT_EQ(QDir(trashPath() + QStringLiteral("/info")).entryList(QDir::Files),
              QStringList{QStringLiteral("a 2.png.trashinfo")});
}

TEST_F(FreedesktopTrashTest, AFileOnAnotherFileSystemIsRefusedNotCopied)
{
    const QString other = QStringLiteral("/dev/shm");
    struct stat a {}, b {};
    // The test needs two different devices, because a rename fails with a cross-device error only
    // between file systems. Where /dev/shm is missing or shares the device, it is skipped.
    if (::stat("/dev/shm", &a) != 0 || ::stat(QFile::encodeName(dir.path()).constData(), &b) != 0
        || a.st_dev == b.st_dev) {
        GTEST_SKIP() << "no second file system";
    }
    QTemporaryDir shm(other + QStringLiteral("/tavrinox-trash-XXXXXX"));
    ASSERT_TRUE(shm.isValid());
    const QString source = shm.filePath(QStringLiteral("far.png"));
    writeFile(source, "far");
    FreedesktopTrash trash(trashPath());
    try {
        trash.trashItem(source);
        FAIL() << "no error";
    } catch (const TrashError& e) {
        EXPECT_EQ(e.code(), TrashError::Code::crossDevice);
    }
    EXPECT_EQ(readFile(source), QByteArray("far"));
    EXPECT_TRUE(QDir(trashPath() + QStringLiteral("/files")).isEmpty());
}

TEST(FreedesktopTrashHomeTest, FollowsXdgDataHome)
{
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", "/data/home");
    EXPECT_EQ(FreedesktopTrash::homeTrashDirectory(), QStringLiteral("/data/home/Trash"));
    // The XDG base directory rules accept absolute paths only, so a relative value is ignored and
    // the default under the home folder applies.
    qputenv("XDG_DATA_HOME", "relative");
    EXPECT_EQ(FreedesktopTrash::homeTrashDirectory(), QDir::homePath() + QStringLiteral("/.local/share/Trash"));
    // A null array means that the variable was unset, which is not the same as set but empty.
    if (saved.isNull()) {
        qunsetenv("XDG_DATA_HOME");
    } else {
        qputenv("XDG_DATA_HOME", saved);
    }
}

} // namespace
} // namespace tavrinox
