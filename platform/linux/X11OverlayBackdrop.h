#pragma once

// OverlayBackdrop on an X server: a pixmap the capture layer copied the screen into is the
// window's background, veiled with XRender into a second pixmap; the layers over it go up as
// small ARGB pixmaps and are composited there.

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
    // `keepAlive` holds it. The veiled copy comes from the pool and goes back to it. None when
    // the server refuses any step.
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
    xcb_pixmap_t veiled_ = 0;  // none without a veil
    xcb_gcontext_t gc_ = 0;
    xcb_render_picture_t frozenPicture_ = 0;
    xcb_render_picture_t windowPicture_ = 0;
    xcb_render_pictformat_t argbFormat_ = 0;
    QSize size_;
};

} // namespace tavrinox
