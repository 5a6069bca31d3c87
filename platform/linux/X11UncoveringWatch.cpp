/*
 * Tells when the screen area that some windows covered shows what lies beneath them. start()
 * records the uncovered part of their frames, flips one colour bit in their pixels and grabs that
 * area as the reference. The caller then polls isUncovered(), which waits for the frames to go,
 * pings the windows below, waits for their answers and grabs again. It reports success once every
 * tile differs from the reference and two accepted grabs agree. All of this runs on a connection
 * of its own, so its events do not mix with the toolkit's.
 */
#include "platform/linux/X11UncoveringWatch.h"

#include "platform/linux/XcbWindowTree.h"

#include <QGuiApplication>

#include <algorithm>
#include <cstring>

namespace tavrinox {

namespace {

template <typename T>
using Reply = XcbReply<T>;

// Compared in tiles: every tile must show something else than the windows did.
constexpr int kTile = 16;
// The plane the windows' pixels are marked in.
constexpr std::uint32_t kBlueLowestBit = 0x1;

// X gives the outer corner but a size without the border: a 100 pixel wide window with a border of
// 2 takes up 104.
QRect rectOf(const xcb_get_geometry_reply_t& g)
{
    return QRect(g.x, g.y, g.width + 2 * g.border_width, g.height + 2 * g.border_width);
}

xcb_atom_t internAtom(xcb_connection_t* c, const char* name)
{
    Reply<xcb_intern_atom_reply_t> r(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr));
    // Zero stands for a missing atom; pingWindowsBelow() then sends nothing.
    return r ? r->atom : 0;
}

void roundTrip(xcb_connection_t* c)
{
    // The focus itself is of no interest. The server handles a connection's requests in order, so
    // once this reply is here, everything sent earlier on the connection has been processed.
    const Reply<xcb_get_input_focus_reply_t> reply(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

// A window's state on the screen; one that no longer exists comes out as not viewable with an
// empty frame.
struct Shown {
    bool viewable = false;
    QRect frame;  // root pixels
};

// The viewable state and frame of each window, in one round trip.
QList<Shown> shownStates(xcb_connection_t* c, const QList<xcb_window_t>& windows)
{
    QList<xcb_get_window_attributes_cookie_t> attributes;
    QList<xcb_get_geometry_cookie_t> geometries;
    // All requests go out before the first reply is awaited, otherwise each window would cost two
    // round trips.
    for (xcb_window_t w : windows) {
        attributes.append(xcb_get_window_attributes(c, w));
        geometries.append(xcb_get_geometry(c, w));
    }
    QList<Shown> result;
    for (qsizetype i = 0; i < windows.size(); ++i) {
        Reply<xcb_get_window_attributes_reply_t> a(xcb_get_window_attributes_reply(c, attributes[i], nullptr));
        Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, geometries[i], nullptr));
        // Input-only windows have no pixels and so cover nothing, even when mapped.
        const bool viewable = a && g && a->map_state == XCB_MAP_STATE_VIEWABLE && a->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT;
        // An entry is added even when the replies fail, because callers match the result to their
        // window list by index.
        result.append(Shown{viewable, g ? rectOf(*g) : QRect()});
    }
    return result;
}

} // namespace

