#include "app/capture/FrozenScreenCaptureService.h"
#include "app/foundation/DebugLogStore.h"
#include "app/foundation/PerformanceSignposts.h"
#include "platform/fake/FakeScreenCaptureProvider.h"
#include "tests/support/AwaitTask.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempDir.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>

namespace tavrinox {
namespace {

QImage filled(int w, int h, QColor color)
{
    QImage image(w, h, QImage::Format_RGBA8888_Premultiplied);
    image.fill(color);
    return image;
}

// Two screens side by side in window-system coordinates, 100x80 points each; the right one at
// the given density.
FrozenScreenCapture sideBySide(int rightScale = 1)
{
    return FrozenScreenCapture{{
        FrozenScreenSnapshot{1, Rect(0, 0, 100, 80), Rect(0, 0, 100, 80), filled(100, 80, Qt::red)},
        FrozenScreenSnapshot{2, Rect(100, 0, 100, 80), Rect(100, 0, 100, 80),
                             filled(100 * rightScale, 80 * rightScale, Qt::blue)},
    }, std::nullopt};
}

TEST(FrozenScreenCapture, CropPicksTheLargestPart)
{
    const Rect desktop(0, 0, 200, 80);
    struct Case {
        const char* name;
        int rightScale;
        Rect selection;
        QSize size;
        QColor color;
    } cases[] = {
        {"entirely on the right", 1, Rect(120, 10, 30, 20), QSize(30, 20), Qt::blue},
        {"entirely on the right at 2x", 2, Rect(120, 10, 30, 20), QSize(60, 40), Qt::blue},
        {"60% on the left", 1, Rect(70, 10, 50, 20), QSize(30, 20), Qt::red},
        {"weights count pixels, not points", 2, Rect(70, 10, 50, 20), QSize(40, 40), Qt::blue},
        {"equal pixels: the earlier snapshot", 1, Rect(80, 0, 40, 80), QSize(20, 80), Qt::red},
        {"partly outside is clipped", 1, Rect(-20, -20, 40, 40), QSize(20, 20), Qt::red},
        {"fractional selection rounds outward", 1, Rect(10.5, 10.5, 10, 10), QSize(11, 11), Qt::red},
    };
    for (const auto& c : cases) {
        const QImage image = sideBySide(c.rightScale).croppedImage(c.selection, desktop);
        EXPECT_EQ(image.size(), c.size) << c.name;
        EXPECT_EQ(image.pixelColor(0, 0), c.color) << c.name;
    }
}

// A cut of a whole display shares the frozen frame's pixels instead of holding a second frame;
// a part is its own copy, so drawing on it leaves the frozen frame as it was.
TEST(FrozenScreenCapture, AWholeDisplayIsTheFrozenFrameItselfAndAPartACopy)
{
    const Rect desktop(0, 0, 200, 80);
    const FrozenScreenCapture capture = sideBySide(2);
    // A copy shares the snapshot's pixels; a reference would outlive the optional returned.
    const QImage right = capture.snapshot(2)->image;

    const QImage whole = capture.croppedImage(Rect(100, 0, 100, 80), desktop);
    EXPECT_EQ(whole.size(), QSize(200, 160));
    EXPECT_EQ(whole.constBits(), right.constBits());

    QImage part = capture.croppedImage(Rect(120, 10, 30, 20), desktop);
    EXPECT_NE(part.constBits(), right.constBits());
    part.fill(Qt::green);
    EXPECT_EQ(right.pixelColor(40, 20), QColor(Qt::blue));
}

TEST(FrozenScreenCapture, CropAtTwiceTheDensityAndFlipsAgainstTheDesktop)
{
    // One 2x screen (200x100 points) whose image has a green band in its top 20 pixel rows.
    QImage image = filled(400, 200, Qt::red);
    QPainter(&image).fillRect(0, 0, 400, 20, Qt::green);
    const FrozenScreenCapture capture{{FrozenScreenSnapshot{9, Rect(0, 0, 200, 100), Rect(0, 0, 200, 100), image}},
                                      std::nullopt};
    const QImage crop = capture.croppedImage(Rect(0, 50, 100, 50), Rect(0, 0, 200, 100));  // the top half
    EXPECT_EQ(crop.size(), QSize(200, 100));
    EXPECT_EQ(crop.pixelColor(0, 0), QColor(Qt::green));
    EXPECT_EQ(crop.pixelColor(0, 99), QColor(Qt::red));
}

TEST(FrozenScreenCapture, CropFailures)
{
    try {
        FrozenScreenCapture{}.croppedImage(Rect(0, 0, 10, 10), Rect(0, 0, 100, 100));
        FAIL();
    } catch (const FrozenScreenCaptureError& e) {
        EXPECT_EQ(e.code(), FrozenScreenCaptureError::Code::emptySnapshots);
        EXPECT_EQ(e.description(), "Tavrinox could not freeze the current screen.");
    }
    for (const Rect& outside : {Rect(500, 500, 10, 10), Rect(10, 10, 0, 10), Rect(200, 0, 10, 10)}) {
        try {
            sideBySide().croppedImage(outside, Rect(0, 0, 200, 80));
            FAIL();
        } catch (const FrozenScreenCaptureError& e) {
            EXPECT_EQ(e.code(), FrozenScreenCaptureError::Code::cannotCropSelection);
            EXPECT_EQ(e.description(), "Tavrinox could not crop the selected frozen screen area.");
        }
    }
}

// A 1366x768 screen at scale 1.5, whose frame the toolkit rounds to 911x512 points (910.67
// exactly): cuts land on the pixels the points cover at 1.5, not at the ratio of the rounded
// sizes, which drifts by half a pixel towards the far edge.
TEST(FrozenScreenCapture, FractionalScaleCutsTheScreensOwnPixels)
{
    QImage image(1366, 768, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            image.setPixel(x, y, qRgb(x & 0xff, x >> 8, y & 0xff));
        }
    }
    const FrozenScreenCapture capture{
        {FrozenScreenSnapshot{1, Rect(0, 0, 911, 512), Rect(0, 0, 911, 512), image, 1.5}}, std::nullopt};
    const auto firstColumn = [](const QImage& cut) { return qRed(cut.pixel(0, 0)) | (qGreen(cut.pixel(0, 0)) << 8); };
    struct Case {
        const char* name;
        QImage cut;
        int firstColumn;
        QSize size;
    } cases[] = {
        {"a selection near the far edge", capture.croppedImage(Rect(900, 0, 10, 20), Rect(0, 0, 911, 512)), 1350,
         QSize(15, 30)},
        {"a window on whole pixels, not whole points", capture.imageOfRect(Rect(1001 / 1.5, 0, 300 / 1.5, 20)), 1001,
         QSize(300, 30)},
        {"the whole screen", capture.croppedImage(Rect(0, 0, 911, 512), Rect(0, 0, 911, 512)), 0, QSize(1366, 768)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.cut.size(), c.size) << c.name;
        EXPECT_EQ(firstColumn(c.cut), c.firstColumn) << c.name;
    }
}

TEST(FrozenScreenCapture, ImageOfARectTakesEverySnapshotItTouches)
{
    const FrozenScreenCapture capture = sideBySide();
    struct Case {
        const char* name;
        Rect rect;
        QSize size;
        QList<std::pair<QPoint, QColor>> pixels;
    } cases[] = {
        {"inside the left", Rect(10, 10, 30, 20), QSize(30, 20), {{{0, 0}, Qt::red}, {{29, 19}, Qt::red}}},
        {"across the seam", Rect(90, 10, 20, 20), QSize(20, 20), {{{9, 5}, Qt::red}, {{10, 5}, Qt::blue}}},
        {"partly on no display", Rect(190, 70, 20, 20), QSize(20, 20),
         {{{9, 9}, Qt::blue}, {{10, 9}, Qt::transparent}, {{9, 10}, Qt::transparent}}},
        {"fractional, made integral", Rect(10.5, 10.5, 10, 10), QSize(11, 11), {{{10, 10}, Qt::red}}},
    };
    for (const Case& c : cases) {
        const QImage image = capture.imageOfRect(c.rect);
        EXPECT_EQ(image.size(), c.size) << c.name;
        for (const auto& [at, color] : c.pixels) {
            EXPECT_EQ(image.pixelColor(at).rgba(), color.rgba()) << c.name << " at " << at.x() << "," << at.y();
        }
    }
    EXPECT_THROW(capture.imageOfRect(Rect(300, 0, 10, 10)), FrozenScreenCaptureError);
}

TEST(FrozenScreenCapture, ShowsAWindowInFullOnlyWhenListedUncoveredOnOneDisplay)
{
    FrozenScreenCapture capture = sideBySide();
    EXPECT_FALSE(capture.showsWindowInFull(1)) << "no window list";
    capture.windows = QList<CaptureWindow>{
        CaptureWindow{1, Rect(10, 10, 20, 20), "Tip", "A", 1},
        CaptureWindow{2, Rect(20, 20, 40, 40), "Covered", "A", 1},
        CaptureWindow{3, Rect(120, 10, 40, 40), "Alone", "B", 2},
        CaptureWindow{4, Rect(80, 10, 40, 40), "Across", "C", 3},
    };
    EXPECT_TRUE(capture.showsWindowInFull(1));
    EXPECT_FALSE(capture.showsWindowInFull(2));
    EXPECT_TRUE(capture.showsWindowInFull(3)) << "a window in front elsewhere";
    EXPECT_FALSE(capture.showsWindowInFull(4)) << "across two displays";
    EXPECT_FALSE(capture.showsWindowInFull(5)) << "not listed";
}

TEST(FrozenScreenCapture, SnapshotLookupAndDesktopUnion)
{
    const FrozenScreenCapture capture = sideBySide();
    EXPECT_EQ(capture.snapshot(2)->displayID, 2u);
    EXPECT_FALSE(capture.snapshot(3));
    EXPECT_FALSE(capture.snapshot(std::nullopt));
    EXPECT_TRUE(desktopUnionFrame({}).isNull());
    EXPECT_TRUE(desktopUnionFrame({WindowSystemScreen{1, Rect(0, 0, 10, 10), 1},
                                   WindowSystemScreen{std::nullopt, Rect(-5, 20, 5, 5), 1}})
                    .equalTo(Rect(-5, 0, 15, 25)));
}

// Window-system layout: primary (0,0 100x80, 2x), one above it, one to its left, and a screen
// without a display number. In capture coordinates the above one is at the top.
class FreezeDesktopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fake->screenList = {
            WindowSystemScreen{1, Rect(0, 0, 100, 80), 2},
            WindowSystemScreen{2, Rect(0, 80, 100, 80), 1},
            WindowSystemScreen{3, Rect(-100, 0, 100, 80), 1},
            WindowSystemScreen{std::nullopt, Rect(100, 0, 10, 10), 1},
        };
        fake->content.displays = {CaptureDisplay{1, Rect(0, 80, 100, 80), 2}, CaptureDisplay{2, Rect(0, 0, 100, 80), 1},
                                  CaptureDisplay{3, Rect(-100, 80, 100, 80), 1}};
        fake->content.windows = {CaptureWindow{77, Rect(10, 90, 20, 20), "Overlay", "Tavrinox", 1}};
        fake->desktopFrame = Rect(-100, 0, 210, 160);
        fake->desktop = filled(210, 160, Qt::black);
        QPainter p(&fake->desktop);
        p.fillRect(100, 80, 100, 80, Qt::red);   // primary
        p.fillRect(100, 0, 100, 80, Qt::green);  // above
        p.fillRect(0, 80, 100, 80, Qt::blue);    // left
    }

    FrozenScreenCapture freeze(QList<std::uint32_t> excluded = {})
    {
        FrozenScreenCaptureService service(ScreenCaptureKitService(fake), [this] { return includeCursor; });
        return test::awaitTask(service.freezeDesktop(std::move(excluded)));
    }

    std::shared_ptr<FakeScreenCaptureProvider> fake = std::make_shared<FakeScreenCaptureProvider>();
    bool includeCursor = false;
};

