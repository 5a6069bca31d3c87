#pragma once

// OverlayBackdrop on an X server: a pixmap the capture layer copied the screen into is copied
// into the window where it is shown, veiled there with XRender; the layers over it go up as small
// ARGB pixmaps and are composited there. No second screen-sized pixmap: after the idle release
// each fresh one costs the server a page fault per 4 KiB page with every client waiting.

#include "platform/OverlayBackdrop.h"
#include "platform/linux/X11PixmapPool.h"

#include <xcb/render.h>
#include <xcb/xcb.h>

#include <QColor>

#include <memory>
#include <optional>

namespace tavrinox {

class X11OverlayBackdrop final : public OverlayBackdrop {
public:
    // `frozen`, a pixmap of the pool's kind, must stay alive while the backdrop exists:
    // `keepAlive` holds it. None when the server refuses any step.
    static std::unique_ptr<X11OverlayBackdrop> make(std::shared_ptr<X11PixmapPool> pixmaps, xcb_pixmap_t frozen,
                                                    xcb_window_t window, std::optional<QColor> veil,
                                                    std::shared_ptr<const void> keepAlive);
    ~X11OverlayBackdrop() override;

    void showBackground(const QRect& area) override;
    void showFrozen(const QRect& area) override;
    void showFrozenUnder(const QRect& area, const QImage& layer) override;
    void flush() override;

private:
    X11OverlayBackdrop() = default;

    std::shared_ptr<X11PixmapPool> pixmaps_;
    xcb_connection_t* c_ = nullptr;  // the pool's
    std::shared_ptr<const void> keepAlive_;
    xcb_window_t window_ = 0;
    xcb_pixmap_t frozen_ = 0;
    std::optional<xcb_render_color_t> veil_;  // premultiplied
    xcb_gcontext_t gc_ = 0;
    xcb_render_picture_t frozenPicture_ = 0;
    xcb_render_picture_t windowPicture_ = 0;
    xcb_render_pictformat_t argbFormat_ = 0;
    QSize size_;
};

} // namespace tavrinox
