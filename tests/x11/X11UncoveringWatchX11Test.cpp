// The place a window of this process leaves when it is hidden for a capture: the capture layer
// says it shows what lies below only once the windows under it have painted it.
#include "platform/linux/X11ScreenCaptureProvider.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <optional>

#include "tests/support/Eventually.h"
#include "tests/x11/OtherClientWindow.h"
#include "tests/x11/TavrinoxProgramSupport.h"
#include "tests/x11/X11ServerPixels.h"

namespace tavrinox::test {
namespace {

using namespace std::chrono_literals;

constexpr QRgb kWhite = 0xFFFFFF;

// A window of this process in front of everything, painted in one colour.
class PlainWindow : public QWidget {
public:
    PlainWindow(const QRect& frame, QRgb color)
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint), color_(color)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setGeometry(frame);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(color_)); }

private:
    QRgb color_;
};

// The server has unmapped `window`, looked for without running this thread's event loop (which
// would answer the window manager's pings of this process's windows and repaint them).
bool waitUntilUnmappedWithoutEvents(const QWidget& window)
{
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
        xcb_flush(x11->connection());
    }
    const QDeadlineTimer deadline(5s);
    while (!deadline.hasExpired()) {
        if (!isViewable(xcb_window_t(window.winId()))) {
            return true;
        }
    }
    return false;
}

// A window under ours that has no background and is not repainted keeps our pixels: even in the
// same colour as ours, the place is not uncovered until it paints, and a window in front of a
// part of ours, which never changes, does not hold the watch up.
TEST(X11UncoveringWatch, ThePlaceIsUncoveredOnlyOnceTheWindowUnderItHasPaintedIt)
{
    X11ScreenCaptureProvider provider;
    // Nobody repaints it: the server leaves on it whatever was shown there.
    OtherClientWindow under(QRect(100, 100, 400, 300), std::nullopt);
    under.fill(kWhite);
    PlainWindow ours(QRect(150, 150, 200, 150), kWhite);
    ours.show();
    ASSERT_TRUE(waitUntilPainted(ours));
    PlainWindow inFront(QRect(300, 120, 100, 80), 0x304050);
    inFront.show();
    ASSERT_TRUE(waitUntilPainted(inFront));

    const std::unique_ptr<UncoveringWatch> watch = provider.watchUncovering({std::uint32_t(ours.winId())});
    ASSERT_TRUE(watch);
    ours.hide();
    ASSERT_TRUE(waitUntil([&] { return !isViewable(xcb_window_t(ours.winId())); }, 5s, "our window unmapped"));
    for (int look = 0; look < 4; ++look) {
        EXPECT_FALSE(watch->isUncovered()) << "look " << look;
    }

    under.fill(kWhite);
    EXPECT_TRUE(waitUntil([&] { return watch->isUncovered(); }, 5s, "the place uncovered"));
}

// A window under ours that the server fills with its background at once, and that repaints when
// its event loop runs: the place is not uncovered until it has answered the ping sent after the
// server asked it to repaint, by which time it has painted.
TEST(X11UncoveringWatch, AWindowThatAnswersPingsIsWaitedForPastItsBackground)
{
    X11ScreenCaptureProvider provider;
    PlainWindow under(QRect(100, 100, 400, 300), 0xC0A060);
    under.show();
    ASSERT_TRUE(waitUntilPainted(under));
    {
        X11Windows x11;
        const std::uint32_t background = 0x2040A0;
        xcb_change_window_attributes(x11.connection(), xcb_window_t(under.winId()), XCB_CW_BACK_PIXEL, &background);
        free(xcb_get_input_focus_reply(x11.connection(), xcb_get_input_focus(x11.connection()), nullptr));
    }
    PlainWindow ours(QRect(150, 150, 200, 150), 0x808080);
    ours.show();
    ASSERT_TRUE(waitUntilPainted(ours));

    const std::unique_ptr<UncoveringWatch> watch = provider.watchUncovering({std::uint32_t(ours.winId())});
    ASSERT_TRUE(watch);
    ours.hide();
    ASSERT_TRUE(waitUntilUnmappedWithoutEvents(ours));
    for (int look = 0; look < 4; ++look) {
        EXPECT_FALSE(watch->isUncovered()) << "look " << look;
    }
    EXPECT_TRUE(waitUntil([&] { return watch->isUncovered(); }, 5s, "the place uncovered"));
    const QImage place = readServerPixels(QRect(150, 150, 200, 150));
    ASSERT_FALSE(place.isNull());
    EXPECT_EQ(place.pixel(100, 75) & 0xFFFFFFu, 0xC0A060u);
}

} // namespace
} // namespace tavrinox::test