TEST_F(FreezeDesktopTest, RequestsFlipAgainstTheDesktopAndSkipScreensWithoutNumber)
{
    FrozenScreenCaptureService service(ScreenCaptureKitService(fake), {});
    const auto requests = service.requests();
    ASSERT_EQ(requests.size(), 3);
    EXPECT_TRUE(requests[0].captureFrame.equalTo(Rect(0, 80, 100, 80)));
    EXPECT_TRUE(requests[1].captureFrame.equalTo(Rect(0, 0, 100, 80)));
    EXPECT_TRUE(requests[2].captureFrame.equalTo(Rect(-100, 80, 100, 80)));
    EXPECT_EQ(requests[0].nativeDisplayScale, 2);
}

TEST_F(FreezeDesktopTest, EveryDisplayFrozenWithItsOwnPixels)
{
    struct Case {
        const char* name;
        bool configured, inRect;
        QList<std::uint32_t> excluded;
        const char* operation;
        QSize primarySize;
    } cases[] = {
        {"configured screenshot at native scale", true, true, {}, "captureScreenshot", QSize(200, 160)},
        {"rectangle call", false, true, {}, "captureImageInRect", QSize(100, 80)},
        {"display capture", false, false, {}, "captureDisplay", QSize(200, 160)},
        {"windows to hide always use the display capture", true, true, {77}, "captureDisplay", QSize(200, 160)},
    };
    for (const auto& c : cases) {
        SetUp();
        fake->capabilitiesValue = {c.configured, c.inRect};
        includeCursor = true;
        const FrozenScreenCapture capture = freeze(c.excluded);
        ASSERT_EQ(capture.snapshots.size(), 3) << c.name;
        for (const auto& call : fake->captureCalls()) {
            EXPECT_EQ(call.operation, c.operation) << c.name;
            if (call.operation != "captureImageInRect") {
                EXPECT_TRUE(call.showsCursor) << c.name;
            }
            if (call.operation == "captureDisplay") {
                EXPECT_EQ(call.excludedWindowIDs, c.excluded) << c.name;
            }
        }
        EXPECT_EQ(capture.snapshot(1)->image.size(), c.primarySize) << c.name;
        EXPECT_EQ(capture.snapshot(1)->image.pixelColor(1, 1), QColor(Qt::red)) << c.name;
        EXPECT_EQ(capture.snapshot(2)->image.pixelColor(1, 1), QColor(Qt::green)) << c.name;
        EXPECT_EQ(capture.snapshot(3)->image.pixelColor(1, 1), QColor(Qt::blue)) << c.name;
        EXPECT_TRUE(capture.snapshot(2)->appKitFrame.equalTo(Rect(0, 80, 100, 80))) << c.name;
        EXPECT_TRUE(capture.snapshot(2)->captureFrame.equalTo(Rect(0, 0, 100, 80))) << c.name;
        fake = std::make_shared<FakeScreenCaptureProvider>();
    }
}

