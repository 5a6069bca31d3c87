/*
 * Feeds good and bad files to decodePinnedImage and checks either the size of the decoded image or
 * the code and text of the PinnedImageFileError thrown. The tests that read files write them into
 * a temporary folder of their own and start from the standard policy, changing one limit where
 * they need to. The last test goes through the awaited loadPinnedImage instead, where both the
 * image and the exception must reach the awaiting caller.
 */
#include "app/output/pinned/PinnedImageDecoder.h"
#include "app/foundation/concurrency/TaskCancellation.h"
#include "tests/app/output/pinned/PinnedImageFiles.h"
#include "tests/support/AwaitTask.h"
#include "tests/support/ExpectError.h"
#include "tests/support/TempDir.h"

#include <QDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace tavrinox;
using Code = PinnedImageFileError::Code;

TEST(PinnedImageFileError, DescriptionsAndMegabyteCounts)
{
    // The descriptions carry the file name without its folder.
    EXPECT_EQ(PinnedImageFileError::unreadable(QStringLiteral("/tmp/a/shot.png")).description(),
              QStringLiteral("Cannot open pinned image file: shot.png"));
    EXPECT_EQ(PinnedImageFileError::cannotDecode(QStringLiteral("/tmp/a/notes.png")).description(),
              QStringLiteral("Cannot decode pinned image file: notes.png"));
    EXPECT_EQ(PinnedImageFileError::fileTooLarge(QStringLiteral("/x/big.tiff"), 128).description(),
              QStringLiteral("Pinned image is too large: big.tiff. Choose a file smaller than 128 MB."));
    struct Case {
        std::int64_t bytes;
        int megabytes;
    };
    // Bytes are divided by 1048576 and rounded down, but the result is at least 1. So 3145727, one
    // byte short of 3 MB, gives 2, while 1000000 and 0 would both give 0 and are raised to 1.
    for (const Case c : {Case{134217728, 128}, Case{1000000, 1}, Case{3145727, 2}, Case{0, 1}}) {
        EXPECT_EQ(PinnedImageFileError::megabytesForLimit(c.bytes), c.megabytes) << c.bytes;
    }
}

TEST(PinnedImageDecoder, FileSizeIsCheckedBeforeDecodingAndTheLimitItselfPasses)
{
    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("shot.png"));
    // The encoded bytes are kept in memory so that the limit can be set to the exact file size,
    // then to one byte less.
    const QByteArray bytes = test::encoded(test::noiseImage(64, 48));
    ASSERT_TRUE(test::writeBytes(path, bytes));

    PinnedImageDecodePolicy policy = PinnedImageDecodePolicy::standard();
    policy.maximumFileBytes = bytes.size();
    EXPECT_EQ(decodePinnedImage(path, policy).size(), QSize(64, 48));

    // One byte under the file size is enough to refuse it. This limit is only a few kilobytes, so
    // the text shows the lowest count, 1 MB.
    policy.maximumFileBytes = bytes.size() - 1;
    test::expectError<PinnedImageFileError>([&] { decodePinnedImage(path, policy); }, Code::fileTooLarge,
                                            QStringLiteral("Pinned image is too large: shot.png. Choose a file "
                                                           "smaller than 1 MB."));
}

