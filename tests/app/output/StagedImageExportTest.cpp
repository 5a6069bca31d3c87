/*
 * Tests the path a capture takes to disk. Its bytes are first staged under a hidden name in the
 * target folder, then put under the final name by an exclusive rename, a hard link or an exclusive
 * copy, and the staging file is discarded last. A sweep removes staging files whose writer is
 * gone. Most failures are produced by an object that stands in for the file-system calls and can
 * fail a call, shorten writes or run a hook at a call. The tests then look at the real folder to
 * see what is left.
 */
#include "app/output/FileSystemError.h"
#include "app/output/StagedImageExport.h"
#include "app/output/CaptureOutputPipeline.h"
#include "platform/fake/FaultInjectingFileSystemCalls.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QUuid>

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <cerrno>
#include <sys/stat.h>
#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace tavrinox;
using tavrinox::test::TempDir;
using Call = FaultInjectingFileSystemCalls::Call;

namespace {

// An unreadable file yields a marker text instead of empty data, so a comparison can tell a
// missing file from an empty one.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A failed ASSERT returns from this helper only. The calling test carries on with the failure
// recorded.
void writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

QStringList hiddenStagingFiles(const QString& folder)
{
    // The names start with a dot, so without QDir::Hidden the list would be empty and the checks
    // for leftovers would prove nothing.
    return QDir(folder).entryList({QStringLiteral(".tavrinox-*")}, QDir::Files | QDir::Hidden | QDir::System);
}

QStringList allEntries(const QString& folder)
{
    // QDir::System brings in FIFOs and broken links, which Qt otherwise leaves out, so that no
    // kind of leftover goes unnoticed.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

mode_t currentUmask()
{
    // The mask can only be read by setting it. For a moment it is 0 for the whole process, so no
    // other thread should be creating files meanwhile.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

} // namespace

TEST(StagedImageExport, StagesIntoNewNestedFolderWithHiddenNameAndDocumentMode)
{
    TempDir dir;
    // None of the three levels exists yet, so staging has to create them all.
    const QString folder = dir.file("a/b/Tavrinox");
    const StagedImageExport staged(QByteArray("PNG bytes"), folder);

    // The staging file sits in the target folder itself, which keeps the later rename within one
    // file system.
    EXPECT_EQ(QFileInfo(staged.url()).absolutePath(), QDir(folder).absolutePath());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\.tavrinox-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-"
                                                  "[0-9A-F]{12}\\.tmp$"))
                    .match(QFileInfo(staged.url()).fileName())
                    .hasMatch())
        << staged.url().toStdString();
    EXPECT_EQ(readAll(staged.url()), QByteArray("PNG bytes"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(staged.url()).constData(), &st), 0);
    // With a umask of 022 the file gets 0644, with 077 it gets 0600.
    EXPECT_EQ(st.st_mode & 0777, 0644u & ~currentUmask());
}

TEST(StagedImageExport, ExclusiveRenameMovesIntoPlaceButNeverReplaces)
{
    TempDir dir;
    const StagedImageExport first(QByteArray("first"), dir.path());
    ASSERT_EQ(renameStagedFileExclusively(first.url(), dir.file("shot.png")), 0);
    // The staged name is already gone after the rename. Discarding must accept that and leave the
    // file at its new name alone.
    first.discard();
    EXPECT_EQ(readAll(dir.file("shot.png")), QByteArray("first"));
    EXPECT_TRUE(hiddenStagingFiles(dir.path()).isEmpty());

    const StagedImageExport second(QByteArray("second"), dir.path());
    // Cleared so that the check below cannot pass on a value left by an earlier call.
    errno = 0;
    EXPECT_EQ(renameStagedFileExclusively(second.url(), dir.file("shot.png")), -1);
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(readAll(dir.file("shot.png")), QByteArray("first"));
    // A refused rename leaves the staged bytes in place, so the caller can still try another name.
    EXPECT_EQ(readAll(second.url()), QByteArray("second"));
    second.discard();
    EXPECT_TRUE(hiddenStagingFiles(dir.path()).isEmpty());
}

