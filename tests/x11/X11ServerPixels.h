#pragma once

// Pixels as the X server holds them, read with one GetImage on a connection of the test's own:
// cheap enough to poll while waiting for a window to paint, even on a busy machine (a full
// 3840x2160 root through `import` or `xwd` takes seconds there).

#include <QColor>
#include <QImage>
#include <QRect>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/support/Eventually.h"

namespace tavrinox::test {

// `rect` of `drawable` (the root window when 0) as an opaque image; null when the server refuses
// (a window not viewable, a rectangle outside the drawable).
inline QImage readServerPixels(const QRect& rect, xcb_window_t drawable = 0)
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    QImage image;
    if (!xcb_connection_has_error(connection) && !rect.isEmpty()) {
        const xcb_setup_t* setup = xcb_get_setup(connection);
        const xcb_screen_t* screen = xcb_setup_roots_iterator(setup).data;
        int bitsPerPixel = 0;
        for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it)) {
            if (it.data->depth == screen->root_depth) {
                bitsPerPixel = it.data->bits_per_pixel;
            }
        }
        xcb_get_image_reply_t* reply = xcb_get_image_reply(
            connection,
            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, drawable ? drawable : screen->root,
                          std::int16_t(rect.x()), std::int16_t(rect.y()), std::uint16_t(rect.width()),
                          std::uint16_t(rect.height()), ~0u),
            nullptr);
        // Depth 24 in 32-bit little-endian pixels: what Xvfb serves.
        if (reply && bitsPerPixel == 32 && setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST &&
            xcb_get_image_data_length(reply) >= 4 * rect.width() * rect.height()) {
            const auto* data = reinterpret_cast<const quint32*>(xcb_get_image_data(reply));
            image = QImage(rect.size(), QImage::Format_RGB32);
            for (int y = 0; y < rect.height(); ++y) {
                auto* out = reinterpret_cast<quint32*>(image.scanLine(y));
                const quint32* in = data + qsizetype(y) * rect.width();
                for (int x = 0; x < rect.width(); ++x) {
                    out[x] = 0xFF000000u | in[x];
                }
            }
        }
        std::free(reply);
    }
    xcb_disconnect(connection);
    return image;
}

// The whole root window.
inline QImage readServerRoot()
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    QRect root;
    if (!xcb_connection_has_error(connection)) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        root = QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels);
    }
    xcb_disconnect(connection);
    return readServerPixels(root);
}

// Whether the server still has the window.
inline bool windowExists(xcb_window_t window)
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), nullptr);
    const bool exists = reply != nullptr;
    std::free(reply);
    xcb_disconnect(connection);
    return exists;
}

// Whether the window and all its ancestors are mapped.
inline bool isViewable(xcb_window_t window)
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), nullptr);
    const bool viewable = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(reply);
    xcb_disconnect(connection);
    return viewable;
}

// The child of the root window that holds `window`: the window manager's frame of a managed one.
inline xcb_window_t topLevelAncestor(xcb_window_t window)
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    xcb_window_t current = window;
    for (;;) {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, current), nullptr);
        if (!tree) {
            break;
        }
        const bool top = tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE;
        const xcb_window_t parent = tree->parent;
        std::free(tree);
        if (top) {
            break;
        }
        current = parent;
    }
    xcb_disconnect(connection);
    return current;
}

// True once every pixel of the widget's window on the server is what the widget paints: the
// window is mapped, placed, on top where it shows and painted. `QTest::qWaitForWindowExposed`
// only says the server asked for a paint.
inline ::testing::AssertionResult waitUntilPainted(QWidget& widget,
                                                  std::chrono::milliseconds timeout = std::chrono::seconds(10))
{
    // Why the last look did not match, for the failure message.
    std::string reason;
    ::testing::AssertionResult painted = waitUntil(
        [&] {
            if (!widget.isVisible() || !widget.windowHandle() || !widget.windowHandle()->isExposed()) {
                reason = "not exposed";
                return false;
            }
            const QImage own = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
            const QImage shown = readServerPixels(QRect(QPoint(0, 0), own.size()), xcb_window_t(widget.winId()));
            if (shown.isNull() || shown.size() != own.size()) {
                reason = "the server gave no image of " + std::to_string(own.width()) + "x" +
                         std::to_string(own.height());
                return false;
            }
            int differing = 0;
            QPoint first;
            for (int y = 0; y < own.height(); ++y) {
                const auto* a = reinterpret_cast<const quint32*>(own.constScanLine(y));
                const auto* b = reinterpret_cast<const quint32*>(shown.constScanLine(y));
                for (int x = 0; x < own.width(); ++x) {
                    if ((a[x] & 0xFFFFFFu) != (b[x] & 0xFFFFFFu) && differing++ == 0) {
                        first = QPoint(x, y);
                    }
                }
            }
            if (differing > 0) {
                const QRect at = widget.geometry();
                reason = std::to_string(differing) + " of " + std::to_string(own.width() * own.height()) +
                         " device pixels differ, the first at " + std::to_string(first.x()) + "," +
                         std::to_string(first.y()) + " (own " +
                         QColor(own.pixel(first)).name().toStdString() + ", shown " +
                         QColor(shown.pixel(first)).name().toStdString() + "); window at " +
                         std::to_string(at.x()) + "," + std::to_string(at.y()) + " " + std::to_string(at.width()) +
                         "x" + std::to_string(at.height()) + " scale " + std::to_string(widget.devicePixelRatioF());
                return false;
            }
            return true;
        },
        timeout, "the window's own pixels on the server");
    if (!painted) {
        painted << "; " << reason;
    }
    return painted;
}

} // namespace tavrinox::test
