/*
 * Writes window-manager hints for a window given by its X id. prepareFloating() edits the window's
 * own properties, which a manager reads when the window is mapped, while requestFloating() sends
 * messages to the root, the way to change the same states on a window already mapped.
 * setAspectRatio() reads the size hints, alters them and writes them back. Each of these flushes
 * at the end, since xcb otherwise holds requests in its buffer.
 */
#include "platform/linux/X11FloatingWindowHints.h"

#include "platform/linux/XcbReply.h"

#include <QGuiApplication>

#include <xcb/xcb.h>
#include <xcb/xcb_icccm.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

namespace tavrinox {

namespace {

constexpr std::uint32_t kAllDesktops = 0xFFFFFFFF;
constexpr std::uint32_t kNetWmStateAdd = 1;
constexpr std::uint32_t kSourceApplication = 1;

// The connection belongs to the toolkit and must not be closed here. Null covers no application
// object, a platform other than X11 and a broken connection.
xcb_connection_t* toolkitConnection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    return c && !xcb_connection_has_error(c) ? c : nullptr;
}

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    // Waits for the reply, so every lookup costs a round trip; the atom is created if it does not
    // exist yet.
    XcbReply<xcb_intern_atom_reply_t> r(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr));
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

xcb_window_t rootOf(xcb_connection_t* c, xcb_window_t w)
{
    XcbReply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr));
    return g ? g->root : xcb_window_t(XCB_WINDOW_NONE);
}

struct FloatingAtoms {
    xcb_atom_t wmState, wmDesktop, above, sticky, skipTaskbar, skipPager;

    explicit FloatingAtoms(xcb_connection_t* c)
        : wmState(atom(c, "_NET_WM_STATE")), wmDesktop(atom(c, "_NET_WM_DESKTOP")),
          above(atom(c, "_NET_WM_STATE_ABOVE")), sticky(atom(c, "_NET_WM_STATE_STICKY")),
          skipTaskbar(atom(c, "_NET_WM_STATE_SKIP_TASKBAR")), skipPager(atom(c, "_NET_WM_STATE_SKIP_PAGER"))
    {
    }
    std::array<xcb_atom_t, 4> states() const { return {above, sticky, skipTaskbar, skipPager}; }
};

// The five 32-bit values fill the message's 20 data bytes exactly; their meaning depends on the
// type.
void sendToRoot(xcb_connection_t* c, xcb_window_t w, xcb_atom_t type, std::array<std::uint32_t, 5> data)
{
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = w;
    event.type = type;
    std::memcpy(event.data.data32, data.data(), sizeof(event.data.data32));
    xcb_send_event(c, 0, rootOf(c, w),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
}

} // namespace

void X11FloatingWindowHints::prepareFloating(quintptr windowID)
{
    xcb_connection_t* c = toolkitConnection();
    if (!c || windowID == 0) {
        return;
    }
    const auto w = xcb_window_t(windowID);
    const FloatingAtoms atoms(c);
    // Keep whatever states the toolkit already listed; add ours once.
    QList<xcb_atom_t> states;
    XcbReply<xcb_get_property_reply_t> current(
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, atoms.wmState, XCB_ATOM_ATOM, 0, 64), nullptr));
    // A window without the property answers with format 0, leaving the list to start empty.
    if (current && current->format == 32) {
        const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(current.get()));
        const int count = xcb_get_property_value_length(current.get()) / 4;
        for (int i = 0; i < count; ++i) {
            states.append(values[i]);
        }
    }
    for (xcb_atom_t a : atoms.states()) {
        // Atoms that could not be looked up are left out, and the duplicate test makes repeated
        // calls harmless to the list.
        if (a != XCB_ATOM_NONE && !states.contains(a)) {
            states.append(a);
        }
    }
    // Replacing the whole property is right because the list already includes the states that were
    // read.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, atoms.wmState, XCB_ATOM_ATOM, 32, std::uint32_t(states.size()),
                        states.constData());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, atoms.wmDesktop, XCB_ATOM_CARDINAL, 32, 1, &kAllDesktops);
    xcb_flush(c);
}

void X11FloatingWindowHints::requestFloating(quintptr windowID)
{
    xcb_connection_t* c = toolkitConnection();
    if (!c || windowID == 0) {
        return;
    }
    const auto w = xcb_window_t(windowID);
    const FloatingAtoms atoms(c);
    // One state message carries at most two states, so the four need two messages.
    sendToRoot(c, w, atoms.wmState, {kNetWmStateAdd, atoms.above, atoms.sticky, kSourceApplication, 0});
    sendToRoot(c, w, atoms.wmState, {kNetWmStateAdd, atoms.skipTaskbar, atoms.skipPager, kSourceApplication, 0});
    sendToRoot(c, w, atoms.wmDesktop, {kAllDesktops, kSourceApplication, 0, 0, 0});
    xcb_flush(c);
}

void X11FloatingWindowHints::setAspectRatio(quintptr windowID, QSize aspect, QSize base)
{
    xcb_connection_t* c = toolkitConnection();
    if (!c || windowID == 0) {
        return;
    }
    const auto w = xcb_window_t(windowID);
    xcb_size_hints_t hints{};
    if (!xcb_icccm_get_wm_normal_hints_reply(c, xcb_icccm_get_wm_normal_hints(c, w), &hints, nullptr)) {
        // No hints could be read: start from a zeroed structure, whose flags claim nothing.
        hints = xcb_size_hints_t{};
    }
    if (aspect.width() > 0 && aspect.height() > 0) {
        // Equal minimum and maximum pin the ratio. The base is subtracted before it is tested:
        // aspect 16 by 9 with base 0 by 40 admits a 1600 by 940 window, as 940 - 40 = 900.
        xcb_icccm_size_hints_set_aspect(&hints, aspect.width(), aspect.height(), aspect.width(), aspect.height());
        // The toolkit writes no base size; without one the ratio would hold for the whole window.
        xcb_icccm_size_hints_set_base_size(&hints, std::max(0, base.width()), std::max(0, base.height()));
    } else {
        // An empty aspect lifts the ratio by clearing its flag; the other hints are written back
        // as read.
        hints.flags &= ~std::uint32_t(XCB_ICCCM_SIZE_HINT_P_ASPECT);
    }
    xcb_icccm_set_wm_normal_hints(c, w, &hints);
    xcb_flush(c);
}

bool X11FloatingWindowHints::translucencyComposited() const
{
    xcb_connection_t* c = toolkitConnection();
    if (!c) {
        return true;  // not X11: the toolkit's own platform decides
    }
    // The compositing manager of our screen owns _NET_WM_CM_S<screen>.
    char* host = nullptr;
    int display = 0;
    int screen = 0;
    // A null name means $DISPLAY, and its screen number is what is wanted: ":0.1" gives 1. If
    // parsing fails, host is still null and freeing it does nothing.
    if (!xcb_parse_display(nullptr, &host, &display, &screen)) {
        screen = 0;
    }
    std::free(host);
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screen);
    const xcb_atom_t selection = atom(c, name.constData());
    XcbReply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr));
    // The lookup creates the atom even when no compositor runs, so only an owner of the selection
    // proves that there is one.
    return owner && owner->owner != XCB_WINDOW_NONE;
}

} // namespace tavrinox