TEST(StagedImageExport, TwoWritersRacingForOneNameBothKeepTheirBytes)
{
    TempDir dir;
    for (int round = 0; round < 40; ++round) {
        const QString destination = dir.file(QStringLiteral("race-%1.png").arg(round));
        std::atomic<int> ready{0};
        // Starts at 1, which differs from both the 0 and the -1 checked in these tests, so a
        // writer that never stored its result would not pass for a winner.
        int results[2] = {1, 1};
        int errors[2] = {0, 0};
        QString stagedPaths[2];
        auto writer = [&](int i) {
            // Length and letter both differ, 1000 times 'a' against 1001 times 'b', so the
            // winner's file cannot be confused with the loser's or with a mixture.
            const StagedImageExport staged(QByteArray(1000 + i, char('a' + i)), dir.path());
            stagedPaths[i] = staged.url();
            ++ready;
            // Spins until both files are staged, so that the two renames start as close together
            // as possible.
            while (ready.load() < 2) {
            }
            results[i] = renameStagedFileExclusively(staged.url(), destination);
            // errno belongs to the thread and must be read before the thread makes another call.
            // The winner's value means nothing, and only the loser's is checked.
            errors[i] = errno;
        };
        std::thread a(writer, 0);
        std::thread b(writer, 1);
        a.join();
        b.join();
        ASSERT_EQ((results[0] == 0) + (results[1] == 0), 1) << "round " << round;
        const int winner = results[0] == 0 ? 0 : 1;
        const int loser = 1 - winner;
        EXPECT_EQ(errors[loser], EEXIST);
        EXPECT_EQ(readAll(destination), QByteArray(1000 + winner, char('a' + winner)));
        EXPECT_EQ(readAll(stagedPaths[loser]), QByteArray(1000 + loser, char('a' + loser)));
        // The loser's file outlived its StagedImageExport, whose destructor does not delete it. It
        // is removed here so that it does not pile up over the rounds.
        QFile::remove(stagedPaths[loser]);
    }
}

TEST(StagedImageExport, SymbolicLinksAreNeverFollowed)
{
    TempDir dir;
    writeFile(dir.file("victim.txt"), "keep me");
    ASSERT_EQ(::symlink(QFile::encodeName(dir.file("victim.txt")).constData(),
                        QFile::encodeName(dir.file("link.png")).constData()),
              0);
    const StagedImageExport staged(QByteArray("capture"), dir.path());

    // A link at the destination counts as a taken name, for the rename and for the copy.
    errno = 0;
    EXPECT_EQ(renameStagedFileExclusively(staged.url(), dir.file("link.png")), -1);
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(copyFileExclusively(staged.url(), dir.file("link.png")), EEXIST);
    // A link at the source is refused by the copy.
    EXPECT_EQ(copyFileExclusively(dir.file("link.png"), dir.file("copy.png")), ELOOP);
    // The link at the source has to be refused before the destination is created, otherwise an
    // empty copy would remain.
    EXPECT_FALSE(QFileInfo::exists(dir.file("copy.png")));

    EXPECT_EQ(readAll(dir.file("victim.txt")), QByteArray("keep me"));
    EXPECT_TRUE(QFileInfo(dir.file("link.png")).isSymLink());
    staged.discard();
}

TEST(StagedImageExport, FailedStagingLeavesNothingBehindAndReportsATypedError)
{
    // One injected fault: the call that fails, the errno it fails with and the code the thrown
    // error must carry.
    struct Case {
        const char* name;
        Call call;
        int error;
        FileSystemError::Code code;
    };
    const Case cases[] = {
        {"disk full on write", Call::write, ENOSPC, FileSystemError::Code::diskFull},
        {"quota on write", Call::write, EDQUOT, FileSystemError::Code::diskFull},
        {"I/O error on sync", Call::fsync, EIO, FileSystemError::Code::other},
        {"deferred error on close", Call::close, ENOSPC, FileSystemError::Code::diskFull},
        {"read-only volume", Call::open, EROFS, FileSystemError::Code::readOnlyVolume},
        {"permission denied", Call::open, EACCES, FileSystemError::Code::permissionDenied},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        writeFile(dir.file("existing.png"), "old");
        FaultInjectingFileSystemCalls calls;
        // The 16 bytes below need six writes at this size: five of 3 bytes and one of 1.
        calls.limitWriteSize(3);  // short writes first, so a partial file exists when the fault hits
        int writes = 0;
        if (c.call != Call::write) {
            calls.failCall(c.call, c.error);
        } else {
            // The fault is armed at the third write, when two writes have already put 6 bytes into
            // the file. Failing the first write would leave only an empty file to clean up.
            calls.setHook(Call::write, [&](const char*) {
                if (++writes == 3) {
                    calls.failCall(Call::write, c.error);
                }
            });
        }
        try {
            StagedImageExport staged(QByteArray("0123456789abcdef"), dir.path(), calls);
            ADD_FAILURE() << "staging succeeded";
        } catch (const FileSystemError& error) {
            EXPECT_EQ(error.code(), c.code);
            EXPECT_EQ(error.errorNumber(), c.error);
            // The error names the save folder, which the user knows, and not the hidden staging
            // file.
            EXPECT_EQ(error.path(), dir.path());
            EXPECT_TRUE(error.description().contains(dir.path()));
        }
        // The partial staging file is gone and the unrelated file is untouched.
        EXPECT_EQ(allEntries(dir.path()), QStringList{"existing.png"});
        EXPECT_EQ(readAll(dir.file("existing.png")), QByteArray("old"));
    }
}

