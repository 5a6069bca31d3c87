/*
 * Exercises the capture output pipeline: picking the effective style, saving under a free name,
 * copying to the clipboard and finalizing, which combines the last two. The save, copy and
 * finalize tests build a Harness that joins the pipeline to fake defaults, bookmarks, pasteboard
 * and file system calls, while the files themselves land in a real temporary folder. A test first
 * sets preferences, injected errors or call hooks on the harness, then starts a coroutine and
 * waits for its result or exception. It then checks the returned output, the folder's contents and
 * the fakes' logs against each other.
 */
#include "app/output/CaptureOutputPipeline.h"
#include "app/output/FileSystemError.h"
#include "core/concurrency/Cancellation.h"
#include "platform/fake/FakeFolderBookmarks.h"
#include "tests/support/AwaitTask.h"
#include "tests/support/Eventually.h"
#include "platform/fake/FakePasteboard.h"
#include "platform/fake/FaultInjectingFileSystemCalls.h"
#include "platform/fake/InMemoryUserDefaults.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempDir.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSemaphore>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>

using namespace tavrinox;
using tavrinox::test::TempDir;
using Call = FaultInjectingFileSystemCalls::Call;

namespace {

// The 40 by 30 default is the size the tests expect back from files, clipboard and pin. The fill
// is opaque, so premultiplied alpha loses no color on the way through PNG.
QImage makeCapture(int width = 40, int height = 30)
{
    QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
    image.fill(QColor(20, 120, 220));
    return image;
}

// Hidden and system entries are listed too, so a staging part left under a dot name would fail the
// checks for an empty folder. Sorting by name puts shot-2.png before shot.png, because '-' orders
// before '.'.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// NewOnly makes the open fail when the path already exists, so a setup mistake can't pass
// unnoticed. A failed ASSERT returns from this helper only; the calling test goes on, marked as
// failed.
void touch(const QString& path, const QByteArray& content = "old")
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) << qPrintable(path);
    f.write(content);
}

// A pipeline over fakes, real temporary folders and a fixed clock.
struct Harness {
    // Members are initialized in declaration order. The folder paths below are built from temp, so
    // it has to stay first, and being first it is also destroyed last.
    TempDir temp;
    QString saveFolder = temp.file("captures");
    QString previewRoot = temp.file("previews");
    InMemoryUserDefaults defaults;
    FakeFolderBookmarks bookmarks;
    SecurityScopedBookmarkStore bookmarkStore{defaults, SecurityScopedBookmarkStore::saveDirectoryKey(), bookmarks};
    ImageExportService exportService{TemporaryPreviewFileStore(previewRoot, 7200)};
    FakePasteboard pasteboard;
    FaultInjectingFileSystemCalls calls;
    // What the fake TIFF converter hands back. It is not a real TIFF, so tests compare the bytes
    // and do not decode them.
    std::optional<QByteArray> tiff = QByteArray("TIFF-bytes");
    bool hasTIFFWriter = true;
    int tiffRequests = 0;
    QImage tiffSource;  // the image the last TIFF was made from
    const AppStrings english{AppLanguage::english};
    // Must stay below the fakes, the strings and the flags that environment() refers to: they then
    // exist before the pipeline is built and outlive it on destruction.
    CaptureOutputPipeline pipeline{exportService, bookmarkStore, pasteboard, environment()};
    ExportPreferences preferences;

    // Only the save folder is created. The preview root and the Desktop folder do not exist yet,
    // so a test that ends with a file there also shows that the pipeline makes the folder. The
    // template has no placeholders, which gives the predictable names shot.png, shot-2.png and so
    // on.
    Harness()
    {
        QDir().mkpath(saveFolder);
        preferences.filenameTemplate = QStringLiteral("shot");
    }

