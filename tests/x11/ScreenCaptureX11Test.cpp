// Real captures on one 1920x1080 monitor, checked against `xwd`, which reads the same screen
// through the X server on its own.
#include "app/capture/FrozenScreenCaptureService.h"
#include "app/capture/ScreenCaptureKitService.h"
#include "platform/linux/X11ScreenCaptureProvider.h"
#include "tests/support/AwaitTask.h"
#include "tests/support/QtPrinters.h"
#include "tests/x11/X11CaptureSupport.h"

#include <QCursor>
#include <QProcess>
#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

#include <cmath>
#include <unistd.h>

namespace tavrinox {
namespace {

using Code = ScreenCaptureKitCaptureError::Code;

// The fixture puts a 300x200 pattern window at (100, 120), and the tests capture it, windows of
// their own or the bare screen through the service or directly through the provider. The service
// and the direct calls share one provider, so what a test asks the provider about also holds for
// the service's captures. Expected pixels come from a separate read of the root window, so the
// screen must stay still between that read and the capture. Window manager, compositing manager
// and X server act in their own time, which is why the tests poll for a state before they rely on
// it.
class ScreenCaptureX11 : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running, so no test captures a screen without
    // the pattern window.
    void SetUp() override
    {
        // The tests compare winId() with X window ids, which holds only on Qt's xcb platform.
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
        ASSERT_TRUE(test::showAt(pattern, QRect(100, 120, 300, 200)));
    }

    // Takes root coordinates. A failed read gives a null image, so callers that need a sound
    // reference assert on it first.
    QImage xwdRect(const QRect& r)
    {
        const QImage root = test::readRootPixels();
        return root.isNull() ? QImage() : root.copy(r);
    }