TEST(StagedImageExport, AFileAlreadyAtTheStagingNameIsNeverRemoved)
{
    TempDir dir;
    FaultInjectingFileSystemCalls calls;
    // Someone else creates the very name just before the exclusive open.
    calls.setHook(Call::open, [&](const char* path) {
        // The hook learns the random name from the path about to be opened. It uses QFile and so
        // bypasses the injected calls, which keeps it from triggering itself.
        QFile f(QFile::decodeName(path));
        if (f.open(QIODevice::WriteOnly)) {
            f.write("theirs");
        }
    });
    QString taken;
    try {
        StagedImageExport staged(QByteArray("mine"), dir.path(), calls);
        ADD_FAILURE() << "staging succeeded";
    } catch (const FileSystemError& error) {
        EXPECT_EQ(error.code(), FileSystemError::Code::nameTaken);
    }
    // The constructor threw, so there is no object to ask for the path, and the file has to be
    // found by listing the folder.
    const QStringList left = hiddenStagingFiles(dir.path());
    ASSERT_EQ(left.size(), 1);
    // Cleaning up after a failure may delete only a file that this attempt created. Deleting by
    // name alone would destroy the other writer's data.
    EXPECT_EQ(readAll(dir.file(left.first())), QByteArray("theirs"));
}

TEST(StagedImageExport, UnusableSaveFolders)
{
    TempDir dir;
    // Vanished folder: created again with its parents.
    const StagedImageExport recreated(QByteArray("x"), dir.file("gone/again"));
    EXPECT_TRUE(QFileInfo(dir.file("gone/again")).isDir());
    recreated.discard();

    // A file where the folder should be.
    writeFile(dir.file("plain"), "not a folder");
    try {
        StagedImageExport staged(QByteArray("x"), dir.file("plain"));
        ADD_FAILURE() << "staging into a file succeeded";
    } catch (const FileSystemError& error) {
        EXPECT_EQ(error.code(), FileSystemError::Code::notAFolder);
    }
    EXPECT_EQ(readAll(dir.file("plain")), QByteArray("not a folder"));

    // Something in the way of the folder is named for what it is, never as a clash of names.
    ASSERT_EQ(::symlink(dir.file("moved-away").toLocal8Bit().constData(), dir.file("dangling").toLocal8Bit().constData()), 0);
    ASSERT_EQ(::symlink(dir.file("plain").toLocal8Bit().constData(), dir.file("to-file").toLocal8Bit().constData()), 0);
    // A link to itself, which can never be resolved.
    ASSERT_EQ(::symlink(dir.file("loop").toLocal8Bit().constData(), dir.file("loop").toLocal8Bit().constData()), 0);
    struct Case {
        const char* folder;
        FileSystemError::Code code;
        const char* inTheWay;
    };
    // The error must name the component that blocks the path and not the whole path: for
    // "dangling/Tavrinox/2024" that is "dangling". "to-file" is a working link to a regular file,
    // so it is reported as not being a folder and not as a broken link.
    const Case cases[] = {
        {"dangling", FileSystemError::Code::brokenLink, "dangling"},
        {"dangling/Tavrinox/2024", FileSystemError::Code::brokenLink, "dangling"},
        {"loop/Tavrinox", FileSystemError::Code::brokenLink, "loop"},
        {"plain/Tavrinox", FileSystemError::Code::notAFolder, "plain"},
        {"to-file", FileSystemError::Code::notAFolder, "to-file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        try {
            StagedImageExport staged(QByteArray("x"), dir.file(c.folder));
            ADD_FAILURE() << "staging succeeded";
        } catch (const FileSystemError& error) {
            EXPECT_EQ(error.code(), c.code) << error.description().toStdString();
            EXPECT_EQ(error.path(), dir.file(c.inTheWay));
        }
    }
    // Creating folders through the dangling link would have made its target appear here.
    EXPECT_FALSE(QFileInfo::exists(dir.file("moved-away")));

    // A vanished folder whose parent cannot be written.
    FaultInjectingFileSystemCalls calls;
    // The folder is really writable, so the refusal comes from the injected mkdir alone.
    calls.alwaysFail(Call::mkdir, EACCES);
    try {
        StagedImageExport staged(QByteArray("x"), dir.file("locked/Tavrinox"), calls);
        ADD_FAILURE() << "staging succeeded";
    } catch (const FileSystemError& error) {
        EXPECT_EQ(error.code(), FileSystemError::Code::permissionDenied);
    }
    EXPECT_FALSE(QFileInfo::exists(dir.file("locked")));
}