TEST_F(FreezeDesktopTest, TheWindowListGoesWithTheImagesWithoutTheWindowsLeftOut)
{
    fake->content.windows.append(CaptureWindow{78, Rect(40, 100, 30, 30), "Notes", "Editor", 2});
    const FrozenScreenCapture all = freeze();
    ASSERT_TRUE(all.windows);
    EXPECT_EQ(*all.windows, fake->content.windows);
    const FrozenScreenCapture withoutOverlay = freeze({77});
    ASSERT_TRUE(withoutOverlay.windows);
    EXPECT_EQ(*withoutOverlay.windows, QList<CaptureWindow>{fake->content.windows.last()});

    // An unreadable list does not fail the freeze.
    fake->capabilitiesValue = {false, true};
    fake->shareableContentError = QStringLiteral("no window list");
    const FrozenScreenCapture unlisted = freeze();
    EXPECT_EQ(unlisted.snapshots.size(), 3);
    EXPECT_FALSE(unlisted.windows);
}

TEST_F(FreezeDesktopTest, SelectionAcrossTheAboveAndPrimaryDisplays)
{
    fake->capabilitiesValue = {true, true};
    const FrozenScreenCapture capture = freeze();
    const Rect desktop = desktopUnionFrame(fake->screens());
    // 30 points on the primary (2x), 10 on the display above it.
    const QImage crop = capture.croppedImage(Rect(10, 50, 20, 40), desktop);
    EXPECT_EQ(crop.size(), QSize(40, 60));
    EXPECT_EQ(crop.pixelColor(5, 5), QColor(Qt::red));
}

