/*
 * Keeps a top-level window out of the taskbar and pager, or puts it back, through its
 * _NET_WM_STATE. Once a window is mapped its state is the window manager's to change, so the
 * change is requested with a client message to the root; before that the property itself is
 * rewritten. Both paths use the toolkit's own connection and end with a flush, since xcb otherwise
 * keeps requests in its buffer.
 */
#include "platform/linux/X11TaskbarPresence.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <array>
#include <cstdlib>
#include <vector>

namespace tavrinox {

namespace {

constexpr quint32 kNetWmStateRemove = 0;
constexpr quint32 kNetWmStateAdd = 1;

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name)
{
    const auto cookie = xcb_intern_atom(connection, 0, quint16(strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    // The error is not collected, so a failed request shows only as a null reply and becomes
    // XCB_ATOM_NONE.
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return atom;
}

bool isMapped(xcb_connection_t* connection, xcb_window_t window)
{
    xcb_get_window_attributes_reply_t* reply =
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr);
    // A window mapped under an unmapped parent counts as mapped too; a missing reply counts as
    // unmapped.
    const bool mapped = reply && reply->map_state != XCB_MAP_STATE_UNMAPPED;
    free(reply);
    return mapped;
}

// The window's own _NET_WM_STATE with the two atoms added or removed (read by the window
// manager when the window maps).
void rewriteStateProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t netWmState,
                          const std::array<xcb_atom_t, 2>& atoms, bool skips)
{
    std::vector<xcb_atom_t> states;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, netWmState, XCB_ATOM_ATOM, 0, 1024), nullptr);
    if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
        const auto* data = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        // The length is in bytes: 12 bytes hold three atoms.
        states.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    free(reply);
    for (const xcb_atom_t atom : atoms) {
        // Erasing first prevents duplicates and keeps unrelated states: {A, taskbar} becomes {A,
        // taskbar, pager} when skipping and {A} when not.
        std::erase(states, atom);
        if (skips) {
            states.push_back(atom);
        }
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, netWmState, XCB_ATOM_ATOM, 32,
                        quint32(states.size()), states.data());
}

} // namespace

void X11TaskbarPresence::setSkipsTaskbar(QWidget& window, bool skips)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !window.isWindow()) {
        return;
    }
    xcb_connection_t* connection = x11->connection();
    // winId() creates the native window if there is none yet, so this also works before the first
    // show.
    const auto id = xcb_window_t(window.winId());
    const xcb_atom_t netWmState = internAtom(connection, "_NET_WM_STATE");
    const std::array<xcb_atom_t, 2> atoms{internAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                                          internAtom(connection, "_NET_WM_STATE_SKIP_PAGER")};
    if (netWmState == XCB_ATOM_NONE || atoms[0] == XCB_ATOM_NONE) {
        return;
    }
    if (!isMapped(connection, id)) {
        rewriteStateProperty(connection, id, netWmState, atoms, skips);
        xcb_flush(connection);
        return;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    // The event is sent to the root, so this field is what names the window to change.
    event.window = id;
    event.type = netWmState;
    event.data.data32[0] = skips ? kNetWmStateAdd : kNetWmStateRemove;
    event.data.data32[1] = atoms[0];
    event.data.data32[2] = atoms[1];
    event.data.data32[3] = 1;  // a normal application
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(connection);
}

} // namespace tavrinox