    std::shared_ptr<X11ScreenCaptureProvider> provider = std::make_shared<X11ScreenCaptureProvider>();
    // Initialised from the provider, so it has to stay declared after it.
    ScreenCaptureKitService service{provider};
    test::PatternWindow pattern{QColor(200, 40, 60)};
};

TEST_F(ScreenCaptureX11, RegionMatchesTheScreenPixelForPixel)
{
    // The pattern window with a 10 pixel margin on each side: 300 + 20 by 200 + 20. The margin
    // brings in screen background, so a capture shifted by a pixel also shows.
    const QRect area(90, 110, 320, 220);
    const QImage expected = xwdRect(area);
    ASSERT_FALSE(expected.isNull());
    const Rect rect(area.x(), area.y(), area.width(), area.height());
    const QImage viaDisplay = test::awaitTask(service.captureRegion(rect, {}, false, std::nullopt));
    const QImage viaRect = test::awaitTask(service.captureImageInRect(rect));
    const QImage viaScreenshot =
        test::awaitTask(service.captureConfiguredScreenshot(rect, false, std::nullopt, std::nullopt));
    // Three entry points of the service must agree on size, pixel format and content for the same
    // rectangle.
    for (const QImage& image : {viaDisplay, viaRect, viaScreenshot}) {
        EXPECT_EQ(image.size(), area.size());
        EXPECT_EQ(image.format(), QImage::Format_RGBA8888_Premultiplied);
        EXPECT_EQ(test::differingPixels(image, expected), 0);
    }
    // The window's own pixels at chosen points.
    EXPECT_EQ(viaDisplay.pixelColor(10 + 5, 10 + 5), QColor(200, 40, 60));
    EXPECT_EQ(viaDisplay.pixelColor(10 + 295, 10 + 195), QColor(20, 20, 20));
}

// Large grabs come in bands of rows, small ones in one piece: both match the screen at odd
// positions and sizes, the last band shorter than the others included.
TEST_F(ScreenCaptureX11, LargeAndSmallRegionsMatchTheScreenAtOddPlaces)
{
    const QImage root = test::readRootPixels();
    ASSERT_FALSE(root.isNull());
    // The first area ends exactly at the screen's corner (3 + 1917 = 1920, 5 + 1075 = 1080). The
    // last one is small and encloses the pattern window.
    for (const QRect& area : {QRect(3, 5, 1917, 1075), QRect(1, 1, 1500, 999), QRect(97, 113, 313, 211)}) {
        SCOPED_TRACE(area.width());
        const QImage image = service.captureRegionSync(Rect(area.x(), area.y(), area.width(), area.height()), {},
                                                       false, std::nullopt);
        EXPECT_EQ(image.size(), area.size());
        EXPECT_EQ(test::differingPixels(image, root.copy(area)), 0);
    }
}

TEST_F(ScreenCaptureX11, WholeDisplayMatchesWithAndWithoutSharedMemory)
{
    const QImage expected = test::readRootPixels();
    // Fixes the monitor size that the literal rectangles below depend on.
    ASSERT_EQ(expected.size(), QSize(1920, 1080));
    const QImage image = service.captureRegionSync(Rect(0, 0, 1920, 1080), {}, false, std::nullopt);
    EXPECT_TRUE(provider->usesSharedMemory());
    EXPECT_EQ(test::differingPixels(image, expected), 0);

    X11ScreenCaptureProvider::Options plain;
    plain.useSharedMemory = false;
    // A second provider, because the fixture's was built with the default options. Both paths are
    // compared with the same root read and so with each other.
    auto noShm = std::make_shared<X11ScreenCaptureProvider>(plain);
    EXPECT_FALSE(noShm->usesSharedMemory());
    // The temporary service lives until the end of this statement, which is enough because the
    // synchronous call returns the finished image.
    const QImage fallback = ScreenCaptureKitService(noShm).captureRegionSync(Rect(0, 0, 1920, 1080), {}, false, {});
    EXPECT_EQ(test::differingPixels(fallback, expected), 0);
}

TEST_F(ScreenCaptureX11, ShareableContentListsDisplaysAndOurWindowFrontToBack)
{
    test::PatternWindow front(QColor(10, 180, 90));
    front.setWindowTitle(QStringLiteral("Überblick – 概要"));
    // Lies wholly inside the pattern window's area and is shown after it, so the stacking order
    // between the two is known.
    ASSERT_TRUE(test::showAt(front, QRect(200, 200, 150, 100)));
    const ShareableContent content = provider->shareableContent();
    ASSERT_EQ(content.displays.size(), 1);
    EXPECT_TRUE(content.displays[0].frame.equalTo(Rect(0, 0, 1920, 1080)));
    EXPECT_EQ(content.displays[0].pointPixelScale, 1.0);

    // -1 stands for not listed; the assertions after the loop turn it into a failure before
    // frontIndex is used as an index.
    qsizetype frontIndex = -1, patternIndex = -1;
    for (qsizetype i = 0; i < content.windows.size(); ++i) {
        if (content.windows[i].windowID == std::uint32_t(front.winId())) frontIndex = i;
        if (content.windows[i].windowID == std::uint32_t(pattern.winId())) patternIndex = i;
    }
    ASSERT_GE(frontIndex, 0);
    ASSERT_GE(patternIndex, 0);
    // The list runs front to back, so the lower index is the window nearer the user.
    EXPECT_LT(frontIndex, patternIndex);
    const CaptureWindow& w = content.windows[frontIndex];
    // The frame equals the geometry asked for because this window has no decorations; a managed
    // window's frame is larger than its client.
    EXPECT_TRUE(w.frame.equalTo(Rect(200, 200, 150, 100)));
    // Umlaut, dash and CJK characters show that the title survives as Unicode, not just as
    // Latin-1.
    EXPECT_EQ(w.title, QStringLiteral("Überblick – 概要"));
    EXPECT_EQ(w.ownerPID, std::int32_t(getpid()));
    EXPECT_FALSE(w.ownerName.isEmpty());
}

TEST_F(ScreenCaptureX11, ManagedWindowCaptureEqualsItsVisibleFrame)
{
    // With false as second argument the window is left to the window manager, which decorates it.
    test::PatternWindow managed(QColor(30, 90, 220), false);
    managed.setWindowTitle(QStringLiteral("Managed capture target"));
    ASSERT_TRUE(test::showAt(managed, QRect(600, 300, 400, 250)));
    const std::uint32_t id = std::uint32_t(managed.winId());
    CaptureWindow listed;
    // Listed once the window manager has put its frame around it.
    ASSERT_TRUE(test::waitUntil([&] {
        for (const CaptureWindow& w : provider->shareableContent().windows) {
            // Overwritten on each poll, so the frame from before the decoration gives way to the
            // later one. A height above the client's 250 marks the decorated state.
            if (w.windowID == id) listed = w;
        }
        return listed.windowID == id && listed.frame.height() > 250;
    })) << "the managed window is not listed in its frame";
    // The frame holds the decorations around the 400x250 client.
    EXPECT_GE(listed.frame.width(), 400);
    EXPECT_GT(listed.frame.height(), 250);

    const QRect frame(int(listed.frame.minX()), int(listed.frame.minY()), int(listed.frame.width()),
                      int(listed.frame.height()));
    // The window manager draws the frame (and redraws it as the window takes the focus) in its own
    // time: a capture equals the frame on the screen once it has.
    QImage image;
    // Both the capture and the reference are read anew on each try, since either may catch the
    // frame half drawn. The last capture stays in image for the checks below.
    EXPECT_TRUE(test::waitUntil([&] {
        image = test::awaitTask(service.captureWindow(id, false, std::nullopt));
        return test::differingPixels(image, xwdRect(frame)) == 0;
    }));
    EXPECT_EQ(image.size(), frame.size());
    // The image carries the way it was taken as a text entry. Without a compositing manager, that
    // is the frame as visible on the screen.
    EXPECT_EQ(image.text(X11ScreenCaptureProvider::captureMethodKey), "visibleFrame");
    EXPECT_FALSE(provider->capturesWindowContent()) << "no compositing manager runs";
}

TEST_F(ScreenCaptureX11, CoveredWindowCapturedWholeUnderACompositingManager)
{
    // If an assertion leaves the test early, the QProcess destructor kills the compositing
    // manager, so it does not run on into later tests.
    QProcess compositor;
    compositor.start("xcompmgr", {});
    if (!compositor.waitForStarted()) {
        GTEST_SKIP() << "xcompmgr is not installed";
    }
    // A started process is not yet a compositing manager in charge; the provider has to notice it
    // before the capture can take window contents.
    ASSERT_TRUE(test::waitUntil([&] { return provider->capturesWindowContent(); })) << "the compositing manager";
    test::PatternWindow managed(QColor(30, 90, 220), false);
    managed.setWindowTitle(QStringLiteral("Covered capture target"));
    ASSERT_TRUE(test::showAt(managed, QRect(900, 400, 300, 200)));
    const std::uint32_t id = std::uint32_t(managed.winId());
    Rect frame;
    ASSERT_TRUE(test::waitUntil([&] {
        for (const CaptureWindow& w : provider->shareableContent().windows) {
            if (w.windowID == id) frame = w.frame;
        }
        return frame.height() > 200;
    })) << "the managed window in its frame";
    // Hides a 150x100 part of the target, starting 10 pixels inside its frame. Its colour appears
    // nowhere in the target's fill, so a single such pixel in the result betrays a grab from the
    // screen.
    test::PatternWindow cover(QColor(0, 255, 255));
    ASSERT_TRUE(test::showAt(cover, QRect(int(frame.minX()) + 10, int(frame.minY()) + 10, 150, 100)));

    const QImage image = service.captureWindowSync(id, false, std::nullopt);
    // Asked again after the capture, to show that the compositing manager was still in charge
    // while it ran.
    EXPECT_TRUE(provider->capturesWindowContent());
    compositor.terminate();
    compositor.waitForFinished();
    EXPECT_EQ(image.text(X11ScreenCaptureProvider::captureMethodKey), "composite");
    EXPECT_EQ(image.size(), QSize(int(frame.width()), int(frame.height())));
    qsizetype base = 0, covered = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The comparison adds 1 for a match and 0 otherwise.
            base += c == QColor(30, 90, 220);
            covered += c == QColor(0, 255, 255);
        }
    }
    EXPECT_EQ(covered, 0);
    EXPECT_GE(base, 150 * 100 - 1000);  // the whole top-left quadrant, also where it was covered
    // The frame belongs to the window manager and goes in its own time; left on the screen, it
    // could show up in a later test's root read.
    EXPECT_TRUE(test::hideFramed(managed)) << "the managed window's frame gone";
}

