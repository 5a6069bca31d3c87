// Proves the X11 test session: a real window is mapped and its pixels are read back from the
// root window through the X server.
#include <QGuiApplication>
#include <QPainter>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include "platform/linux/XcbReply.h"
#include "tests/x11/X11ServerPixels.h"

namespace {

class SolidWindow : public QWidget {
public:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(10, 200, 30)); }
};

} // namespace

TEST(X11Session, MappedWindowPixelsReadBack)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_NE(x11, nullptr);
    xcb_connection_t* c = x11->connection();

    SolidWindow w;
    w.setWindowFlags(Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    w.setGeometry(100, 120, 200, 150);
    w.show();
    ASSERT_TRUE(tavrinox::test::waitUntilPainted(w));

    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_get_image_cookie_t cookie = xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, 150, 170, 1, 1, ~0u);
    const tavrinox::XcbReply<xcb_get_image_reply_t> reply(xcb_get_image_reply(c, cookie, nullptr));
    ASSERT_NE(reply, nullptr);
    const uint8_t* px = xcb_get_image_data(reply.get());  // BGRX on a depth-24 screen
    EXPECT_EQ(px[2], 10);
    EXPECT_EQ(px[1], 200);
    EXPECT_EQ(px[0], 30);
}