TEST(StagedImageExport, ReadOnlyFolderFailsCleanly)
{
    // Root is not bound by permission bits, so mode 0555 would not stop it from writing. When this
    // returns true, the rest is skipped in this process.
    if (test::rerunAsOrdinaryUser()) {
        return;
    }
    TempDir dir;
    QDir().mkpath(dir.file("ro"));
    ASSERT_EQ(::chmod(QFile::encodeName(dir.file("ro")).constData(), 0555), 0);
    try {
        StagedImageExport staged(QByteArray("x"), dir.file("ro"));
        ADD_FAILURE() << "staging succeeded";
    } catch (const FileSystemError& error) {
        EXPECT_EQ(error.code(), FileSystemError::Code::permissionDenied);
    }
    ::chmod(QFile::encodeName(dir.file("ro")).constData(), 0755);
    EXPECT_TRUE(allEntries(dir.file("ro")).isEmpty());
}

TEST(StagedImageExport, FileSystemsWithoutExclusiveRenameFallBackToTheExclusiveCopy)
{
    // Different errno values by which a rename without replacement can be refused as unsupported.
    // The export reports each of them to its caller as ENOTSUP.
    for (const int refusal : {EINVAL, ENOSYS, EOPNOTSUPP}) {
        SCOPED_TRACE(refusal);
        TempDir dir;
        FaultInjectingFileSystemCalls calls;
        calls.alwaysFail(Call::renameNoReplace, refusal);
        const StagedImageExport staged(QByteArray("capture bytes"), dir.path(), calls);
        errno = 0;
        ASSERT_EQ(renameStagedFileExclusively(staged.url(), dir.file("shot.png"), calls), -1);
        // ENOTSUP tells the caller to try the copy, whereas EEXIST means that the name is taken.
        ASSERT_EQ(errno, ENOTSUP);
        EXPECT_EQ(copyFileExclusively(staged.url(), dir.file("shot.png"), calls), 0);
        // Unlike a rename, the copy leaves its source behind, so discarding is what removes the
        // staging file here.
        staged.discard();
        EXPECT_EQ(readAll(dir.file("shot.png")), QByteArray("capture bytes"));
        EXPECT_EQ(allEntries(dir.path()), QStringList{"shot.png"});

        // The copy never replaces either.
        const StagedImageExport again(QByteArray("other"), dir.path(), calls);
        EXPECT_EQ(copyFileExclusively(again.url(), dir.file("shot.png"), calls), EEXIST);
        again.discard();
        EXPECT_EQ(readAll(dir.file("shot.png")), QByteArray("capture bytes"));
    }
}

