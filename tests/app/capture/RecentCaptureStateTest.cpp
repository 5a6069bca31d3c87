#include "app/capture/RecentCaptureState.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QSignalSpy>
#include <QThreadPool>

#include <gtest/gtest.h>

#include "tests/support/Eventually.h"
#include "tests/support/GeometryPrinters.h"

namespace tavrinox {
namespace {

QImage pattern(QImage::Format format, int seed)
{
    QImage image(37, 23, format);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            image.setPixel(x, y, qRgb((x * 7 + seed) % 256, (y * 11 + seed) % 256, (x + y + seed) % 256));
        }
    }
    return image;
}

// The compacted image reads back with its pixels and format, and the file and place stay.
TEST(RecentCaptureState, ACompactedPinImageReadsBackUnchanged)
{
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        RecentCaptureState state;
        QSignalSpy compacted(&state, &RecentCaptureState::pinSourceCompacted);
        const QImage image = pattern(format, 5);
        state.setPinSource(image, QStringLiteral("/tmp/a.png"), Rect(10, 20, 37, 23));
        state.compactPinSourceImage();
        ASSERT_TRUE(test::waitUntil([&] { return state.isPinSourceImageCompact(); }));
        EXPECT_EQ(compacted.count(), 1);
        EXPECT_TRUE(state.hasPinSourceImage());
        EXPECT_EQ(state.pinSourceImage().format(), format);
        EXPECT_EQ(state.pinSourceImage(), image);
        EXPECT_EQ(state.pinSourceFile(), QStringLiteral("/tmp/a.png"));
        EXPECT_EQ(state.pinSourcePlace(), Rect(10, 20, 37, 23));
    }
}

// A PNG made with the image (the saved file) is what the compaction keeps: nothing is encoded
// again. A replaced image has no such PNG and is encoded from its pixels.
TEST(RecentCaptureState, ACompactionKeepsThePNGMadeWithTheImage)
{
    RecentCaptureState state;
    const QImage image = pattern(QImage::Format_RGB32, 3);
    // Another picture's bytes stand for the saved file, so their use shows.
    const QImage marker = pattern(QImage::Format_RGB32, 200);
    QByteArray made;
    QBuffer buffer(&made);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(marker.save(&buffer, "PNG"));
    state.setPinSource(image, QStringLiteral("/tmp/a.png"), std::nullopt, made);
    EXPECT_EQ(state.pinSourceImage(), image);
    state.compactPinSourceImage();
    ASSERT_TRUE(test::waitUntil([&] { return state.isPinSourceImageCompact(); }));
    EXPECT_EQ(state.pinSourceImage(), marker);

    state.setPinSource(image, QStringLiteral("/tmp/a.png"), std::nullopt, made);
    const QImage plain = pattern(QImage::Format_RGB32, 4);
    state.replacePinSourceImage(plain);
    state.compactPinSourceImage();
    ASSERT_TRUE(test::waitUntil([&] { return state.isPinSourceImageCompact(); }));
    EXPECT_EQ(state.pinSourceImage(), plain);
}

// An image set while an older one is being encoded is kept as pixels; the late encoding is dropped.
TEST(RecentCaptureState, ANewerImageOutlivesTheEncodingOfTheOlder)
{
    RecentCaptureState state;
    QSignalSpy compacted(&state, &RecentCaptureState::pinSourceCompacted);
    state.setPinSource(pattern(QImage::Format_RGB32, 1), std::nullopt, std::nullopt);
    state.compactPinSourceImage();
    const QImage newer = pattern(QImage::Format_RGB32, 90);
    state.setPinSource(newer, QStringLiteral("/tmp/b.png"), std::nullopt);
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();  // the encoding's hand-back
    EXPECT_EQ(compacted.count(), 0);
    EXPECT_FALSE(state.isPinSourceImageCompact());
    EXPECT_EQ(state.pinSourceImage(), newer);
}

// A window capture's plain image replaces the rendered one for the same file and place.
TEST(RecentCaptureState, AReplacedImageKeepsTheFileAndPlace)
{
    RecentCaptureState state;
    state.setPinSource(pattern(QImage::Format_RGB32, 1), QStringLiteral("/tmp/c.png"), Rect(1, 2, 3, 4));
    const QImage plain = pattern(QImage::Format_RGB32, 2);
    state.replacePinSourceImage(plain);
    EXPECT_EQ(state.pinSourceImage(), plain);
    EXPECT_EQ(state.pinSourceFile(), QStringLiteral("/tmp/c.png"));
    EXPECT_EQ(state.pinSourcePlace(), Rect(1, 2, 3, 4));

    QSignalSpy changed(&state, &RecentCaptureState::lastResultChanged);
    state.setLastResult(QStringLiteral("/tmp/c.png"));
    state.setLastResult(QStringLiteral("/tmp/c.png"));
    EXPECT_EQ(changed.count(), 1);
}

} // namespace
} // namespace tavrinox