TEST_F(ScreenCaptureX11, OwnWindowsLeftOutOfTheCapture)
{
    // Reaches from (80, 100) to (420, 340), so it holds the pattern window and the overlay placed
    // on top of it.
    const QRect area(80, 100, 340, 240);
    const QImage before = xwdRect(area);
    ASSERT_FALSE(before.isNull());

    test::PatternWindow overlay(QColor(255, 0, 255));
    ASSERT_TRUE(test::showAt(overlay, QRect(150, 150, 200, 120)));
    const std::uint32_t overlayID = std::uint32_t(overlay.winId());
    // Without a visible overlay, the comparisons below would pass even if nothing were left out.
    ASSERT_NE(test::differingPixels(xwdRect(area), before), 0) << "the overlay should be on screen";

    const Rect rect(area.x(), area.y(), area.width(), area.height());
    // The ids in braces are the windows to leave out; the result has to show what lies beneath
    // them.
    const QImage region = test::awaitTask(service.captureRegion(rect, {overlayID}, false, std::nullopt));
    EXPECT_EQ(test::differingPixels(region, before), 0);

    FrozenScreenCaptureService frozen(service, [] { return false; });
    const FrozenScreenCapture capture = test::awaitTask(frozen.freezeDesktop({overlayID}));
    ASSERT_EQ(capture.snapshots.size(), 1);
    // The snapshot covers the whole display, which starts at (0, 0) with scale 1, so root
    // coordinates can cut out the area directly.
    EXPECT_EQ(test::differingPixels(capture.snapshots[0].image.copy(area), before), 0);

    // The overlay is back once the capture is over.
    EXPECT_TRUE(test::waitUntil([&] { return test::differingPixels(xwdRect(area), before) != 0; }));
}

