/*
 * Covers reading a saved capture back from disk, both for the pin and for text recognition. Good
 * files must return with their pixels and format intact, while damaged, absent or special files
 * must end in an exception. The asynchronous loader is awaited; the blocking ones run under a
 * guard that detects a hang.
 */
#include "app/output/CapturedImageLoader.h"
#include "app/ocr/TextRecognitionService.h"

#include "tests/support/AwaitTask.h"
#include "tests/support/OutsideFileTraps.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace tavrinox {
namespace {

TEST(CapturedImageLoaderTest, ReadsTheImageBackOrFailsWithTheLoadError)
{
    test::TempDir dir;
    QImage written(5, 3, QImage::Format_RGBA8888_Premultiplied);
    written.fill(QColor(10, 200, 30));
    ASSERT_TRUE(written.save(dir.file(QStringLiteral("a.png"))));
    // The name claims PNG but the content is plain text, so the failure has to come from decoding,
    // not from a missing file.
    QFile text(dir.file(QStringLiteral("b.png")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not an image");
    text.close();

    const QImage loaded = test::awaitTask(loadCapturedImage(dir.file(QStringLiteral("a.png"))));
    EXPECT_EQ(loaded.format(), QImage::Format_RGBA8888_Premultiplied);
    EXPECT_EQ(loaded, written);

    // Undecodable, absent and unnamed captures all give the same message.
    for (const QString& name : {QStringLiteral("b.png"), QStringLiteral("missing.png"), QString()}) {
        try {
            test::awaitTask(loadCapturedImage(dir.file(name)));
            ADD_FAILURE() << name.toStdString();
        } catch (const CapturedImageLoadError& e) {
            EXPECT_EQ(e.description(), QStringLiteral("Could not load the latest capture for text recognition."));
        }
    }
}

// The latest capture is read back from the user's save folder, where anything may have taken its
// name: the pin and the text recognition fail at once instead of waiting for ever.
TEST(CapturedImageLoaderTest, ACaptureThatIsNoFileFailsWithoutBlocking)
{
    struct Loader {
        const char* name;
        std::function<void(const QString& path)> load;
    };
    // The two loaders may throw different types, so the loop below catches std::exception and asks
    // only that each one fails.
    const Loader loaders[] = {
        {"pin the latest capture", [](const QString& path) { loadCapturedImageNow(path); }},
        {"recognise the latest capture", [](const QString& path) { loadRecognitionImage(path); }},
    };
    for (const Loader& loader : loaders) {
        // Opening a FIFO for reading normally waits for a writer, and /dev/zero never reaches an
        // end, so each would hang a plain read in its own way.
        for (const bool fifo : {true, false}) {
            SCOPED_TRACE(std::string(loader.name) + (fifo ? " from a FIFO" : " from /dev/zero"));
            test::TempDir dir;
            const QString path = dir.file(QStringLiteral("shot.png"));
            ASSERT_TRUE(fifo ? test::makeFifo(path) : test::linkToDevZero(path));
            bool failed = false;
            EXPECT_TRUE(test::finishesWithoutBlocking(path, [&] {
                try {
                    loader.load(path);
                } catch (const std::exception&) {
                    failed = true;
                }
            }));
            // Returning in time is not enough: the loader must also have thrown, not handed back
            // an empty image.
            EXPECT_TRUE(failed);
        }
    }
}

} // namespace
} // namespace tavrinox
