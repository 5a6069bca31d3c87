// The selection overlay on one real 1920x1080 monitor: the frozen screen is shown pixel for
// pixel, a real pointer drag selects, Escape cancels once.
#include "tests/x11/OtherClientWindow.h"
#include "tests/x11/SelectionOverlayX11Support.h"

#include "app/capture/FrozenBackdrop.h"

#include <QApplication>
#include <QPainter>
#include <QGuiApplication>
#include <xcb/xcb.h>

namespace tavrinox {
namespace {

class SelectionOverlayX11 : public test::SelectionOverlayX11Fixture {
protected:
    void SetUp() override
    {
        SelectionOverlayX11Fixture::SetUp();
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
        ASSERT_TRUE(test::showAt(pattern, QRect(300, 200, 400, 300)));
    }
    test::PatternWindow pattern{QColor(200, 40, 60)};
};

TEST_F(SelectionOverlayX11, DragSelectsOverTheFrozenScreenShownPixelForPixel)
{
    const FrozenScreenCapture frozen = freeze();
    const QImage before = test::readRootPixels();
    ASSERT_FALSE(before.isNull());
    pattern.hide();  // the live screen changes; the overlay must keep showing the frozen one

    ASSERT_TRUE(test::xdotool(QStringLiteral("mousemove 50 50")));
    test::BackgroundTask<RegionSelection> pick(controller.selectRegion(strings, frozen));
    ASSERT_TRUE(panelsShown());

    // Corners on whole points at scales 1, 1.5 and 2 (pointer events carry whole points).
    ASSERT_TRUE(test::xdotool(QStringLiteral("mousemove 348 252 mousedown 1 mousemove 450 300 mousemove 552 348")));
    ScreenshotOverlayView* view = controller.windows()[0]->contentView();
    // The drag is followed in the root's device pixels at any scale.
    ASSERT_TRUE(test::waitUntil([&] { return view->dragCurrent() && view->dragCurrent()->x() == 552; }));
    // Mid-drag: inside the selection the frozen pixels exactly; outside them under the veil.
    QImage shown;
    ASSERT_TRUE(test::waitUntil([&] {
        shown = test::readRootPixels();
        return test::differingPixels(shown.copy(360, 264, 180, 72), before.copy(360, 264, 180, 72)) == 0;
    }));
    const QColor veiled = shown.pixelColor(320, 220), original = before.pixelColor(320, 220);
    EXPECT_NEAR(veiled.red(), original.red() * 0.54, 2);
    shown.save(QStringLiteral("/tmp/tavrinox-overlay-mid-drag.png"));

    ASSERT_TRUE(test::xdotool(QStringLiteral("mouseup 1")));
    ASSERT_TRUE(test::waitUntil([&] { return pick.done(); }));
    ASSERT_TRUE(pick.value()) << "no answer";
    EXPECT_TRUE(pick.value()->captureRect.equalTo(toCapture(QRect(348, 252, 204, 96))));
    EXPECT_EQ(pick.value()->excludedWindowIDs.size(), 1);
    const Rect desktop = desktopUnionFrame(provider->screens());
    const QImage cropped = frozen.croppedImage(pick.value()->appKitRect, desktop);
    EXPECT_EQ(test::differingPixels(cropped, before.copy(348, 252, 204, 96)), 0);

    controller.dismissIfIdle();
    EXPECT_TRUE(test::waitUntil([&] {
        return test::differingPixels(test::readRootPixels().copy(0, 0, 200, 200), before.copy(0, 0, 200, 200)) == 0;
    }));
}

TEST_F(SelectionOverlayX11, EscapeCancelsOnceAndLeavesNoGrab)
{
    const FrozenScreenCapture frozen = freeze();
    test::BackgroundTask<RegionSelection> pick(controller.selectRegion(strings, frozen));
    ASSERT_TRUE(panelsShown());
    ASSERT_TRUE(test::xdotool(QStringLiteral("key Escape")));
    ASSERT_TRUE(test::waitUntil([&] { return pick.done(); }));
    EXPECT_TRUE(pick.failedWith<ScreenshotOverlayError>());
    EXPECT_TRUE(controller.windows().isEmpty());
    EXPECT_FALSE(controller.escapeKeyMonitor().isStarted());

    // Another client can now take Escape and the keyboard.
    xcb_connection_t* other = xcb_connect(nullptr, nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(other)).data->root;
    xcb_generic_error_t* error =
        xcb_request_check(other, xcb_grab_key_checked(other, 0, root, 0, 9, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    EXPECT_EQ(error, nullptr);
    free(error);
    xcb_grab_keyboard_reply_t* grab = xcb_grab_keyboard_reply(
        other, xcb_grab_keyboard(other, 0, root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC), nullptr);
    ASSERT_NE(grab, nullptr);
    EXPECT_EQ(grab->status, XCB_GRAB_STATUS_SUCCESS);
    free(grab);
    xcb_disconnect(other);
}

TEST_F(SelectionOverlayX11, ClickWithoutDragCancelsAndASecondPickReusesThePanel)
{
    const FrozenScreenCapture frozen = freeze();
    test::BackgroundTask<RegionSelection> first(controller.selectRegion(strings, frozen));
    ASSERT_TRUE(panelsShown());
    const std::uint32_t panel = controller.windows()[0]->windowNumber();
    ASSERT_TRUE(test::xdotool(QStringLiteral("mousemove 600 600 click 1")));
    ASSERT_TRUE(test::waitUntil([&] { return first.done(); }));
    EXPECT_TRUE(first.failedWith<ScreenshotOverlayError>());

    test::BackgroundTask<RegionSelection> second(controller.selectRegion(strings, frozen));
    ASSERT_TRUE(panelsShown());
    EXPECT_EQ(controller.windows()[0]->windowNumber(), panel);
    ASSERT_TRUE(test::xdotool(QStringLiteral("mousemove 96 96 mousedown 1 mousemove 150 130 mousemove 156 138 mouseup 1")));
    ASSERT_TRUE(test::waitUntil([&] { return second.done(); }));
    ASSERT_TRUE(second.value());
    EXPECT_TRUE(second.value()->captureRect.equalTo(toCapture(QRect(96, 96, 60, 42))));
}

// The X server shows the panel: the frozen screen, the veil, the outline and the size label come
// out as the toolkit paints them (give or take the rounding of the blend), at the session's
// scale, and the panel keeps no buffer of the screen's size here.
TEST_F(SelectionOverlayX11, ThePanelShowsWhatTheToolkitPaintsWithoutAScreenSizedBuffer)
{
    const FrozenScreenCapture frozen = freeze();
    ASSERT_EQ(frozen.snapshots.size(), 1);
    pattern.hide();
    ASSERT_TRUE(test::xdotool(QStringLiteral("mousemove 50 50")));
    test::BackgroundTask<RegionSelection> pick(controller.selectRegion(strings, frozen));
    ASSERT_TRUE(panelsShown());
    ScreenshotOverlayWindow* panel = controller.windows()[0];
    ScreenshotOverlayView* view = panel->contentView();
    EXPECT_TRUE(panel->showsBackdrop());

    const auto toolkitPainting = [&] {
        const qreal scale = view->devicePixelRatioF();
        QImage painted(frozen.snapshots[0].image.size(), QImage::Format_ARGB32_Premultiplied);
        painted.setDevicePixelRatio(scale);
        QPainter painter(&painted);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        drawFrozenBackdrop(painter, frozen.snapshots[0].image, QSizeF(view->size()), scale, view->rect());
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        view->selectionCanvas()->drawingLayers().paint(painter);
        return painted;
    };
    // Pixels further apart than the rounding of one blend in any channel.
    const auto apart = [](const QImage& a, const QImage& b) {
        const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
        qsizetype count = 0;
        for (int row = 0; row < x.height(); ++row) {
            for (int col = 0; col < x.width(); ++col) {
                const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
                count += std::abs(qRed(p) - qRed(q)) > 2 || std::abs(qGreen(p) - qGreen(q)) > 2
                         || std::abs(qBlue(p) - qBlue(q)) > 2;
            }
        }
        return count;
    };
    QImage shown;
    EXPECT_TRUE(test::waitUntil([&] {
        shown = test::readRootPixels();
        return apart(shown, toolkitPainting()) == 0;
    })) << "the instruction over the veil; " << apart(shown, toolkitPainting()) << " pixels apart";

    ASSERT_TRUE(test::xdotool(QStringLiteral("mousemove 348 252 mousedown 1 mousemove 450 300 mousemove 552 348")));
    ASSERT_TRUE(test::waitUntil([&] { return view->dragCurrent() && view->dragCurrent()->x() == 552; }));
    EXPECT_TRUE(test::waitUntil([&] {
        shown = test::readRootPixels();
        return apart(shown, toolkitPainting()) == 0;
    })) << "the selection, its outline and its size; " << apart(shown, toolkitPainting()) << " pixels apart";
    shown.save(QStringLiteral("/tmp/tavrinox-overlay-server-drag.png"));
    EXPECT_FALSE(panel->holdsPixels());

    // What another window covered is shown again.
    {
        const test::OtherClientWindow cover(QRect(250, 150, 400, 300), qRgb(0, 255, 0));
        ASSERT_TRUE(test::waitUntil([&] { return test::readRootPixels().pixel(450, 300) == qRgb(0, 255, 0); }));
    }
    EXPECT_TRUE(test::waitUntil([&] {
        shown = test::readRootPixels();
        return apart(shown, toolkitPainting()) == 0;
    })) << "what a window covered; " << apart(shown, toolkitPainting()) << " pixels apart";

    ASSERT_TRUE(test::xdotool(QStringLiteral("mouseup 1")));
    ASSERT_TRUE(test::waitUntil([&] { return pick.done(); }));
    EXPECT_FALSE(panel->holdsPixels());
}

// Once the program is idle, a finished pick keeps no pixels: the panel never had a backing store
// of the screen's size (the X server shows the frozen screen), the server's copy goes with the
// frozen screen, the grab's memory is given back, and the next pick, on the same panel, still
// shows the frozen screen pixel for pixel.
TEST_F(SelectionOverlayX11, AnIdleReleaseLeavesNoPixelsAndTheNextPickShowsTheFrozenScreen)
{
    const QImage before = test::readRootPixels();
    ASSERT_FALSE(before.isNull());
    {
        const FrozenScreenCapture frozen = freeze();
        test::BackgroundTask<RegionSelection> first(controller.selectRegion(strings, frozen));
        ASSERT_TRUE(panelsShown());
        ASSERT_TRUE(test::xdotool(QStringLiteral("key Escape")));
        ASSERT_TRUE(test::waitUntil([&] { return first.done(); }));
    }
    ASSERT_TRUE(test::waitUntil([&] { return provider->keptGrabBytes() > 0; }))
        << "the grab's buffer is kept for the next grab while captures follow each other";
    ScreenshotOverlayWindow* panel = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<ScreenshotOverlayWindow*>(widget)) {
            panel = window;
        }
    }
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(test::waitUntil([&] { return !panel->isVisible(); }));
    EXPECT_FALSE(panel->holdsPixels());
    EXPECT_FALSE(panel->showsBackdrop());
    EXPECT_EQ(provider->keptServerCopies(), 0u);

    controller.releaseIdleMemory();
    provider->releaseIdleMemory();
    EXPECT_FALSE(panel->holdsPixels());
    EXPECT_EQ(provider->keptGrabBytes(), 0u);

    // The hidden panel's last frame stays on the screen until the pattern has repainted what the
    // unmap uncovered; a freeze before that would photograph the dimmed frame.
    ASSERT_TRUE(test::waitUntilPainted(pattern)) << "the pattern is back on the screen";
    const QRect inside(320, 220, 360, 260);
    const FrozenScreenCapture frozen = freeze();
    pattern.hide();  // the live screen changes; the panel must show the frozen one
    test::BackgroundTask<RegionSelection> second(controller.selectRegion(strings, frozen));
    ASSERT_TRUE(panelsShown());
    EXPECT_EQ(controller.windows()[0], panel);
    ASSERT_TRUE(test::xdotool(QStringLiteral("mousemove 310 210 mousedown 1 mousemove 500 400 mousemove 690 490")));
    EXPECT_TRUE(test::waitUntil([&] {
        const QImage shown = test::readRootPixels();
        return test::differingPixels(shown.copy(inside), before.copy(inside)) == 0;
    })) << "the selection shows the frozen pattern";
    EXPECT_FALSE(panel->holdsPixels());
    ASSERT_TRUE(test::xdotool(QStringLiteral("mouseup 1")));
    ASSERT_TRUE(test::waitUntil([&] { return second.done(); }));
}

} // namespace
} // namespace tavrinox

