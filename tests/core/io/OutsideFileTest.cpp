/*
 * Checks reading files under a size limit and replacing them atomically, using real files in
 * temporary folders. The read tests set up ordinary files, links, a FIFO, a device and a folder,
 * then compare the status, bytes and error that come back. The replacement test changes the
 * process umask around each round and inspects the resulting mode, content and folder listing.
 * Tests that rely on denied permissions have to run as an ordinary user.
 */
#include "core/io/OutsideFile.h"
#include "core/io/PosixFile.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/OutsideFileTraps.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempDir.h"
#include "tests/support/UmaskScope.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tavrinox;
using tavrinox::test::TempDir;

namespace {

// A failed assertion here only leaves this helper, and the calling test goes on. The file is
// flushed and closed when it goes out of scope.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// Whatever sits at a path the program reads from outside, the read ends at once and says why.
TEST(OutsideFile, ReadsOnlyRegularFilesWithinTheBoundAndNeverBlocks)
{
    using Status = OutsideFileRead::Status;
    TempDir dir;
    writeFile(dir.file("small"), "key=value\n");
    // With the limit of 16 used below, 16 bytes must still be read and 17 refused: the bound is
    // inclusive.
    writeFile(dir.file("exact"), QByteArray(16, 'x'));
    writeFile(dir.file("large"), QByteArray(17, 'x'));
    writeFile(dir.file("empty"), {});
    ASSERT_TRUE(test::makeFifo(dir.file("fifo")));
    ASSERT_TRUE(test::linkToDevZero(dir.file("zero")));
    ASSERT_TRUE(QFile::link(dir.file("small"), dir.file("link")));
    // A link to itself can never be resolved, so opening it fails with ELOOP rather than as a
    // missing file.
    ASSERT_TRUE(QFile::link(dir.file("loop"), dir.file("loop")));
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));

    struct Case {
        const char* name;
        Status status;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"small", Status::read, "key=value\n"},
        {"exact", Status::read, QByteArray(16, 'x')},
        {"empty", Status::read, {}},
        {"link", Status::read, "key=value\n"},
        {"large", Status::tooLarge, {}},
        {"fifo", Status::notRegularFile, {}},
        {"zero", Status::notRegularFile, {}},
        {"folder", Status::notRegularFile, {}},
        {"loop", Status::unreadable, {}},
        {"missing", Status::missing, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OutsideFileRead read;
        // Opening a FIFO for reading normally waits for a writer, and none comes here. The guard
        // turns such a wait into a failure instead of a hung test.
        ASSERT_TRUE(test::finishesWithoutBlocking(dir.file("fifo"),
                                                  [&] { read = readOutsideFile(dir.file(c.name), 16); }));
        EXPECT_EQ(read.status, c.status);
        EXPECT_EQ(read.bytes, c.bytes);
        EXPECT_EQ(read.problem().isEmpty(), c.status == Status::read);
    }
    EXPECT_EQ(readOutsideFile(dir.file("loop"), 16).error, ELOOP);

    // Inside a folder, without following a link at the last step.
    const int folder = ::open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    EXPECT_EQ(readOutsideFileAt(folder, "small", 16).bytes, QByteArray("key=value\n"));
    // The same link was read successfully by path above. O_NOFOLLOW makes the open itself fail,
    // hence unreadable and not a refusal of the file type.
    EXPECT_EQ(readOutsideFileAt(folder, "link", 16, O_NOFOLLOW).status, Status::unreadable);
    EXPECT_EQ(readOutsideFileAt(folder, "fifo", 16, O_NOFOLLOW).status, Status::notRegularFile);
    ::close(folder);
}

TEST(OutsideFile, UnreadableFilesAreNotMissing)
{
    if (test::rerunAsOrdinaryUser()) {
        return;
    }
    TempDir dir;
    writeFile(dir.file("secret"), "x");
    // With mode 0 the file exists but its owner may not open it, which must be reported
    // differently from a missing file.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.file("secret")).constData(), 0), 0);
    const OutsideFileRead read = readOutsideFile(dir.file("secret"), 16);
    EXPECT_EQ(read.status, OutsideFileRead::Status::unreadable);
    EXPECT_EQ(read.error, EACCES);
}

// The whole new file or the old one, with the asked mode whatever the umask, and nothing left
// beside it.
TEST(OutsideFile, AtomicReplacementHasItsOwnModeWhateverTheUmask)
{
    // With mask 0 the old file is created as 0666, so ending at 0600 shows that the mode comes
    // from the call and not from the replaced file.
    for (const mode_t mask : {mode_t(0), mode_t(022), mode_t(077)}) {
        SCOPED_TRACE(mask);
        test::UmaskScope umask(mask);
        TempDir dir;
        writeFile(dir.file("entry"), "old");
        ASSERT_EQ(replaceFileAtomically(dir.file("entry"), "new", 0600), 0);
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(dir.file("entry")).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0600u);
        EXPECT_EQ(readOutsideFile(dir.file("entry"), 16).bytes, QByteArray("new"));
        // Hidden files are listed too, so a leftover temporary file with a leading dot would be
        // found.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"entry"});
    }
    TempDir dir;
    // A missing parent folder is not created. The error number is returned instead.
    EXPECT_EQ(replaceFileAtomically(dir.file("missing/entry"), "x", 0600), ENOENT);
}