TEST(StagedImageExport, FailedCopyRemovesOnlyTheFileItCreated)
{
    TempDir dir;
    const StagedImageExport staged(QByteArray("capture bytes"), dir.path());

    FaultInjectingFileSystemCalls calls;
    calls.failCall(Call::copyData, ENOSPC);
    EXPECT_EQ(copyFileExclusively(staged.url(), dir.file("shot.png"), calls), ENOSPC);
    // The destination had been created before the data failed to copy, so the copy has to take it
    // away again.
    EXPECT_FALSE(QFileInfo::exists(dir.file("shot.png")));

    // The destination is replaced by another file between the exclusive open and the failure.
    calls.failCall(Call::copyData, EIO);
    // Runs after the destination was created and before any data is copied. The name now belongs
    // to a different file, so the cleanup must check that it is still its own file before it
    // removes anything.
    calls.setHook(Call::copyData, [&](const char*) {
        QFile::remove(dir.file("shot2.png"));
        writeFile(dir.file("shot2.png"), "someone else's");
    });
    EXPECT_EQ(copyFileExclusively(staged.url(), dir.file("shot2.png"), calls), EIO);
    EXPECT_EQ(readAll(dir.file("shot2.png")), QByteArray("someone else's"));

    // Neither failed copy harmed the source, so the capture could still be saved elsewhere.
    EXPECT_EQ(readAll(staged.url()), QByteArray("capture bytes"));
    staged.discard();
    EXPECT_FALSE(QFileInfo::exists(staged.url()));
}

TEST(StagedImageExport, CreatedFilesFollowTheUmaskUpTo0644AndFoldersArePrivate)
{
    // The umask belongs to the whole process, so it is kept here and put back after the loop.
    const mode_t saved = ::umask(0);
    for (const mode_t mask : {mode_t(022), mode_t(077), mode_t(002), mode_t(0)}) {
        SCOPED_TRACE(mask);
        ::umask(mask);
        TempDir dir;
        const StagedImageExport staged(QByteArray("bytes"), dir.file("new"));
        ASSERT_EQ(copyFileExclusively(staged.url(), dir.file("new/copy.png")), 0);
        for (const QString& path : {staged.url(), dir.file("new/copy.png")}) {
            struct stat st {};
            ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
            // The masks 022, 002 and 0 all give 0644, while 077 gives 0600. The wider 07777 also
            // catches a stray setuid, setgid or sticky bit.
            EXPECT_EQ(st.st_mode & 07777, 0644u & ~mask) << path.toStdString();
        }
        struct stat folder {};
        ASSERT_EQ(::stat(QFile::encodeName(dir.file("new")).constData(), &folder), 0);
        EXPECT_EQ(folder.st_mode & 07777, 0700u);  // folders are private whatever the umask
        staged.discard();
    }
    ::umask(saved);
}

namespace {

QString stagingName()
{
    // Only the UUID is put in upper case. The prefix and the suffix stay in lower case, as the
    // staging name pattern has them.
    return QStringLiteral(".tavrinox-") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()
           + QStringLiteral(".tmp");
}

} // namespace

