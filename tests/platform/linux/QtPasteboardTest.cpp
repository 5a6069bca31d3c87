/*
 * Offers a caption and a PNG made on demand through the clipboard, and counts when the image is
 * really produced. Offering it must cost nothing, the first read makes it, and later reads reuse
 * the bytes.
 */
#include "platform/linux/QtPasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

#include <atomic>

namespace tavrinox {
namespace {

TEST(QtPasteboard, ALazyImageIsOfferedAtOnceAndMadeOnceWhenAProgramAsksForIt)
{
    QtPasteboard pasteboard;
    std::atomic<int> made{0};
    auto png = std::make_shared<PasteboardData>([&made] {
        ++made;
        return QByteArray("\x89PNG-bytes");
    });
    pasteboard.clearContents();
    ASSERT_TRUE(pasteboard.setLazyData(png, Pasteboard::pngType()));
    // The text joins the image in the same clipboard content instead of replacing it.
    ASSERT_TRUE(pasteboard.setString(QStringLiteral("caption")));

    const QMimeData* offered = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(offered, nullptr);
    EXPECT_TRUE(offered->hasFormat(Pasteboard::pngType()));
    EXPECT_TRUE(offered->formats().contains(Pasteboard::pngType()));
    EXPECT_EQ(offered->text(), QStringLiteral("caption"));
    // Listing the formats and reading the caption must not have made the image.
    EXPECT_EQ(made.load(), 0);

    EXPECT_EQ(offered->data(Pasteboard::pngType()), QByteArray("\x89PNG-bytes"));
    EXPECT_EQ(offered->data(Pasteboard::pngType()), QByteArray("\x89PNG-bytes"));
    EXPECT_EQ(made.load(), 1);
    EXPECT_TRUE(png->isMade());

    pasteboard.clearContents();
    // Fetched anew, because clearing may have destroyed the object behind the earlier pointer.
    const QMimeData* cleared = QGuiApplication::clipboard()->mimeData();
    EXPECT_TRUE(cleared == nullptr || !cleared->hasFormat(Pasteboard::pngType()));
    EXPECT_EQ(made.load(), 1);
}

} // namespace
} // namespace tavrinox