    // The callbacks capture this, and two fields hold addresses of members, so a harness must not
    // be copied or moved once built. Because the callbacks read the members when called, a test
    // may still change hasTIFFWriter or tiff after construction.
    CaptureOutputPipeline::Environment environment()
    {
        CaptureOutputPipeline::Environment env;
        env.now = [] { return QDateTime(QDate(2026, 3, 5), QTime(9, 7, 3)); };
        env.isSandboxed = [] { return false; };
        env.userFolders = [this] {
            UserFolders folders;
            folders.home = temp.path();
            folders.desktop = temp.file("Desktop");
            return folders;
        };
        env.strings = &english;
        // Counts the conversions and keeps the source image, so tests can tell when a TIFF was
        // really made and from which pixels.
        env.tiffData = [this](const QImage& image) {
            ++tiffRequests;
            tiffSource = image;
            return tiff;
        };
        env.hasTIFFWriter = [this] { return hasTIFFWriter; };
        env.fileSystemCalls = &calls;
        return env;
    }

    // Runs a whole save to its end. The check is how a session cancels: it throws, and the
    // exception comes out of awaitTask here, which lets callers use EXPECT_THROW. The default
    // check does nothing, so the save is not cancelled.
    CaptureSaveOutput save(CaptureSessionCheck check = [] {})
    {
        QCoro::Task<CaptureSaveOutput> task =
            pipeline.save(makeCapture(), {}, QStringLiteral("region"), ScreenshotStyle::unmodified, saveFolder,
                          preferences, std::move(check));
        return test::awaitTask(std::move(task));
    }

    std::optional<QString> copy(CaptureSessionCheck check = [] {})
    {
        QCoro::Task<std::optional<QString>> task = pipeline.copy(makeCapture(), QStringLiteral("region"), std::move(check));
        return test::awaitTask(std::move(task));
    }

    // The check passed here never throws, so an exception from this helper comes from the output
    // work itself and not from cancellation.
    CaptureFinalizeOutput finalize(const ScreenshotStyle& style = ScreenshotStyle::unmodified)
    {
        QCoro::Task<CaptureFinalizeOutput> task =
            pipeline.finalize(makeCapture(), {}, QStringLiteral("region"), style, saveFolder, preferences, [] {});
        return test::awaitTask(std::move(task));
    }
};

} // namespace

// A card without its effect counts as no card for either source. For the exact source "window", a
// transparent card is dropped as well, while any other background tried here becomes a white card.
TEST(CaptureOutputPipelineStyle, WindowCapturesGetNoSecondShadow)
{
    ScreenshotStyle card = ScreenshotStyle::presentationCard;
    ScreenshotStyle transparentCard = card;
    transparentCard.background = BackgroundStyle::transparent;
    ScreenshotStyle plainWithShadow = card;
    plainWithShadow.cardEffect = ScreenshotCardEffect::none;

    // Built up from the unmodified style, not cut down from the card, so the expected result
    // carries over none of the card's other settings.
    ScreenshotStyle whiteWindowCard = ScreenshotStyle::unmodified;
    whiteWindowCard.background = BackgroundStyle::white;
    whiteWindowCard.cardEffect = ScreenshotCardEffect::presentation;

    struct Case {
        const char* source;
        ScreenshotStyle style;
        ScreenshotStyle expected;
    } cases[] = {
        {"region", plainWithShadow, ScreenshotStyle::unmodified},
        {"window", plainWithShadow, ScreenshotStyle::unmodified},
        {"region", card, card},
        {"Window", card, card},  // case-sensitive
        {"window", transparentCard, ScreenshotStyle::unmodified},
        {"window", card, whiteWindowCard},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CaptureOutputPipeline::effectiveStyle(QString::fromUtf8(c.source), c.style), c.expected) << c.source;
    }
}

TEST(CaptureOutputPipelineSave, WritesDecodableFilesAndNeverOverwrites)
{
    Harness h;
    // A stored bookmark for the folder makes the saves go through scoped access. Two saves with
    // one start and one stop each give the four log entries expected below.
    h.defaults.setData(SecurityScopedBookmarkStore::saveDirectoryKey(), FakeFolderBookmarks::dataFor(h.saveFolder));

    const CaptureSaveOutput first = h.save();
    const CaptureSaveOutput second = h.save();
    EXPECT_EQ(first.url, h.saveFolder + "/shot.png");
    EXPECT_EQ(second.url, h.saveFolder + "/shot-2.png");
    EXPECT_EQ(entries(h.saveFolder), QStringList({"shot-2.png", "shot.png"}));
    // Loading from the path proves that the finished file decodes, which its name alone would not
    // show.
    QImage decoded(first.url);
    EXPECT_EQ(decoded.size(), QSize(40, 30));
    EXPECT_EQ(first.pinImage.size(), QSize(40, 30));
    EXPECT_EQ(first.image.size(), QSize(40, 30));
    // Every save started and stopped its scoped access.
    EXPECT_EQ(h.bookmarks.accessLog.size(), 4);
    EXPECT_EQ(h.bookmarks.openAccessCount(), 0);
}