TEST(PinnedImageDecoder, BadInputsEndInTheAlertTextsNeverInACrash)
{
    test::TempDir dir;
    const QByteArray fullPng = test::encoded(test::noiseImage(300, 200));
    struct Case {
        const char* name;
        QString file;
        QByteArray bytes;
        Code code;
    };
    // The cut PNG keeps a valid header and loses its later rows, so an image with only part of its
    // rows must count as a failure. The last two are tiny files with huge declared sizes: 100000 x
    // 100000 pixels at 4 bytes each would need 40 GB, so they must fail without such a buffer
    // being filled.
    const Case cases[] = {
        {"text with an image extension", QStringLiteral("notes.png"), QByteArray("just some text\n"),
         Code::cannotDecode},
        {"empty file", QStringLiteral("empty.png"), QByteArray(), Code::cannotDecode},
        {"truncated PNG", QStringLiteral("cut.png"), fullPng.left(fullPng.size() / 2), Code::cannotDecode},
        {"small file declaring 100000 x 100000", QStringLiteral("bomb.png"), test::pngDeclaring(100000, 100000),
         Code::cannotDecode},
        {"small file declaring 65535 x 65535", QStringLiteral("bomb2.png"), test::pngDeclaring(65535, 65535),
         Code::cannotDecode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.file(c.file);
        ASSERT_TRUE(test::writeBytes(path, c.bytes) || c.bytes.isEmpty());
        test::expectError<PinnedImageFileError>([&] { decodePinnedImage(path, PinnedImageDecodePolicy::standard()); },
                                                c.code, QStringLiteral("Cannot decode pinned image file: ") + c.file);
    }
}

TEST(PinnedImageDecoder, ThingsThatAreNotRegularFilesCannotBeOpened)
{
    test::TempDir dir;
    const QString fifo = dir.file(QStringLiteral("pipe.png"));
    // Nothing ever writes to this pipe. A plain blocking open for reading would wait for a writer
    // forever, so the decoder has to turn the pipe away without waiting, or the test hangs.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = dir.file(QStringLiteral("folder.png"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // All three names end in .png, so the extension cannot decide. The code is unreadable, not
    // cannotDecode, because no image data is ever reached.
    for (const QString& path : {fifo, folder, dir.file(QStringLiteral("missing.png"))}) {
        SCOPED_TRACE(path.toStdString());
        test::expectError<PinnedImageFileError>(
            [&] { decodePinnedImage(path, PinnedImageDecodePolicy::standard()); }, Code::unreadable,
            QStringLiteral("Cannot open pinned image file: ") + QFileInfo(path).fileName());
    }
}

TEST(PinnedImageDecoder, LargeAndThinImagesComeOutWithTheirLongestSideAtTheLimit)
{
    test::TempDir dir;
    struct Case {
        QSize stored;
        QSize decoded;
    };
    // The longer side is brought down to 4096 and the other follows: 4000 x 4096 / 5000 = 3276.8,
    // rounded to 3277. For 1 x 100000 the short side would come to 0.04 and is held at 1. An image
    // already within the limit is not enlarged.
    const Case cases[] = {
        {{5000, 4000}, {4096, 3277}},
        {{1, 100000}, {1, 4096}},   // at least one pixel across
        {{100000, 1}, {4096, 1}},
        {{800, 600}, {800, 600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.stored.width()) + "x" + testing::PrintToString(c.stored.height()));
        QImage image(c.stored, QImage::Format_Grayscale8);
        image.fill(128);
        const QString path = dir.file(QStringLiteral("large.png"));
        ASSERT_TRUE(image.save(path));
        const QImage decoded = decodePinnedImage(path, PinnedImageDecodePolicy::standard());
        EXPECT_EQ(decoded.size(), c.decoded);
    }
}

TEST(PinnedImageDecoder, ZeroPixelLimitDecodesNothing)
{
    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("ok.png"));
    ASSERT_TRUE(test::noiseImage(10, 10).save(path));
    PinnedImageDecodePolicy policy = PinnedImageDecodePolicy::standard();
    // Zero means that no pixel is allowed, not that the limit is off, so even a valid 10 x 10
    // image is refused.
    policy.maximumPixelDimension = 0;
    test::expectError<PinnedImageFileError>([&] { decodePinnedImage(path, policy); }, Code::cannotDecode,
                                            QStringLiteral("Cannot decode pinned image file: ok.png"));
}

TEST(PinnedImageDecoder, StopRequestDropsTheImage)
{
    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("ok.png"));
    ASSERT_TRUE(test::noiseImage(10, 10).save(path));
    std::stop_source stop;
    // The stop comes before the call, so the outcome does not depend on timing. It surfaces as
    // TaskCancelledError, which a caller can tell apart from a bad file.
    stop.request_stop();
    EXPECT_THROW(decodePinnedImage(path, PinnedImageDecodePolicy::standard(), stop.get_token()), TaskCancelledError);
}

TEST(PinnedImageDecoder, LoadsOffTheGuiThread)
{
    test::TempDir dir;
    const QString good = dir.file(QStringLiteral("ok.png"));
    ASSERT_TRUE(test::noiseImage(40, 30).save(good));
    EXPECT_EQ(test::awaitTask(loadPinnedImage(good, PinnedImageDecodePolicy::standard())).size(), QSize(40, 30));
    const QString bad = dir.file(QStringLiteral("bad.png"));
    ASSERT_TRUE(test::writeBytes(bad, "nope"));
    // The error raised while loading has to travel through the task and be thrown again at the
    // await, with its type intact.
    EXPECT_THROW(test::awaitTask(loadPinnedImage(bad, PinnedImageDecodePolicy::standard())), PinnedImageFileError);
}