TEST_F(ScreenCaptureX11, OwnManagedWindowLeftOutAndBackInPlace)
{
    test::PatternWindow dialog(QColor(255, 0, 255), false);
    dialog.setWindowTitle(QStringLiteral("Own dialog"));
    ASSERT_TRUE(test::showAt(dialog, QRect(700, 500, 200, 120)));  // clear of the fixture's window
    const std::uint32_t id = std::uint32_t(dialog.winId());
    Rect frame;
    ASSERT_TRUE(test::waitUntil([&] {
        for (const CaptureWindow& w : provider->shareableContent().windows) {
            if (w.windowID == id) frame = w.frame;
        }
        return frame.height() > 120;
    })) << "the dialog in its frame";
    // The 20 pixel border takes in the surroundings of the frame, so traces left beside it are
    // noticed too.
    const QRect area = QRect(int(frame.minX()), int(frame.minY()), int(frame.width()), int(frame.height()))
                           .adjusted(-20, -20, 20, 20);
    // The window manager's frame, painted and repainted for the focus in its own time: the
    // screen the test compares against is the one that no longer changes between two reads.
    QImage shown = xwdRect(area);
    // Each try compares a new read with the previous one and then keeps the new one, so shown ends
    // as the later of two equal reads.
    ASSERT_TRUE(test::waitUntil([&] {
        const QImage again = xwdRect(area);
        const bool settled = test::differingPixels(again, shown) == 0;
        shown = again;
        return settled;
    }));
    // Looked up while the dialog is still inside its frame, since hiding it may end that relation.
    const xcb_window_t frameWindow = test::topLevelAncestor(id);
    dialog.hide();
    // Gone once its frame is unmapped: the server itself fills in the root window's background.
    ASSERT_TRUE(test::waitUntil([&] { return !test::isViewable(frameWindow); })) << "the dialog hidden";
    // The reference for the capture: the same area with the dialog really gone.
    const QImage before = xwdRect(area);
    ASSERT_NE(test::differingPixels(shown, before), 0);
    dialog.show();
    // The capture must start from the settled look, frame included, or the comparison after it
    // would blame the capture for a repaint still under way.
    ASSERT_TRUE(test::waitUntil([&] { return test::differingPixels(xwdRect(area), shown) == 0; }))
        << "the dialog back as it was";
    // Taken after hiding and showing, so a move caused by that is not put down to the capture.
    const QRect placed = dialog.geometry();

    const QImage region = service.captureRegionSync(Rect(area.x(), area.y(), area.width(), area.height()), {id},
                                                    false, std::nullopt);
    EXPECT_EQ(test::differingPixels(region, before), 0);

    // Frame, content and focus as before.
    EXPECT_TRUE(test::waitUntil([&] { return test::differingPixels(xwdRect(area), shown) == 0; }));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.geometry(), placed);
    EXPECT_TRUE(test::hideFramed(dialog)) << "the dialog's frame gone";
}

