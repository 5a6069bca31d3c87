/*
 * Copies a small two-colour image through the output pipeline onto the X11 clipboard and reads it
 * back with xclip, a separate process, so the checks see what another program receives. The same
 * pasteboard is then cleared and given text, which is read back the same way. Without xclip the
 * test is skipped.
 */
#include "app/output/CaptureOutputPipeline.h"
#include "platform/fake/FakeFolderBookmarks.h"
#include "platform/fake/InMemoryUserDefaults.h"
#include "platform/linux/QtPasteboard.h"
#include "tests/support/AwaitTask.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempDir.h"
#include "tests/x11/X11CaptureSupport.h"

#include <QCoro/QCoroTask>
#include <QEventLoop>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <gtest/gtest.h>

using namespace tavrinox;


TEST(ClipboardCopyX11, AnotherClientReadsTheCopiedPNG)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    if (QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty()) {
        GTEST_SKIP() << "xclip is not installed";
    }
    test::TempDir temp;
    InMemoryUserDefaults defaults;
    FakeFolderBookmarks bookmarks;
    SecurityScopedBookmarkStore bookmarkStore(defaults, SecurityScopedBookmarkStore::saveDirectoryKey(), bookmarks);
    ImageExportService exportService(TemporaryPreviewFileStore(temp.path(), 7200));
    QtPasteboard pasteboard;
    CaptureOutputPipeline pipeline(exportService, bookmarkStore, pasteboard);

    QImage image(64, 48, QImage::Format_RGBA8888_Premultiplied);
    image.fill(QColor(200, 40, 90));
    // One odd pixel off the diagonal shows placement as well as colour: with x and y swapped or
    // the image mirrored, (5, 7) would read as the fill.
    image.setPixelColor(5, 7, QColor(0, 255, 0));
    QCoro::Task<std::optional<QString>> copying = pipeline.copy(image, QStringLiteral("region"), [] {});
    test::awaitTask(std::move(copying));

    const QByteArray png = test::readClipboardWithXclip(QStringLiteral("image/png"));
    ASSERT_TRUE(png.startsWith("\x89PNG")) << png.left(16).toHex().toStdString();
    const QImage read = QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    ASSERT_EQ(read.size(), image.size());
    EXPECT_EQ(read.pixelColor(5, 7), QColor(0, 255, 0));
    EXPECT_EQ(read.pixelColor(30, 30), QColor(200, 40, 90));

    // Text replaces the image item after a clear.
    pasteboard.clearContents();
    // ö and ß take two bytes each in UTF-8, so five characters travel as seven bytes and a wrong
    // encoding shows in the comparison.
    ASSERT_TRUE(pasteboard.setString(QStringLiteral("größe")));
    EXPECT_EQ(QString::fromUtf8(test::readClipboardWithXclip(QStringLiteral("UTF8_STRING"))), QStringLiteral("größe"));
}