// Builds the watch while the windows are still shown, and returns null when there is no usable
// connection or pixel format, nothing of the windows is visible, or the reference cannot be read.
// The order matters: the place is worked out first, then marked, then grabbed, so that the
// reference contains the marks.
std::unique_ptr<X11UncoveringWatch> X11UncoveringWatch::start(const QList<std::uint32_t>& windows)
{
    std::unique_ptr<X11UncoveringWatch> watch(new X11UncoveringWatch);
    int screenNumber = 0;
    // xcb_connect() returns an object even on failure, so only the error check below tells whether
    // it worked.
    watch->owner_.reset(xcb_connect(nullptr, &screenNumber));
    xcb_connection_t* c = watch->c_ = watch->owner_.get();
    if (xcb_connection_has_error(c)) {
        return nullptr;
    }
    auto it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber && it.rem; ++i) {
        xcb_screen_next(&it);
    }
    if (!it.rem) {
        return nullptr;
    }
    const xcb_screen_t& screen = *it.data;
    if (!hasBgrx32Pixels(xcb_get_setup(c), &screen)) {
        return nullptr;
    }
    xcb_window_t root = watch->root_ = screen.root;
    watch->wmProtocols_ = internAtom(c, "WM_PROTOCOLS");
    watch->netWmPing_ = internAtom(c, "_NET_WM_PING");

    // What the toolkit has sent for our windows is on the screen before the place is read.
    if (auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr) {
        roundTrip(x11->connection());
    }

    QList<xcb_window_t> clients;
    for (std::uint32_t id : windows) {
        const xcb_window_t top = topLevelOf(c, root, id);
        // Windows sharing one top-level window add its frame only once.
        if (top && !watch->frames_.contains(top)) {
            watch->frames_.append(top);
            clients.append(id);
        }
    }
    // Each frame's place is what of it no other window covers.
    const QList<xcb_window_t> stacking = childrenOf(c, root);  // bottom to top
    const QList<Shown> stacked = shownStates(c, stacking);
    QRegion place;
    for (xcb_window_t frame : watch->frames_) {
        const qsizetype at = stacking.indexOf(frame);
        if (at < 0 || !stacked[at].viewable) {
            continue;
        }
        QRegion visible(stacked[at].frame);
        // Watched frames do not cut into each other, as they are all expected to go. With a frame
        // 100 wide at x 0 and a foreign window of the same height above it from x 50 on, the
        // columns 0 to 49 remain.
        for (qsizetype above = at + 1; above < stacking.size(); ++above) {
            if (stacked[above].viewable && !watch->frames_.contains(stacking[above])) {
                visible -= stacked[above].frame;
            }
        }
        place += visible;
    }
    Reply<xcb_get_geometry_reply_t> rootGeometry(xcb_get_geometry_reply(c, xcb_get_geometry(c, root), nullptr));
    if (!rootGeometry) {
        return nullptr;
    }
    // GetImage on a window fails for an area reaching beyond the screen, so parts hanging over the
    // edge are cut off.
    place &= rectOf(*rootGeometry);
    if (place.isEmpty()) {
        return nullptr;
    }
    watch->place_ = place;
    // Grabs are rectangular and cover these bounds; the comparisons look only at the rectangles of
    // place_ inside them.
    watch->bounds_ = place.boundingRect();

    // The windows' own pixels are marked; the window manager's decorations are left alone.
    QRegion marked;
    for (xcb_window_t client : clients) {
        // The client may sit inside a window manager's frame, so its own x and y are relative to
        // that parent and have to be translated to root pixels.
        Reply<xcb_translate_coordinates_reply_t> origin(
            xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, client, root, 0, 0), nullptr));
        Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, xcb_get_geometry(c, client), nullptr));
        if (origin && g) {
            marked += QRect(origin->dst_x, origin->dst_y, g->width, g->height);
        }
    }
    marked &= place;
    if (!marked.isEmpty()) {
        QList<xcb_rectangle_t> clip;
        for (const QRect& r : marked) {
            clip.append(xcb_rectangle_t{std::int16_t(r.x()), std::int16_t(r.y()), std::uint16_t(r.width()),
                                        std::uint16_t(r.height())});
        }
        const xcb_gcontext_t gc = xcb_generate_id(c);
        // Through every window drawn over the root, inverting one plane only.
        const std::uint32_t values[] = {XCB_GX_INVERT, kBlueLowestBit, XCB_SUBWINDOW_MODE_INCLUDE_INFERIORS};
        xcb_create_gc(c, gc, root, XCB_GC_FUNCTION | XCB_GC_PLANE_MASK | XCB_GC_SUBWINDOW_MODE, values);
        xcb_set_clip_rectangles(c, XCB_CLIP_ORDERING_UNSORTED, gc, 0, 0, std::uint32_t(clip.size()), clip.constData());
        const QRect b = marked.boundingRect();
        const xcb_rectangle_t all{std::int16_t(b.x()), std::int16_t(b.y()), std::uint16_t(b.width()),
                                  std::uint16_t(b.height())};
        // One fill through the clip inverts each marked pixel exactly once; a second inversion
        // would restore it.
        xcb_poly_fill_rectangle(c, root, gc, 1, &all);
        xcb_free_gc(c, gc);
    }
    // A window's answer to the ping goes to the root's listeners, of one of these two kinds
    // depending on its toolkit (each also names the window manager's redirection, which only the
    // window manager can hold).
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    // Sent on the same connection after the fill, so the server has drawn the marks before it
    // reads the pixels.
    watch->reference_ = watch->readPlace();
    if (watch->reference_.isEmpty()) {
        return nullptr;
    }
    return watch;
}