// The desktop preset wins over the save folder that the harness passes in. One harness serves all
// the formats: the extensions differ, so each file is still called shot, with no number added.
TEST(CaptureOutputPipelineSave, FormatsAndPresetFolder)
{
    struct Case {
        ExportFileFormat format;
        const char* magic;
    } cases[] = {
        {ExportFileFormat::png, "\x89PNG"},
        {ExportFileFormat::jpg, "\xFF\xD8\xFF"},
        {ExportFileFormat::webp, "RIFF"},
        {ExportFileFormat::pdf, "%PDF"},
    };
    Harness h;
    h.preferences.savePreset = ExportSavePreset::desktop;
    for (const Case& c : cases) {
        h.preferences.format = c.format;
        const CaptureSaveOutput out = h.save();
        EXPECT_EQ(out.url, h.temp.file("Desktop") + "/shot." + rawValue(c.format));
        QFile f(out.url);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll().startsWith(c.magic)) << qPrintable(rawValue(c.format));
    }
}

TEST(CaptureOutputPipelineSave, AfterNineHundredNinetyNineNamesAUUIDIsUsed)
{
    Harness h;
    touch(h.saveFolder + "/shot.png");
    // With shot.png this fills 1 + 998 = 999 names, the last being shot-999.png, so the numbered
    // names have run out when the save starts.
    for (int n = 2; n <= 999; ++n) {
        touch(h.saveFolder + QStringLiteral("/shot-%1.png").arg(n));
    }
    const CaptureSaveOutput out = h.save();
    // The pattern takes upper-case hex digits and dashes, 36 characters in all, so a numbered name
    // such as shot-1000.png would not match.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("/shot-[0-9A-F-]{36}\\.png$")).match(out.url).hasMatch()) << qPrintable(out.url);
    QFile old(h.saveFolder + "/shot.png");
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old");
    // The 999 old files plus the new one: nothing was replaced, and no staging part stayed behind.
    EXPECT_EQ(entries(h.saveFolder).size(), 1000);
}

TEST(CaptureOutputPipelineSave, CopiesWhenTheVolumeCannotRenameExclusively)
{
    Harness h;
    touch(h.saveFolder + "/shot.png");
    // EINVAL stands for a volume without exclusive rename, which sends the commit to its
    // fallbacks. Since shot.png is taken, the fallback has to notice the clash itself and move on
    // to shot-2.png without overwriting.
    h.calls.alwaysFail(Call::renameNoReplace, EINVAL);
    const CaptureSaveOutput out = h.save();
    EXPECT_EQ(out.url, h.saveFolder + "/shot-2.png");
    EXPECT_EQ(entries(h.saveFolder), QStringList({"shot-2.png", "shot.png"}));
    EXPECT_EQ(QImage(out.url).size(), QSize(40, 30));
}

TEST(CaptureOutputPipelineSave, CommitFailuresLeaveNothingBehind)
{
    // Unlike EINVAL, these errors end the save with no fallback tried to success. Known numbers
    // are reported as they are; 4000 comes back as EIO.
    struct Case {
        int injected;
        int reported;
    } cases[] = {{EACCES, EACCES}, {EROFS, EROFS}, {4000, EIO}};
    for (const Case& c : cases) {
        // Injected failures last as long as the fake does, so each case gets a fresh harness and
        // folder.
        Harness h;
        h.calls.alwaysFail(Call::renameNoReplace, c.injected);
        try {
            h.save();
            ADD_FAILURE() << "save succeeded with " << c.injected;
        } catch (const FileSystemError& error) {
            EXPECT_EQ(error.errorNumber(), c.reported);
        }
        // The listing includes hidden files, so this also covers the staged part, which must be
        // removed when the commit fails.
        EXPECT_TRUE(entries(h.saveFolder).isEmpty()) << qPrintable(entries(h.saveFolder).join(','));
    }
}