TEST_F(ScreenCaptureX11, FailuresEndInTypedErrors)
{
    try {
        service.captureWindowSync(123, false, std::nullopt);
        // FAIL returns from the test function instead of throwing, so the handler below cannot
        // swallow it.
        FAIL();
    } catch (const ScreenCaptureKitCaptureError& e) {
        EXPECT_EQ(e.description(), "ScreenCaptureKit could not find window 123.");
    }
    try {
        service.captureRegionSync(Rect(5000, 5000, 10, 10), {}, false, std::nullopt);
        FAIL();
    } catch (const ScreenCaptureKitCaptureError& e) {
        EXPECT_EQ(e.code(), Code::displayNotFound);
    }
    // A fraction of a pixel still yields an image: 0.2 by 0.2 becomes 1x1, not an empty one.
    EXPECT_EQ(service.captureRegionSync(Rect(500, 500, 0.2, 0.2), {}, false, std::nullopt).size(), QSize(1, 1));

    // A display that went away between listing and capture.
    try {
        // Goes straight to the provider with a made-up display record, so the error is the
        // platform layer's own type.
        provider->captureDisplay(CaptureDisplay{424242, Rect(0, 0, 10, 10), 1}, Rect(0, 0, 10, 10), QSize(10, 10), {},
                                 false);
        FAIL();
    } catch (const ScreenCapturePlatformError& e) {
        EXPECT_EQ(e.localizedDescription(), "The display is no longer connected.");
    }

    // A window closed after it was listed: the X server's error ends in a failure, not an image.
    auto* doomed = new test::PatternWindow(QColor(1, 2, 3));
    ASSERT_TRUE(test::showAt(*doomed, QRect(50, 600, 100, 100)));
    CaptureWindow stale;
    for (const CaptureWindow& w : provider->shareableContent().windows) {
        if (w.windowID == std::uint32_t(doomed->winId())) stale = w;
    }
    // No X window has the id 0, so this catches a window that was never found in the list.
    ASSERT_NE(stale.windowID, 0u);
    delete doomed;
    // The server must have destroyed the window first, or the capture could still succeed.
    ASSERT_TRUE(test::waitUntil([&] { return !test::windowExists(stale.windowID); }));
    try {
        // Called on the provider with the old record; the service reports an id it cannot find
        // with its own error, as for window 123 above.
        provider->captureWindow(stale, std::nullopt);
        FAIL();
    } catch (const ScreenCapturePlatformError& e) {
        EXPECT_EQ(e.localizedDescription(), "The window was closed during the capture.");
    }

    // Rectangles no image can be made of fail as the layer's error.
    for (const Rect& unusable : {Rect::null(), Rect(0, 0, 1e12, 10), Rect(std::nan(""), 0, 10, 10)}) {
        try {
            service.captureImageInRectSync(unusable);
            FAIL();
        } catch (const ScreenCaptureKitCaptureError& e) {
            EXPECT_EQ(e.code(), Code::captureFailed);
        }
    }

    // Partly off the screen: the missing part is black, the size is as asked.
    const QImage edge = service.captureImageInRectSync(Rect(1900, 1070, 40, 20));
    EXPECT_EQ(edge.size(), QSize(40, 20));
    EXPECT_EQ(edge.pixelColor(39, 19), QColor(Qt::black));
}

TEST_F(ScreenCaptureX11, PointerDrawnOnlyWhenAsked)
{
    QCursor::setPos(250, 170);
    // The move takes effect at the X server, so the captures wait until the new position is
    // reported.
    ASSERT_TRUE(test::waitUntil([] { return QCursor::pos() == QPoint(250, 170); }));
    const Rect rect(230, 150, 60, 60);
    // A scale of 1.0 keeps one image pixel per screen pixel, as the comparison with the root read
    // requires.
    const QImage without = service.captureConfiguredScreenshotSync(rect, false, std::nullopt, 1.0);
    const QImage with = service.captureConfiguredScreenshotSync(rect, true, std::nullopt, 1.0);
    // A read of the root window leaves out the pointer, so it can serve as the reference here.
    EXPECT_EQ(test::differingPixels(without, xwdRect(QRect(230, 150, 60, 60))), 0);
    // Asks only for some difference, because the pointer's shape and size depend on the cursor
    // theme.
    EXPECT_GT(test::differingPixels(with, without), 0);
}

} // namespace
} // namespace tavrinox