namespace tavrinox {
namespace {

// Another program's window under one of ours: the pick offers the other program's window only.
class WindowPickX11 : public test::SelectionOverlayX11Fixture {
protected:
    void SetUp() override
    {
        SelectionOverlayX11Fixture::SetUp();
        other.start(QStringLiteral("xlogo"), {QStringLiteral("-geometry"), QStringLiteral("400x300+500+300"),
                                              QStringLiteral("-title"), QStringLiteral("Pick me")});
        ASSERT_TRUE(other.waitForStarted());
        ASSERT_TRUE(test::waitUntil([&] {
            for (const CaptureWindow& w : provider->shareableContent().windows) {
                if (w.title == QStringLiteral("Pick me")) {
                    return true;
                }
            }
            return false;
        }));
        ASSERT_TRUE(test::showAt(ours, QRect(450, 250, 150, 150)));  // over the logo's top-left corner
    }
    void TearDown() override
    {
        SelectionOverlayX11Fixture::TearDown();
        other.kill();
        other.waitForFinished();
    }
    QProcess other;
    test::PatternWindow ours{QColor(250, 200, 0)};
};

TEST_F(WindowPickX11, HoverAndClickPickAnotherProgramsWindowNeverOurs)
{
    const FrozenScreenCapture frozen = freeze();
    int pendingCancels = 0;
    test::BackgroundTask<WindowCandidate> pick(controller.selectWindow(strings, frozen, [&] { ++pendingCancels; }));
    ASSERT_TRUE(panelsShown());
    ScreenshotOverlayView* view = controller.windows()[0]->contentView();
    for (const WindowCandidate& c : view->candidates()) {
        EXPECT_NE(c.ownerPID, std::int32_t(QCoreApplication::applicationPid())) << c.title.toStdString();
    }

    // Over our own window (which covers the logo there): the logo behind it.
    ASSERT_TRUE(test::xdotool(QStringLiteral("mousemove 520 320")));
    ASSERT_TRUE(test::waitUntil([&] { return controller.selectedWindow().has_value(); }));
    EXPECT_EQ(controller.selectedWindow()->title, QStringLiteral("Pick me"));
    ASSERT_TRUE(test::xdotool(QStringLiteral("mousemove 700 450")));
    QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"),
                                                 QStringLiteral("/tmp/tavrinox-overlay-window-pick.png")});
    ASSERT_TRUE(test::xdotool(QStringLiteral("click 1")));
    ASSERT_TRUE(test::waitUntil([&] { return pick.done(); }));
    ASSERT_TRUE(pick.value());
    EXPECT_EQ(pick.value()->title, QStringLiteral("Pick me"));
    // The frame (with the window manager's decorations) holds the logo's 400 x 300 at 500, 300.
    const Rect frame = toCapture(QRect(500, 300, 400, 300));
    const Rect picked = flippedInDesktop(pick.value()->appKitFrame, desktopUnionFrame(provider->screens()));
    EXPECT_TRUE(picked.contains(Rect(frame.minX() + 1, frame.minY() + 1, frame.width() - 2, frame.height() - 2)))
        << picked.minX() << "," << picked.minY() << " " << picked.width() << "x" << picked.height();

    ASSERT_TRUE(test::xdotool(QStringLiteral("key Escape")));
    ASSERT_TRUE(test::waitUntil([&] { return controller.windows().isEmpty(); }));
    ASSERT_TRUE(test::waitUntil([&] { return pendingCancels == 1; }));
}

} // namespace
} // namespace tavrinox