TEST(CaptureOutputPipelineSave, CancelledWhileStagingLeavesNoFile)
{
    Harness h;
    // Atomic because the write hook may run on a worker thread while the check reads the flag
    // elsewhere.
    std::atomic<bool> cancelled = false;
    // The flag turns true only at the first write, so checks made before staging pass and the
    // cancellation is met once a partial file exists.
    h.calls.setHook(Call::write, [&](const char*) { cancelled = true; });
    h.defaults.setData(SecurityScopedBookmarkStore::saveDirectoryKey(), FakeFolderBookmarks::dataFor(h.saveFolder));
    const CaptureSessionCheck check = [&] {
        if (cancelled) {
            throw CancellationError();
        }
    };
    EXPECT_THROW(h.save(check), CancellationError);
    EXPECT_TRUE(entries(h.saveFolder).isEmpty()) << qPrintable(entries(h.saveFolder).join(','));
    // The scoped access has to be closed on the way out of an exception too, not only after a
    // successful save.
    EXPECT_EQ(h.bookmarks.openAccessCount(), 0);
}

TEST(CaptureOutputPipelineSave, RefusedFolderAccessStopsTheSave)
{
    Harness h;
    // With a bookmark stored, the save depends on the access it grants. A refusal must surface as
    // an error, with no attempt to write to the plain path instead.
    h.defaults.setData(SecurityScopedBookmarkStore::saveDirectoryKey(), FakeFolderBookmarks::dataFor(h.saveFolder));
    h.bookmarks.denyAccess = true;
    EXPECT_THROW(h.save(), SecurityScopedBookmarkError);
    EXPECT_TRUE(entries(h.saveFolder).isEmpty());
}

// The final rename, link or copy waits on the disk (the copy writes and syncs the whole file
// again), so it never runs on the GUI thread.
TEST(CaptureOutputPipelineSave, TheCommitRunsOffTheGuiThreadInEveryPath)
{
    // refused lists the calls that fail, which forces the pipeline down to the wanted fallback;
    // commit is the call that should then do the work. The order seen here is exclusive rename,
    // then hard link (after EINVAL), then copy (after EPERM as well).
    struct Case {
        const char* name;
        std::vector<std::pair<Call, int>> refused;
        Call commit;
    } cases[] = {
        {"exclusive rename", {}, Call::renameNoReplace},
        {"hard link", {{Call::renameNoReplace, EINVAL}}, Call::link},
        {"exclusive copy", {{Call::renameNoReplace, EINVAL}, {Call::link, EPERM}}, Call::copyData},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        for (const auto& [call, error] : c.refused) {
            h.calls.alwaysFail(call, error);
        }
        std::atomic<bool> onGuiThread = false;
        std::atomic<int> commits = 0;
        // The thread is checked for all four calls, so a refused attempt or a plain rename on the
        // GUI thread is caught too. Only the expected call adds to commits.
        for (const Call call : {Call::renameNoReplace, Call::link, Call::copyData, Call::rename}) {
            h.calls.setHook(call, [&, call](const char*) {
                commits += call == c.commit ? 1 : 0;
                // Once true, the flag stays true, so a later call on a worker thread can't hide an
                // earlier one on the GUI thread.
                onGuiThread = onGuiThread || QThread::currentThread() == qApp->thread();
            });
        }
        EXPECT_EQ(h.save().url, h.saveFolder + "/shot.png");
        EXPECT_EQ(commits, 1);
        EXPECT_FALSE(onGuiThread);
    }
}