TEST_F(FreezeDesktopTest, FailuresEndTheFreezeAndTheInterval)
{
    test::TempDir dir;
    DebugLogStore store(dir.path(), [] { return true; });
    PerformanceSignposter::attachDebugLogStore(&store);

    fake->capabilitiesValue = {true, true};
    fake->captureError = "display went away";
    try {
        freeze();
        FAIL();
    } catch (const ScreenCaptureKitCaptureError& e) {
        EXPECT_EQ(e.code(), ScreenCaptureKitCaptureError::Code::captureFailed);
        EXPECT_EQ(e.message(), "display went away");
    }
    fake->screenList = {WindowSystemScreen{std::nullopt, Rect(0, 0, 10, 10), 1}};
    try {
        freeze();
        FAIL();
    } catch (const FrozenScreenCaptureError& e) {
        EXPECT_EQ(e.code(), FrozenScreenCaptureError::Code::emptySnapshots);
    }
    PerformanceSignposter::attachDebugLogStore(nullptr);
    const auto intervals = std::count_if(store.entries().begin(), store.entries().end(), [](const DebugLogEntry& e) {
        return e.message == "Performance interval" && e.metadata.value("interval") == "FreezeDesktop";
    });
    EXPECT_EQ(intervals, 2);
}

TEST(PerformanceSignposts, OverlappingIntervalsGetTheirOwnIdentifiers)
{
    PerformanceSignposter& signposter = performanceSignposter();
    ASSERT_TRUE(isPerformanceSignposterBuilt());
    const auto first = signposter.beginInterval("SaveCapture", signposter.makeSignpostID());
    const auto second = signposter.beginInterval("SaveCapture", signposter.makeSignpostID());
    EXPECT_NE(first.id, second.id);
    EXPECT_NE(first.id, PerformanceSignposter::exclusiveID);
    EXPECT_GE(signposter.endInterval("SaveCapture", second), 0);
    EXPECT_GE(signposter.endInterval("SaveCapture", first), 0);
    const auto exclusive = signposter.beginInterval("OverlayDismiss", PerformanceSignposter::exclusiveID);
    EXPECT_EQ(exclusive.id, PerformanceSignposter::exclusiveID);
}

TEST(PerformanceSignposts, OffByDefault)
{
    EXPECT_FALSE(lcPerformance().isDebugEnabled());
}

} // namespace
} // namespace tavrinox
