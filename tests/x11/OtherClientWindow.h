#pragma once

// A plain override-redirect window of another client, above everything, gone with the object.

#include <QRect>
#include <QRgb>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <optional>

namespace tavrinox::test {

class OtherClientWindow {
public:
    // With a background colour the server paints it; without one the server leaves on it whatever
    // was shown there, until the test fills it.
    OtherClientWindow(const QRect& frame, std::optional<QRgb> background)
        : c_(xcb_connect(nullptr, nullptr)), size_(frame.size())
    {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        window_ = xcb_generate_id(c_);
        const std::uint32_t values[] = {background ? std::uint32_t(*background & 0xFFFFFFu)
                                                   : std::uint32_t(XCB_BACK_PIXMAP_NONE),
                                        1};
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, screen->root, std::int16_t(frame.x()),
                          std::int16_t(frame.y()), std::uint16_t(frame.width()), std::uint16_t(frame.height()), 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                          (background ? XCB_CW_BACK_PIXEL : XCB_CW_BACK_PIXMAP) | XCB_CW_OVERRIDE_REDIRECT, values);
        xcb_map_window(c_, window_);
        xcb_flush(c_);
    }
    ~OtherClientWindow() { xcb_disconnect(c_); }
    OtherClientWindow(const OtherClientWindow&) = delete;
    OtherClientWindow& operator=(const OtherClientWindow&) = delete;

    // Draws the whole window in one colour and waits until the server has done it.
    void fill(QRgb color)
    {
        const xcb_gcontext_t gc = xcb_generate_id(c_);
        const std::uint32_t foreground = color & 0xFFFFFFu;
        xcb_create_gc(c_, gc, window_, XCB_GC_FOREGROUND, &foreground);
        const xcb_rectangle_t all{0, 0, std::uint16_t(size_.width()), std::uint16_t(size_.height())};
        xcb_poly_fill_rectangle(c_, window_, gc, 1, &all);
        xcb_free_gc(c_, gc);
        free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
    }

private:
    xcb_connection_t* c_;
    xcb_window_t window_ = 0;
    QSize size_;
};

} // namespace tavrinox::test