// Quitting while saves wait on the disk: a capture whose bytes are all written is put under its
// name at once, one still being written is given up and its part removed. Each save learns what
// became of it once the disk lets its thread go, and the capture is committed only once.
TEST(CaptureOutputPipelineSave, AtQuitAWrittenCaptureIsKeptAndAPartialOneIsGivenUp)
{
    // held is the call in which the save gets stuck. At fsync the bytes are already written, so
    // the capture can be kept; at write the file is still partial and has to go.
    struct Case {
        const char* name;
        Call held;
        bool kept;
        SaveInProgress::Step step;
    } cases[] = {
        {"syncing", Call::fsync, true, SaveInProgress::Step::written},
        {"writing", Call::write, false, SaveInProgress::Step::writing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        QSemaphore held;
        QSemaphore release;
        // Only the first held call blocks. Later ones pass straight through, so neither the
        // settling nor the rest of the save gets stuck in the hook.
        std::atomic<bool> first = true;
        h.calls.setHook(c.held, [&](const char*) {
            if (first.exchange(false)) {
                held.release();
                release.acquire();
            }
        });
        // Calls the pipeline directly, because the harness's save would wait for the end, and the
        // save can't end before release is signalled further down.
        QCoro::Task<CaptureSaveOutput> saving = h.pipeline.save(makeCapture(), {}, QStringLiteral("region"),
                                                                ScreenshotStyle::unmodified, h.saveFolder,
                                                                h.preferences, [] {});
        // Makes sure the save really is stuck in the held call before settling. Without this wait,
        // settling could run before the save had reached the step under test.
        ASSERT_TRUE(test::waitUntil([&] { return held.available() > 0; }, std::chrono::seconds(10), "the held call"));

        // This returns while the worker is still blocked, since the release comes later: settling
        // must not wait for the disk.
        const std::vector<SaveInProgress::Settlement> settled = h.pipeline.settleSavesAtQuit();
        ASSERT_EQ(settled.size(), 1u);
        EXPECT_EQ(settled[0].fileName, "shot.png");
        EXPECT_EQ(settled[0].folder, h.saveFolder);
        EXPECT_EQ(settled[0].step, c.step);
        const QString shot = h.saveFolder + "/shot.png";
        EXPECT_EQ(settled[0].keptPath, c.kept ? std::optional(shot) : std::nullopt);
        EXPECT_EQ(entries(h.saveFolder), c.kept ? QStringList{"shot.png"} : QStringList{});
        if (c.kept) {
            EXPECT_EQ(QImage(shot).size(), QSize(40, 30));
        }

        // Now the worker resumes and finds its save already settled. A kept capture returns the
        // path it was given; an abandoned one ends in CancellationError.
        release.release();
        if (c.kept) {
            EXPECT_EQ(test::awaitTask(std::move(saving)).url, shot);
        } else {
            EXPECT_THROW(test::awaitTask(std::move(saving)), CancellationError);
        }
        // Checked again after the worker has finished: a second commit would show up as
        // shot-2.png, and an abandoned save must not bring its file back.
        EXPECT_EQ(entries(h.saveFolder), c.kept ? QStringList{"shot.png"} : QStringList{});
        // Finished saves are no longer tracked, so settling again has nothing to report.
        EXPECT_TRUE(h.pipeline.settleSavesAtQuit().empty());
    }
}

TEST(CaptureOutputPipelineCopy, ClipboardRepresentations)
{
    {
        Harness h;
        const std::optional<QString> preview = h.copy();
        EXPECT_EQ(h.pasteboard.writeLog, QStringList({"clear", "image/png", "image/tiff"}));
        // TIFF is made only when a program asks for it, once.
        EXPECT_EQ(h.tiffRequests, 0);
        EXPECT_EQ(h.pasteboard.read("image/tiff"), QByteArray("TIFF-bytes"));
        EXPECT_EQ(h.pasteboard.read("image/tiff"), QByteArray("TIFF-bytes"));
        EXPECT_EQ(h.tiffRequests, 1);
        EXPECT_EQ(QImage::fromData(h.pasteboard.read("image/png"), "PNG").size(), QSize(40, 30));
        ASSERT_TRUE(preview.has_value());
        EXPECT_TRUE(preview->startsWith(h.exportService.temporaryPreviewStore.directory()));
        QFile f(*preview);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The preview holds the very bytes the clipboard serves: one encoding for both.
        const QByteArray served = h.pasteboard.read("image/png");
        EXPECT_EQ(f.readAll(), served);
        // Equal addresses, not just equal bytes, show that the reader shares the buffer held by
        // the clipboard's lazy content.
        EXPECT_EQ(served.constData(), h.pasteboard.lazyContents.value("image/png")->bytes().constData());
    }
    {
        // Once the PNG is made (for the preview, at once), the clipboard keeps its bytes and no
        // copy of the image; TIFF, when asked for, is made from the PNG with the same pixels.
        Harness h;
        QImage capture = makeCapture();
        // One odd pixel breaks the uniform fill, so the comparison below would notice shifted or
        // wrongly colored pixels.
        capture.setPixelColor(3, 2, QColor(200, 10, 30));
        // Goes past the harness's copy so that the test holds its own reference to the image and
        // can see who else shares it.
        QCoro::Task<std::optional<QString>> task = h.pipeline.copy(capture, QStringLiteral("region"), [] {});
        ASSERT_TRUE(test::awaitTask(std::move(task)).has_value());
        // isDetached is true only when no other QImage shares the pixel data, so the clipboard
        // content has let go of the capture.
        EXPECT_TRUE(capture.isDetached());
        EXPECT_EQ(h.pasteboard.read("image/tiff"), QByteArray("TIFF-bytes"));
        EXPECT_EQ(h.tiffSource.convertToFormat(capture.format()), capture);
    }
    {
        Harness h;  // no TIFF writer: PNG alone is enough
        h.hasTIFFWriter = false;
        EXPECT_NO_THROW(h.copy());
        EXPECT_EQ(h.pasteboard.writeLog, QStringList({"clear", "image/png"}));
    }
    {
        Harness h;  // one accepted representation is enough
        h.pasteboard.refusedTypes = {"image/png"};
        EXPECT_NO_THROW(h.copy());
        // The refused PNG is skipped and the TIFF is still offered; the copy fails only when
        // nothing is accepted, as in the next block.
        EXPECT_EQ(h.pasteboard.lazyContents.keys(), QStringList({"image/tiff"}));
    }
    {
        Harness h;
        h.pasteboard.refusedTypes = {"image/png", "image/tiff"};
        EXPECT_THROW(h.copy(), PasteboardCopyError);
    }
    {
        Harness h;  // a cancelled capture leaves the clipboard alone
        h.pasteboard.contents.insert("text/plain", "mine");
        const CaptureSessionCheck cancelled = [] { throw CancellationError(); };
        EXPECT_THROW(h.copy(cancelled), CancellationError);
        // The check has to run before the clipboard is cleared, or the user's text would already
        // be lost when the cancellation arrives.
        EXPECT_EQ(h.pasteboard.clearCount, 0);
    }
}

TEST(CaptureOutputPipelineCopy, PreviewFailureIsNotAnError)
{
    Harness h;
    touch(h.previewRoot);  // the preview root is a file, so no preview folder can be made
    // Starts with a value, so an empty result below can only come from the copy's return and not
    // from the initial state.
    std::optional<QString> preview = QString("unset");
    EXPECT_NO_THROW(preview = h.copy());
    EXPECT_FALSE(preview.has_value());
    EXPECT_TRUE(h.pasteboard.has("image/png"));
}

TEST(CaptureOutputPipelineFinalize, ActionsFollowThePreferences)
{
    // The actions are listed in the order they run, Copy before Save. The rendered and pin images
    // are returned in all four cases, even when both actions are off.
    struct Case {
        bool copy;
        bool save;
        QStringList actions;
    } cases[] = {
        {false, false, {}},
        {true, false, {"Copy"}},
        {false, true, {"Save"}},
        {true, true, {"Copy", "Save"}},
    };
    for (const Case& c : cases) {
        Harness h;
        h.preferences.copyToClipboard = c.copy;
        h.preferences.saveToLocal = c.save;
        const CaptureFinalizeOutput out = h.finalize();
        EXPECT_EQ(out.completedActions, c.actions);
        EXPECT_EQ(out.savedURL.has_value(), c.save);
        EXPECT_EQ(h.pasteboard.has("image/png"), c.copy);
        EXPECT_EQ(entries(h.saveFolder).size(), c.save ? 1 : 0);
        EXPECT_EQ(out.renderedImage.size(), QSize(40, 30));
        EXPECT_EQ(out.pinImage.size(), QSize(40, 30));
    }
}

// Copied and saved as PNG, the file holds the bytes the clipboard serves (one encoding for both);
// saved in another format, the file is that format's, whatever the clipboard holds.
TEST(CaptureOutputPipelineFinalize, ACopiedPNGSaveWritesTheClipboardsBytes)
{
    // Neither preference is set here, so the test relies on the defaults both copying and saving.
    for (const ExportFileFormat format : {ExportFileFormat::png, ExportFileFormat::jpg}) {
        SCOPED_TRACE(rawValue(format).toStdString());
        Harness h;
        h.preferences.format = format;
        const CaptureFinalizeOutput out = h.finalize();
        ASSERT_TRUE(out.savedURL.has_value());
        QFile saved(*out.savedURL);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        const QByteArray bytes = saved.readAll();
        // Compares two booleans: the bytes must match for PNG and must differ for JPEG.
        EXPECT_EQ(bytes == h.pasteboard.read("image/png"), format == ExportFileFormat::png);
        EXPECT_FALSE(QImage::fromData(bytes, format == ExportFileFormat::png ? "PNG" : "JPEG").isNull());
    }
}

// The pin is handed the PNG already made only when it holds the pin's own pixels (no card drawn
// around them, PNG), so it need not encode the same image again; it decodes to the pin's image.
TEST(CaptureOutputPipelineFinalize, ThePinGetsTheMadePNGOnlyWhenItIsThePinsImage)
{
    // handedOver follows from whether a PNG of the bare capture was made. In "copied, saved JPEG"
    // the clipboard's PNG serves, while "saved JPEG" alone makes none. On a card, the PNG includes
    // the card and so isn't the pin's image.
    struct Case {
        const char* name;
        bool copy;
        bool save;
        ExportFileFormat format;
        bool card;
        bool handedOver;
    } cases[] = {
        {"saved PNG", false, true, ExportFileFormat::png, false, true},
        {"copied", true, false, ExportFileFormat::png, false, true},
        {"copied and saved PNG", true, true, ExportFileFormat::png, false, true},
        {"saved JPEG", false, true, ExportFileFormat::jpg, false, false},
        {"copied, saved JPEG", true, true, ExportFileFormat::jpg, false, true},
        {"saved PNG on a card", false, true, ExportFileFormat::png, true, false},
        {"copied on a card", true, false, ExportFileFormat::png, true, false},
        {"neither", false, false, ExportFileFormat::png, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.preferences.copyToClipboard = c.copy;
        h.preferences.saveToLocal = c.save;
        h.preferences.format = c.format;
        const CaptureFinalizeOutput out =
            h.finalize(c.card ? ScreenshotStyle::presentationCard : ScreenshotStyle::unmodified);
        EXPECT_EQ(!out.pinPNG.isEmpty(), c.handedOver);
        if (out.pinPNG.isEmpty()) {
            continue;
        }
        // The decoder may choose another pixel format, so the image is converted to the pin's
        // format before comparing.
        EXPECT_EQ(QImage::fromData(out.pinPNG, "PNG").convertToFormat(out.pinImage.format()), out.pinImage);
        if (c.save && c.format == ExportFileFormat::png) {
            QFile saved(*out.savedURL);
            ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
            EXPECT_EQ(saved.readAll(), out.pinPNG);
        }
    }
}

TEST(CaptureOutputPipelineFinalize, FailedSaveKeepsTheCopy)
{
    Harness h;
    // Failing every open with ENOSPC makes the save throw. The copy comes first and is not undone,
    // so the capture can still be pasted although finalize reports the error.
    h.calls.alwaysFail(Call::open, ENOSPC);
    EXPECT_THROW(h.finalize(), FileSystemError);
    EXPECT_TRUE(h.pasteboard.has("image/png"));
    EXPECT_TRUE(entries(h.saveFolder).isEmpty());
}