// A save killed half way leaves its staging file behind; the next start removes it, but only a
// staging file of this user whose writer is gone, never a save in progress or anything else.
TEST(StagedImageExport, StaleStagingFilesAreRemovedOnlyWhenTheirWriterIsGone)
{
    TempDir dir;
    const QString dead = stagingName();
    writeFile(dir.file(dead), QByteArray(1000, 'x'));  // written by a process that is gone
    // An optional, so that the writer can be ended at a chosen point further down. Both staging
    // files come from this one process, so the process id cannot tell the dead one from the live
    // one.
    std::optional<StagedImageExport> live;
    live.emplace(QByteArray("in progress"), dir.path());

    QStringList kept;  // everything else that must stay
    // Only notes the name for the check at the end. The entry itself is created separately each
    // time.
    const auto keep = [&](const QString& name) { kept << name; };
    keep(QStringLiteral("shot.png"));
    writeFile(dir.file("shot.png"), "a capture");
    keep(QStringLiteral(".tavrinox-not-a-uuid.tmp"));
    writeFile(dir.file(".tavrinox-not-a-uuid.tmp"), "x");
    // Differs from a real staging name in its case only, and that is enough for the sweep to leave
    // it.
    const QString lowerCase = stagingName().toLower();
    keep(lowerCase);
    writeFile(dir.file(lowerCase), "x");
    const QString link = stagingName();
    keep(link);
    writeFile(dir.file("target.txt"), "not ours to remove");
    keep(QStringLiteral("target.txt"));
    ASSERT_TRUE(QFile::link(dir.file("target.txt"), dir.file(link)));
    // The name fits but the entry is a FIFO. An ordinary open for reading would block until a
    // writer came, so the sweep must not get stuck on it.
    const QString fifo = stagingName();
    keep(fifo);
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.file(fifo)).constData(), 0600), 0);
    const QString folder = stagingName();
    keep(folder);
    ASSERT_TRUE(QDir(dir.path()).mkdir(folder));
    const QString nested = stagingName();
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
    keep(QStringLiteral("sub"));
    // The name fits, but the file lies one level down, and the sweep looks only at the folder it
    // is given.
    writeFile(dir.file("sub/" + nested), "x");  // not the folder's own
    // Only root can give a file to another user, so this case is left out for others.
    if (::geteuid() == 0) {
        const QString foreign = stagingName();
        writeFile(dir.file(foreign), "another user's");
        ASSERT_EQ(::chown(QFile::encodeName(dir.file(foreign)).constData(), 65534, 65534), 0);
        keep(foreign);
    }

    // Only the dead file counts. The live one and all the kept entries are passed over.
    EXPECT_EQ(removeStaleStagingFiles(dir.path()), 1);
    EXPECT_FALSE(QFileInfo::exists(dir.file(dead)));
    EXPECT_EQ(readAll(live->url()), QByteArray("in progress"));
    for (const QString& name : kept) {
        // exists() follows links, so the second test also accepts a link whose target is missing.
        EXPECT_TRUE(QFileInfo(dir.file(name)).exists() || QFileInfo(dir.file(name)).isSymLink()) << name.toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(dir.file("sub/" + nested)));

    // Once its writer is gone (without discarding), the next sweep takes it too.
    const QString leftBehind = live->url();
    live.reset();
    EXPECT_EQ(removeStaleStagingFiles(dir.path()), 1);
    EXPECT_FALSE(QFileInfo::exists(leftBehind));
    EXPECT_EQ(removeStaleStagingFiles(dir.file("missing")), 0);
}

