#pragma once

// The X server's window tree and root pixels as the capture layer reads them.

#include "platform/linux/XcbReply.h"

#include <QList>

#include <xcb/xcb.h>

namespace tavrinox {

// The direct child of the root that holds the window (its window-manager frame, or itself); 0
// when the window is gone.
inline xcb_window_t topLevelOf(xcb_connection_t* c, xcb_window_t root, xcb_window_t w)
{
    for (int guard = 0; guard < 64; ++guard) {
        xcb_generic_error_t* rawError = nullptr;
        const XcbReply<xcb_query_tree_reply_t> t(xcb_query_tree_reply(c, xcb_query_tree(c, w), &rawError));
        const XcbError error(rawError);
        if (!t) {
            return 0;
        }
        if (t->parent == root || t->parent == XCB_WINDOW_NONE) {
            return w;
        }
        w = t->parent;
    }
    return 0;
}

// The window's children, bottom to top; none when it is gone.
inline QList<xcb_window_t> childrenOf(xcb_connection_t* c, xcb_window_t w)
{
    xcb_generic_error_t* rawError = nullptr;
    const XcbReply<xcb_query_tree_reply_t> t(xcb_query_tree_reply(c, xcb_query_tree(c, w), &rawError));
    const XcbError error(rawError);
    QList<xcb_window_t> result;
    if (t) {
        const xcb_window_t* ids = xcb_query_tree_children(t.get());
        for (int i = 0; i < xcb_query_tree_children_length(t.get()); ++i) {
            result.append(ids[i]);
        }
    }
    return result;
}

// Whether the root's pixels are the one format the layer reads: 32 bits in the server's
// little-endian order, blue in the lowest byte, red in the third.
inline bool hasBgrx32Pixels(const xcb_setup_t* setup, const xcb_screen_t* screen)
{
    bool bpp32 = false;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f)) {
        if (f.data->depth == screen->root_depth) {
            bpp32 = f.data->bits_per_pixel == 32;
        }
    }
    if (!bpp32 || setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) {
        return false;
    }
    for (auto d = xcb_screen_allowed_depths_iterator(screen); d.rem; xcb_depth_next(&d)) {
        for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v)) {
            if (v.data->visual_id == screen->root_visual) {
                return v.data->red_mask == 0xFF0000 && v.data->green_mask == 0xFF00 && v.data->blue_mask == 0xFF;
            }
        }
    }
    return false;
}

} // namespace tavrinox
