/*
 * Paints an overlay window from pixmaps that stay on the X server, so the screen's pixels need not
 * be sent by the client. make builds the drawing resources, the optional veiled copy and the
 * window's background, or gives up and lets the destructor undo what exists so far. The show
 * methods then repaint parts of the window from that background, from the frozen pixmap, or from
 * the frozen pixmap with a client-drawn layer on top. Their requests may wait in xcb's queue until
 * flush() sends them.
 */
#include "platform/linux/X11OverlayBackdrop.h"

#include "platform/linux/XcbReply.h"

#include <algorithm>

namespace tavrinox {

namespace {

// The picture format of a visual, and the usual 32-bit ARGB one (alpha in the top byte).
struct PictureFormats {
    xcb_render_pictformat_t ofVisual = 0;
    xcb_render_pictformat_t argb32 = 0;
};

// Reads both formats from one reply. A format that is not found stays 0, which make treats as a
// reason to give up.
PictureFormats pictureFormats(xcb_connection_t* c, xcb_visualid_t visual)
{
    PictureFormats found;
    XcbReply<xcb_render_query_pict_formats_reply_t> reply(
        xcb_render_query_pict_formats_reply(c, xcb_render_query_pict_formats(c), nullptr));
    if (!reply) {
        return found;
    }
    for (auto f = xcb_render_query_pict_formats_formats_iterator(reply.get()); f.rem; xcb_render_pictforminfo_next(&f)) {
        const xcb_render_directformat_t& d = f.data->direct;
        // Depth 32 alone would also let in other channel orders. The masks apply after the shifts,
        // so this accepts only pixels of the form 0xAARRGGBB, as in QImage's ARGB32 formats.
        if (f.data->type == XCB_RENDER_PICT_TYPE_DIRECT && f.data->depth == 32 && d.alpha_shift == 24
            && d.alpha_mask == 0xff && d.red_shift == 16 && d.red_mask == 0xff && d.green_shift == 8
            && d.green_mask == 0xff && d.blue_shift == 0 && d.blue_mask == 0xff) {
            found.argb32 = f.data->id;
        }
    }
    // Visuals are nested in depths, and depths in screens, so finding one takes all three loops.
    for (auto s = xcb_render_query_pict_formats_screens_iterator(reply.get()); s.rem; xcb_render_pictscreen_next(&s)) {
        for (auto d = xcb_render_pictscreen_depths_iterator(s.data); d.rem; xcb_render_pictdepth_next(&d)) {
            for (auto v = xcb_render_pictdepth_visuals_iterator(d.data); v.rem; xcb_render_pictvisual_next(&v)) {
                if (v.data->visual == visual) {
                    found.ofVisual = v.data->format;
                }
            }
        }
    }
    return found;
}

// Blocks until the server has dealt with the request, so each use costs a round trip. The cookie
// must come from a _checked call; for others the error goes to the event queue instead.
bool succeeded(xcb_connection_t* c, xcb_void_cookie_t cookie) { return !XcbError(xcb_request_check(c, cookie)); }

// For requests whose failure changes nothing (the window already gone): their errors are
// dropped rather than left queued on a connection nobody reads events from.
void ignoringErrors(xcb_connection_t* c, xcb_void_cookie_t cookie) { xcb_discard_reply(c, cookie.sequence); }

xcb_rectangle_t toXRectangle(const QRect& r)
{
    return xcb_rectangle_t{std::int16_t(r.x()), std::int16_t(r.y()), std::uint16_t(r.width()),
                           std::uint16_t(r.height())};
}

} // namespace

std::unique_ptr<X11OverlayBackdrop> X11OverlayBackdrop::make(std::shared_ptr<X11PixmapPool> pixmaps,
                                                             xcb_pixmap_t frozen, xcb_window_t window,
                                                             std::optional<QColor> veil,
                                                             std::shared_ptr<const void> keepAlive)
{
    if (!pixmaps) {
        return nullptr;
    }
    xcb_connection_t* c = pixmaps->connection();
    // xcb caches this reply and owns it, so it is held by a plain pointer and must not be freed.
    const xcb_query_extension_reply_t* render = xcb_get_extension_data(c, &xcb_render_id);
    if (!render || !render->present) {
        return nullptr;
    }
    XcbReply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
    XcbReply<xcb_get_geometry_reply_t> windowGeometry(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
    XcbReply<xcb_get_geometry_reply_t> frozenGeometry(xcb_get_geometry_reply(c, xcb_get_geometry(c, frozen), nullptr));
    // Core copies and background pixmaps need equal depths on both sides. The pool's depth counts
    // too, because the veiled copy is taken from it.
    if (!attributes || !windowGeometry || !frozenGeometry || windowGeometry->depth != frozenGeometry->depth
        || frozenGeometry->depth != pixmaps->depth()) {
        return nullptr;
    }
    const QSize size(frozenGeometry->width, frozenGeometry->height);
    const PictureFormats formats = pictureFormats(c, attributes->visual);
    if (!formats.ofVisual || !formats.argb32) {
        return nullptr;
    }

    // From here on a return of nullptr runs the destructor, which frees whatever has a nonzero id.
    // Steps that fail therefore reset their id to 0, since the server never created that resource.
    std::unique_ptr<X11OverlayBackdrop> backdrop(new X11OverlayBackdrop);
    backdrop->c_ = c;
    backdrop->pixmaps_ = std::move(pixmaps);
    backdrop->keepAlive_ = std::move(keepAlive);
    backdrop->window_ = window;
    backdrop->frozen_ = frozen;
    backdrop->size_ = size;
    backdrop->argbFormat_ = formats.argb32;

    backdrop->gc_ = xcb_generate_id(c);
    if (!succeeded(c, xcb_create_gc_checked(c, backdrop->gc_, frozen, 0, nullptr))) {
        backdrop->gc_ = 0;
        return nullptr;
    }
    backdrop->frozenPicture_ = xcb_generate_id(c);
    if (!succeeded(c, xcb_render_create_picture_checked(c, backdrop->frozenPicture_, frozen, formats.ofVisual, 0,
                                                        nullptr))) {
        backdrop->frozenPicture_ = 0;
        return nullptr;
    }
    backdrop->windowPicture_ = xcb_generate_id(c);
    if (!succeeded(c, xcb_render_create_picture_checked(c, backdrop->windowPicture_, window, formats.ofVisual, 0,
                                                        nullptr))) {
        // With this at 0 the destructor also leaves the window's background alone, which has not
        // been changed yet.
        backdrop->windowPicture_ = 0;
        return nullptr;
    }

    xcb_pixmap_t background = frozen;
    if (veil) {
        // The pixmap may hold an earlier user's picture or undefined content; the copy below
        // covers it completely before the veil is blended in.
        backdrop->veiled_ = backdrop->pixmaps_->take(size);
        if (!backdrop->veiled_) {
            return nullptr;
        }
        xcb_copy_area(c, frozen, backdrop->veiled_, backdrop->gc_, 0, 0, 0, 0, std::uint16_t(size.width()),
                      std::uint16_t(size.height()));
        const xcb_render_picture_t picture = xcb_generate_id(c);
        xcb_render_create_picture(c, picture, backdrop->veiled_, formats.ofVisual, 0, nullptr);
        // Premultiplied, from the 8-bit channels the client-side painting blends with.
        const int alpha = veil->alpha();
        // Multiplying by 257 widens 8 bits to 16, so 255 becomes 65535. A channel of 200 at alpha
        // 128 gives 200 * 128 / 255 = 100, then 25700.
        const auto premultiplied = [alpha](int channel) { return std::uint16_t(channel * alpha / 255 * 257); };
        const xcb_render_color_t colour{premultiplied(veil->red()), premultiplied(veil->green()),
                                        premultiplied(veil->blue()), std::uint16_t(alpha * 257)};
        const xcb_rectangle_t all = toXRectangle(QRect(QPoint(0, 0), size));
        // OVER adds the premultiplied veil to the copy weakened by the veil's alpha: a transparent
        // veil changes nothing, an opaque one hides the screen.
        xcb_render_fill_rectangles(c, XCB_RENDER_PICT_OP_OVER, picture, colour, 1, &all);
        xcb_render_free_picture(c, picture);
        background = backdrop->veiled_;
    }
    // Setting the background does not repaint the window; the new one appears when an area is
    // cleared or exposed.
    if (!succeeded(c, xcb_change_window_attributes_checked(c, window, XCB_CW_BACK_PIXMAP, &background))) {
        return nullptr;
    }
    return backdrop;
}

X11OverlayBackdrop::~X11OverlayBackdrop()
{
    xcb_connection_t* c = c_;
    if (!c) {
        return;
    }
    if (windowPicture_) {
        // The window is reused: left without a background it shows whatever it covers until
        // its next owner paints it.
        const std::uint32_t none = XCB_BACK_PIXMAP_NONE;
        ignoringErrors(c, xcb_change_window_attributes_checked(c, window_, XCB_CW_BACK_PIXMAP, &none));
        ignoringErrors(c, xcb_render_free_picture_checked(c, windowPicture_));
    }
    // Only the picture is freed. The frozen pixmap belongs to keepAlive_, which is let go after
    // this body has run.
    if (frozenPicture_) {
        xcb_render_free_picture(c, frozenPicture_);
    }
    // Must follow the background reset above: the pool may hand the pixmap out again, and the
    // window must not still refer to it while someone else draws into it.
    if (veiled_) {
        pixmaps_->give(veiled_, size_);
    }
    if (gc_) {
        xcb_free_gc(c, gc_);
    }
    // Sends the queued requests now; otherwise they could linger until something else flushes the
    // connection.
    xcb_flush(c);
}

void X11OverlayBackdrop::showBackground(const QRect& area)
{
    const QRect r = area & QRect(QPoint(0, 0), size_);
    // More than a shortcut: a width or height of 0 tells the server to clear up to the window's
    // far edge. The 0 passed after the connection asks for no Expose events.
    if (!r.isEmpty()) {
        ignoringErrors(c_, xcb_clear_area_checked(c_, 0, window_, std::int16_t(r.x()), std::int16_t(r.y()),
                                                        std::uint16_t(r.width()), std::uint16_t(r.height())));
    }
}

void X11OverlayBackdrop::showFrozen(const QRect& area)
{
    // Source and target positions are the same below, because the frozen pixmap and the window
    // share their origin.
    const QRect r = area & QRect(QPoint(0, 0), size_);
    if (!r.isEmpty()) {
        ignoringErrors(c_, xcb_copy_area_checked(c_, frozen_, window_, gc_, std::int16_t(r.x()),
                                                       std::int16_t(r.y()), std::int16_t(r.x()), std::int16_t(r.y()),
                                                       std::uint16_t(r.width()), std::uint16_t(r.height())));
    }
}

// Uploads the layer into a temporary 32-bit pixmap, then composites the frozen picture and the
// layer onto the window. The layer is not scaled, so its pixel size must match the area's;
// otherwise nothing is drawn.
void X11OverlayBackdrop::showFrozenUnder(const QRect& area, const QImage& layer)
{
    xcb_connection_t* c = c_;
    if (area.isEmpty() || layer.size() != area.size()) {
        return;
    }
    const QImage argb = layer.format() == QImage::Format_ARGB32_Premultiplied
                            ? layer
                            : layer.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const xcb_pixmap_t pixmap = xcb_generate_id(c);
    // frozen_ only tells the server which screen the pixmap is for; its depth need not match. This
    // is checked because all later steps depend on the pixmap.
    if (!succeeded(c, xcb_create_pixmap_checked(c, 32, pixmap, frozen_, std::uint16_t(area.width()),
                                                std::uint16_t(area.height())))) {
        return;
    }
    // A GC works only with drawables of the depth it was made for, so gc_ serves here only if the
    // frozen pixmap has depth 32 too.
    const xcb_gcontext_t gc = xcb_generate_id(c);
    xcb_create_gc(c, gc, pixmap, 0, nullptr);
    // A request holds at most the server's maximum length: large layers go up in bands of rows.
    const std::size_t maximumBytes = std::size_t(xcb_get_maximum_request_length(c)) * 4 - 64;
    const std::size_t rowBytes = std::size_t(area.width()) * 4;
    const int bandRows = std::max(1, int(maximumBytes / rowBytes));
    for (int y = 0; y < area.height(); y += bandRows) {
        const int rows = std::min(bandRows, area.height() - y);
        QByteArray band(qsizetype(rowBytes) * rows, Qt::Uninitialized);
        // Rows are packed one by one because a QImage's scan lines may be longer than its pixels
        // need, while the server expects no gap.
        for (int row = 0; row < rows; ++row) {
            std::copy_n(argb.constScanLine(y + row), rowBytes, band.data() + qsizetype(rowBytes) * row);
        }
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, std::uint16_t(area.width()), std::uint16_t(rows), 0,
                      std::int16_t(y), 0, 32, std::uint32_t(band.size()),
                      reinterpret_cast<const std::uint8_t*>(band.constData()));
    }
    xcb_free_gc(c, gc);
    const xcb_render_picture_t picture = xcb_generate_id(c);
    xcb_render_create_picture(c, picture, pixmap, argbFormat_, 0, nullptr);
    const auto x = std::int16_t(area.x()), y = std::int16_t(area.y());
    const auto w = std::uint16_t(area.width()), h = std::uint16_t(area.height());
    // SRC replaces what the window showed, so layers from earlier calls do not pile up under the
    // new one.
    ignoringErrors(c, xcb_render_composite_checked(c, XCB_RENDER_PICT_OP_SRC, frozenPicture_, 0, windowPicture_, x, y,
                                                   0, 0, x, y, w, h));
    // The source starts at 0, 0 because the layer's pixmap covers just the area, not the whole
    // window.
    ignoringErrors(c, xcb_render_composite_checked(c, XCB_RENDER_PICT_OP_OVER, picture, 0, windowPicture_, 0, 0, 0, 0,
                                                   x, y, w, h));
    // Can be freed at once: the server handles a connection's requests in order, so the composites
    // come first.
    xcb_render_free_picture(c, picture);
    xcb_free_pixmap(c, pixmap);
}

void X11OverlayBackdrop::flush() { xcb_flush(c_); }

} // namespace tavrinox
