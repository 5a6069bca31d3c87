/*
 * Checks how capture geometry is turned into log text, and how a screen, a scale factor and a
 * placement frame are chosen for a rectangle. Screens are plain values made by a small helper, so
 * layouts with several monitors need no hardware. The choices share a fallback order: the screen
 * with the largest overlap first, then the main screen, then a fixed answer or the unchanged
 * input. Only the last test asks Qt for the real screens.
 */
#include "app/capture/CaptureLogMetadata.h"

#include "tests/support/QtPrinters.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

namespace tavrinox {
namespace {

WindowSystemScreen screen(Rect frame, double scale = 1)
{
    return WindowSystemScreen{std::nullopt, frame, scale};
}

TEST(CaptureLogMetadataTest, RectanglesAreStandardisedAndTruncatedTowardZero)
{
    // Truncation goes toward zero, so -3.7 becomes -3, where rounding down would give -4.
    EXPECT_EQ(rectLogMetadata(Rect(10.9, -3.7, 100.5, 50.99)),
              (LogMetadata{{"x", "10"}, {"y", "-3"}, {"width", "100"}, {"height", "50"}}));
    // Negative sizes are turned round before truncating: x is 100 - 40.5 = 59.5, logged as 59, and
    // the width 40.5 is logged as 40.
    EXPECT_EQ(rectLogMetadata(Rect(100, 100, -40.5, -20)),
              (LogMetadata{{"x", "59"}, {"y", "80"}, {"width", "40"}, {"height", "20"}}));
    EXPECT_EQ(imageSizeLogMetadata(QImage(7, 3, QImage::Format_RGBA8888_Premultiplied)),
              (LogMetadata{{"imageWidth", "7"}, {"imageHeight", "3"}}));
}

TEST(CaptureLogMetadataTest, ScreenLayoutListsEveryScreenAndTheDesktop)
{
    const QList<WindowSystemScreen> screens = {screen(Rect(0, 0, 1440, 900), 2), screen(Rect(-1920, 0, 1920, 1080), 1.5),
                                               screen(Rect(1440, 900, 800, 600), 1.25)};
    EXPECT_EQ(screenLayoutDescription(0, screens[0]), QStringLiteral("0:0,0,1440,900@2.0"));
    // The desktop is the union of the frames. It reaches from x = -1920 to 1440 + 800 = 2240, so
    // it is 4160 wide, and down to 900 + 600 = 1500.
    EXPECT_EQ(screenLayoutLogMetadata(screens),
              (LogMetadata{{"screens", "0:0,0,1440,900@2.0;1:-1920,0,1920,1080@1.5;2:1440,900,800,600@1.25"},
                           {"desktop", "-1920,0,4160,1500"}}));
    EXPECT_EQ(screenLayoutLogMetadata(QList<WindowSystemScreen>{}),
              (LogMetadata{{"screens", ""}, {"desktop", "none"}}));
}

TEST(CaptureLogMetadataTest, LargestOverlapKeepsTheEarlierScreenOnTies)
{
    const QList<WindowSystemScreen> screens = {screen(Rect(0, 0, 1000, 1000), 2), screen(Rect(1000, 0, 1000, 1000), 1)};
    const struct {
        Rect rect;
        std::optional<qsizetype> expected;
    } cases[] = {
        {Rect(900, 0, 200, 100), 0},     // half on each
        {Rect(950, 0, 200, 100), 1},     // mostly on the second
        {Rect(5000, 5000, 10, 10), 0},   // on none
        {Rect(1100, 10, 0, 0), 0},       // no area anywhere
    };
    // In the first case each screen holds 100 x 100 of the rectangle, so the earlier one wins. In
    // the second it is 50 against 150 wide. Without any overlap the answer is still index 0, not
    // an empty one.
    for (const auto& c : cases) {
        EXPECT_EQ(screenWithLargestOverlap(c.rect, screens), c.expected);
    }
    EXPECT_EQ(screenWithLargestOverlap(Rect(0, 0, 1, 1), {}), std::nullopt);
}

TEST(CaptureLogMetadataTest, ScaleFactorComesFromTheOverlappedScreenThenTheMainScreen)
{
    const QList<WindowSystemScreen> screens = {screen(Rect(0, 0, 1440, 900), 2), screen(Rect(1440, 0, 1920, 1080), 1)};
    EXPECT_EQ(backingScaleFactor(Rect(1600, 100, 400, 300), screens, screens[0]), 1.0);
    EXPECT_EQ(backingScaleFactor(Rect(100, 100, 400, 300), screens, screens[0]), 2.0);
    // With no screens to compare, the main screen's scale is used; with no main screen either, the
    // factor is 1.
    EXPECT_EQ(backingScaleFactor(Rect(100, 100, 400, 300), {}, screen(Rect(0, 0, 10, 10), 3)), 3.0);
    EXPECT_EQ(backingScaleFactor(Rect(100, 100, 400, 300), {}, std::nullopt), 1.0);
}

// The width starts from the selection, is at least 360 and at most the frame minus 112; the height
// follows the image's aspect. If the height exceeds the frame minus 144, it is cut and the width
// follows. The result is centred on the selection and kept 56 from the sides and 72 from top and
// bottom. For the narrow case the centre is (650, 450), so 360 x 180 starts at (470, 360).
TEST(CaptureLogMetadataTest, PlacementFrameStaysInsideTheScreenMarginsAndKeepsProportions)
{
    const QList<WindowSystemScreen> screens = {screen(Rect(0, 0, 1440, 900))};
    // Very wide image: width limited to the frame minus 112, height by the aspect.
    const Rect wide = placementFrame(QSize(10000, 100), Rect(0, 0, 2000, 50), screens, std::nullopt);
    // 1440 - 112 = 1328 wide and 13.28 high, rounded outward to 14. Centred on the selection it
    // would start above the margin, so it moves to y = 72.
    EXPECT_EQ(wide, Rect(56, 0, 1328, 14).integral().offsetBy(0, 72));
    // Narrow selection: widened to 360 and centred on it.
    EXPECT_EQ(placementFrame(QSize(200, 100), Rect(600, 400, 100, 100), screens, std::nullopt),
              Rect(470, 360, 360, 180));
    // Tall image: height limited to the frame minus 144, width follows.
    EXPECT_EQ(placementFrame(QSize(100, 1000), Rect(700, 400, 400, 100), screens, std::nullopt),
              Rect(862.4, 72, 75.6, 756).integral());
    // Nothing to place against or no image: unchanged.
    const Rect r(10.5, 20, 30, 40);
    // A height of zero gives no aspect to work with.
    EXPECT_EQ(placementFrame(QSize(100, 0), r, screens, std::nullopt), r);
    EXPECT_EQ(placementFrame(QSize(100, 100), r, {}, std::nullopt), r);
    // A 100 wide screen is smaller than the 112 taken by the side margins, so no room is left.
    EXPECT_EQ(placementFrame(QSize(100, 100), r, {screen(Rect(0, 0, 100, 100))}, std::nullopt), r);
    // Without screens the main screen is used.
    EXPECT_EQ(placementFrame(QSize(100, 100), Rect(0, 0, 10, 10), {}, screen(Rect(0, 0, 1440, 900))),
              Rect(56, 72, 360, 360));
}

TEST(CaptureLogMetadataTest, CurrentScreensAreFlippedAgainstThePrimaryScreen)
{
    const QList<WindowSystemScreen> screens = currentWindowSystemScreens();
    ASSERT_EQ(screens.size(), QGuiApplication::screens().size());
    // Must come before the primary screen is used, because primaryScreen() is null when there are
    // no screens.
    if (screens.isEmpty()) {
        GTEST_SKIP() << "no screen";
    }
    const QRect primary = QGuiApplication::primaryScreen()->geometry();
    const auto main = currentMainScreen();
    ASSERT_TRUE(main);
    // The main frame starts at the origin, so only the size is taken from Qt's geometry.
    EXPECT_EQ(main->frame, Rect(0, 0, primary.width(), primary.height()));
    EXPECT_FALSE(screenLayoutLogMetadata().value("desktop").isEmpty());
}

} // namespace
} // namespace tavrinox