// Without an exclusive rename the capture still never shows under its name half written: it is
// linked into place, or, without hard links either, copied under a hidden name first and only
// then put in place. A process killed during the copy leaves only a staging file.
TEST(StagedImageExport, TheFallbackNeverShowsAPartialFileUnderTheFinalName)
{
    // 0 lets hard links work, so the capture is linked into place. The other two refuse the link
    // and force the copy.
    for (const int linkRefusal : {0, EPERM, EOPNOTSUPP}) {
        SCOPED_TRACE(linkRefusal);
        TempDir dir;
        FaultInjectingFileSystemCalls calls;
        calls.alwaysFail(Call::renameNoReplace, EINVAL);
        if (linkRefusal != 0) {
            calls.alwaysFail(Call::link, linkRefusal);
        }
        const QByteArray bytes(200'000, 'c');
        const StagedImageExport staged(bytes, dir.path(), calls);
        // While the data is copied, the name is still free.
        std::optional<bool> freeDuringCopy;
        calls.setHook(Call::copyData, [&](const char*) {
            // exists() reports false for a broken link, so a link under the final name has to be
            // ruled out separately.
            freeDuringCopy = !QFileInfo::exists(dir.file("shot.png")) && !QFileInfo(dir.file("shot.png")).isSymLink();
        });
        const QString url = CaptureOutputPipeline::commitStagedFile(staged.url(), "shot", "png", calls);
        EXPECT_EQ(url, dir.file("shot.png"));
        // With hard links no data is copied, the hook does not run and the optional stays empty.
        // Otherwise it must have run and found the name free.
        EXPECT_EQ(freeDuringCopy, linkRefusal == 0 ? std::nullopt : std::optional<bool>(true));
        EXPECT_EQ(readAll(url), bytes);
        staged.discard();
        // A link or a copy leaves the staging name behind, and discarding it must leave the
        // capture as the only entry, with no second hidden file from the copy.
        EXPECT_EQ(allEntries(dir.path()), QStringList{"shot.png"});
    }
}

namespace {

// The ways a staged file can reach its final name, in the order in which they are tried.
enum class CommitPath { exclusiveRename, hardLink, exclusiveCopy };

// Each way is reached by making the ones before it fail: a hard link needs the rename refused, and
// the copy needs the link refused as well.
void chooseCommitPath(FaultInjectingFileSystemCalls& calls, CommitPath path)
{
    if (path != CommitPath::exclusiveRename) {
        calls.alwaysFail(Call::renameNoReplace, EINVAL);
    }
    if (path == CommitPath::exclusiveCopy) {
        calls.alwaysFail(Call::link, EPERM);
    }
}

// A kind of call left out of this list would be neither counted nor tried as a moment to kill the
// process, so a new kind has to be added here too.
constexpr Call kEveryCall[] = {Call::open,   Call::close,  Call::read,            Call::write,  Call::fsync,
                               Call::fstat,  Call::lstat,  Call::unlink,          Call::mkdir,  Call::renameNoReplace,
                               Call::rename, Call::link,   Call::lockExclusively, Call::copyData};

// One whole save: staged, committed under "shot.png", discarded. With `killAt`, the process is
// killed just before its killAt-th file-system call. Returns how many calls the save made.
int saveShot(const QString& folder, const QByteArray& bytes, CommitPath path, int killAt = 0)
{
    FaultInjectingFileSystemCalls calls;
    chooseCommitPath(calls, path);
    // For 300,000 bytes the limit is 100,000, so the data takes at least three writes.
    calls.limitWriteSize(bytes.size() / 3);  // a kill can fall between two writes
    int made = 0;
    for (const Call call : kEveryCall) {
        calls.setHook(call, [&made, killAt](const char*) {
            // Counting starts at 1, so the default killAt of 0 matches no call and the save runs
            // to its end. SIGKILL cannot be caught, so no destructor or cleanup code runs.
            if (++made == killAt) {
                ::raise(SIGKILL);
            }
        });
    }
    const StagedImageExport staged(bytes, folder, calls);
    CaptureOutputPipeline::commitStagedFile(staged.url(), QStringLiteral("shot"), QStringLiteral("png"), calls);
    staged.discard();
    return made;
}

} // namespace

// A save killed at any moment, in every commit path: once the next start has swept the folder,
// nothing the save left stays, and a file under the final name holds the whole capture.
TEST(StagedImageExport, AKillAtAnyMomentLeavesNothingEmptyOrPartialAfterTheNextSweep)
{
    const QByteArray bytes(300'000, 'k');
    for (const CommitPath path : {CommitPath::exclusiveRename, CommitPath::hardLink, CommitPath::exclusiveCopy}) {
        SCOPED_TRACE(int(path));
        int calls = 0;
        {
            TempDir dir;
            // A first save without a kill counts the calls. Each number up to that count then gets
            // its own run in a new folder, which relies on every run making the same calls.
            calls = saveShot(dir.path(), bytes, path);
            ASSERT_EQ(allEntries(dir.path()), QStringList{"shot.png"});
        }
        for (int killAt = 1; killAt <= calls; ++killAt) {
            SCOPED_TRACE(killAt);
            TempDir dir;
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            // The child leaves through _exit, so it does not run the parent's destructors or
            // report test results a second time.
            if (child == 0) {
                saveShot(dir.path(), bytes, path, killAt);
                ::_exit(0);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            // If the child made fewer calls than expected it would exit normally, and this check
            // would fail instead of passing without a kill.
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

            // The child has been waited for, so its writer is certainly gone. The number removed
            // depends on the moment of the kill and is not checked.
            removeStaleStagingFiles(dir.path());
            const QStringList left = allEntries(dir.path());
            // Both outcomes are right: killed before the commit, the folder ends up empty, and
            // killed after it, the capture is there.
            EXPECT_TRUE(left.isEmpty() || left == QStringList{"shot.png"}) << left.join(' ').toStdString();
            if (left.contains(QStringLiteral("shot.png"))) {
                const QByteArray kept = readAll(dir.file("shot.png"));
                EXPECT_EQ(kept.size(), bytes.size());
                // Compared inside EXPECT_TRUE so that a mismatch does not print both 300,000-byte
                // arrays.
                EXPECT_TRUE(kept == bytes);
            }
        }
    }
}