bool X11UncoveringWatch::framesShown() const
{
    // Hidden and destroyed frames both come back as not viewable, so either way of closing a
    // window counts.
    for (const Shown& shown : shownStates(c_, frames_)) {
        if (shown.viewable) {
            return true;
        }
    }
    return false;
}

void X11UncoveringWatch::pingWindowsBelow()
{
    // Set before the early return, so a missing atom means no pings and no waiting instead of a
    // new attempt on each poll.
    pinged_ = true;
    if (!wmProtocols_ || !netWmPing_) {
        return;
    }
    const QList<xcb_window_t> stacking = childrenOf(c_, root_);
    const QList<Shown> stacked = shownStates(c_, stacking);
    for (qsizetype i = 0; i < stacking.size(); ++i) {
        // Only windows that touch the watched place matter; waiting for others would only delay
        // the result.
        if (!stacked[i].viewable || !place_.intersects(stacked[i].frame)) {
            continue;
        }
        // The application's window sits in the window manager's frame, a few levels down.
        QList<xcb_window_t> level{stacking[i]};
        // Depth 0 is the top-level window itself, so windows up to two levels below it are
        // examined.
        for (int depth = 0; depth < 3 && !level.isEmpty(); ++depth) {
            QList<xcb_window_t> next;
            for (xcb_window_t w : level) {
                Reply<xcb_get_property_reply_t> protocols(xcb_get_property_reply(
                    c_, xcb_get_property(c_, 0, w, wmProtocols_, XCB_ATOM_ATOM, 0, 32), nullptr));
                if (protocols && protocols->format == 32) {
                    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(protocols.get()));
                    const int count = xcb_get_property_value_length(protocols.get()) / 4;
                    if (std::find(atoms, atoms + count, netWmPing_) != atoms + count) {
                        xcb_client_message_event_t ping{};
                        ping.response_type = XCB_CLIENT_MESSAGE;
                        ping.format = 32;
                        ping.window = w;
                        ping.type = wmProtocols_;
                        ping.data.data32[0] = netWmPing_;
                        ping.data.data32[1] = XCB_CURRENT_TIME;
                        // The answer carries the same data back, and readAnswers() uses this field
                        // to tell which window replied.
                        ping.data.data32[2] = w;
                        // With an empty event mask the event goes to the client that created the
                        // window.
                        xcb_send_event(c_, 0, w, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&ping));
                        // isUncovered() stays false until this window has answered; the caller's
                        // bound ends the wait for one that does not.
                        awaitingAnswer_.insert(w);
                        // The children of a window that was pinged are not searched.
                        continue;
                    }
                }
                next += childrenOf(c_, w);
            }
            level = next;
        }
    }
    xcb_flush(c_);
}

void X11UncoveringWatch::readAnswers()
{
    // Everything else selected on the root, and the errors of requests to windows that went, is
    // dropped here.
    while (const XcbEvent event{xcb_poll_for_event(c_)}) {
        // Events sent by other clients have the top bit set: a client message, 33, arrives as 161,
        // and the mask brings it back to 33.
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) {
            continue;
        }
        const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event.get());
        if (message->type == wmProtocols_ && message->format == 32 && message->data.data32[0] == netWmPing_) {
            awaitingAnswer_.remove(message->data.data32[2]);
        }
    }
}

QByteArray X11UncoveringWatch::readPlace() const
{
    Reply<xcb_get_image_reply_t> image(xcb_get_image_reply(
        c_,
        xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, std::int16_t(bounds_.x()), std::int16_t(bounds_.y()),
                      std::uint16_t(bounds_.width()), std::uint16_t(bounds_.height()), ~0u),
        nullptr));
    // Four bytes per pixel and no padding between rows, so 100 by 50 pixels make 20000 bytes. A
    // shorter reply counts as a failed grab and gives an empty array.
    const qsizetype size = qsizetype(bounds_.width()) * bounds_.height() * 4;
    if (!image || xcb_get_image_data_length(image.get()) < size) {
        return {};
    }
    return QByteArray(reinterpret_cast<const char*>(xcb_get_image_data(image.get())), size);
}

namespace {

// Pixels of one row of a tile, without the byte no visual uses.
bool rowDiffers(const std::uint32_t* a, const std::uint32_t* b, int count)
{
    for (int i = 0; i < count; ++i) {
        // The marked blue bit lies within this mask, so 0x102030 and 0x102031 count as different.
        if ((a[i] ^ b[i]) & 0x00FFFFFFu) {
            return true;
        }
    }
    return false;
}

} // namespace

// Expects a grab from readPlace(), which has the same bounds and thus the same size as the
// reference.
bool X11UncoveringWatch::differsEverywhereFromReference(const QByteArray& pixels) const
{
    const auto* now = reinterpret_cast<const std::uint32_t*>(pixels.constData());
    const auto* then = reinterpret_cast<const std::uint32_t*>(reference_.constData());
    const int stride = bounds_.width();
    for (const QRect& r : place_) {
        // Buffers start at the corner of the bounds: with bounds at (300, 200), a rectangle at
        // (310, 220) begins at column 10 of row 20.
        const QRect local = r.translated(-bounds_.topLeft());
        for (int ty = local.top(); ty <= local.bottom(); ty += kTile) {
            for (int tx = local.left(); tx <= local.right(); tx += kTile) {
                // QRect::right() is the last column inside, hence the + 1. A rectangle 40 wide
                // gives tiles of 16, 16 and 8.
                const int width = std::min(kTile, local.right() + 1 - tx);
                const int height = std::min(kTile, local.bottom() + 1 - ty);
                bool differs = false;
                for (int y = ty; y < ty + height && !differs; ++y) {
                    differs = rowDiffers(now + y * stride + tx, then + y * stride + tx, width);
                }
                // One changed pixel is enough for a tile, but a single unchanged tile means that
                // something of the windows may still be on the screen.
                if (!differs) {
                    return false;
                }
            }
        }
    }
    return true;
}

bool X11UncoveringWatch::samePlace(const QByteArray& a, const QByteArray& b) const
{
    // Also the case for the first accepted grab, when previous_ is still empty.
    if (a.size() != b.size()) {
        return false;
    }
    const auto* pa = reinterpret_cast<const std::uint32_t*>(a.constData());
    const auto* pb = reinterpret_cast<const std::uint32_t*>(b.constData());
    const int stride = bounds_.width();
    // Pixels within the bounds but outside the place may belong to other windows, so changes there
    // are ignored.
    for (const QRect& r : place_) {
        const QRect local = r.translated(-bounds_.topLeft());
        for (int y = local.top(); y <= local.bottom(); ++y) {
            if (rowDiffers(pa + y * stride + local.left(), pb + y * stride + local.left(), local.width())) {
                return false;
            }
        }
    }
    return true;
}

// Meant to be called repeatedly: each call goes as far as it can and returns false at the first
// condition not yet met. With a working connection it takes at least two accepted grabs, and so
// two calls, to return true.
bool X11UncoveringWatch::isUncovered()
{
    readAnswers();
    if (xcb_connection_has_error(c_)) {
        return true;  // nothing more can be learnt; the caller's bound would only delay it
    }
    if (framesShown()) {
        return false;
    }
    // The windows under the place got their Expose as the frames went: a ping sent now is
    // answered after it.
    if (!pinged_) {
        pingWindowsBelow();
    }
    if (!awaitingAnswer_.isEmpty()) {
        return false;
    }
    QByteArray now = readPlace();
    // A rejected grab leaves previous_ alone, so only grabs that differ everywhere are compared
    // with each other.
    if (now.isEmpty() || !differsEverywhereFromReference(now)) {
        return false;
    }
    // Two equal grabs in a row show that the windows below have stopped repainting; one alone
    // could catch them halfway.
    const bool settled = samePlace(now, previous_);
    previous_ = std::move(now);
    return settled;
}

} // namespace tavrinox
