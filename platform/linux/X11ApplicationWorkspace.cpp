/*
 * Follows the frontmost window over a private X connection and emits applicationActivated when it
 * changes. The constructor looks up the atoms, asks for property changes on the root, records the
 * current window and then lets the socket wake readEvents(), which compares against that record so
 * one change gives one signal. Queries block for server replies, which can move events off the
 * socket unnoticed, so frontmostApplication() and a completed activate() queue an extra
 * readEvents(). A known process id decides whether an application has ended; otherwise its
 * window's existence does.
 */
#include "platform/linux/X11ApplicationWorkspace.h"
#include "platform/linux/XcbReply.h"

#include <QSocketNotifier>

#include <xcb/xcb.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace tavrinox {

namespace {

template <typename T>
using Reply = XcbReply<T>;

} // namespace

// The helpers here expect usable() to have been checked and block for each server reply. They pass
// no error pointer, so a failed request simply shows up as a null reply.
struct X11ApplicationWorkspace::Impl {
    XcbConnection owner;
    xcb_connection_t* c = nullptr;  // owner's
    xcb_window_t root = 0;
    xcb_atom_t activeWindow = 0, supportingCheck = 0, wmPid = 0, wmState = 0, clientList = 0;
    std::unique_ptr<QSocketNotifier> notifier;
    xcb_window_t lastActive = 0;

    // An xcb connection that has entered the error state stays there, so a false result is final
    // for this object.
    bool usable() const { return c && !xcb_connection_has_error(c); }

    // Creates the atom if no client has yet, so the id stays right for a window manager that
    // starts later; 0 means the request failed.
    xcb_atom_t atom(const char* name) const
    {
        Reply<xcb_intern_atom_reply_t> r(
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, quint16(std::strlen(name)), name), nullptr));
        return r ? r->atom : 0;
    }

    // Reads a single 32-bit item. A missing property comes back with format 0 and one of another
    // type with no data, so both give nullopt rather than a read past the reply.
    std::optional<std::uint32_t> cardinal(xcb_window_t w, xcb_atom_t property, xcb_atom_t type) const
    {
        Reply<xcb_get_property_reply_t> r(
            xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, type, 0, 1), nullptr));
        if (!r || r->format != 32 || xcb_get_property_value_length(r.get()) < 4) {
            return std::nullopt;
        }
        return *static_cast<const std::uint32_t*>(xcb_get_property_value(r.get()));
    }

    // Asked afresh on every call, so a window manager that starts or quits while the program runs
    // is noticed.
    bool windowManagerRuns() const
    {
        const auto check = cardinal(root, supportingCheck, XCB_ATOM_WINDOW);
        return check && *check != 0;
    }

    bool exists(xcb_window_t w) const
    {
        Reply<xcb_get_window_attributes_reply_t> a(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr));
        return bool(a);
    }

    // Without a window manager the focus may sit on a child: walk up to the top-level window.
    xcb_window_t topLevel(xcb_window_t w) const
    {
        // Each step is a separate round trip during which the tree may change, so the climb is
        // capped at 64 levels and ends with no window if one vanishes.
        for (int guard = 0; guard < 64 && w != XCB_WINDOW_NONE && w != root; ++guard) {
            Reply<xcb_query_tree_reply_t> t(xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr));
            if (!t) {
                return XCB_WINDOW_NONE;
            }
            if (t->parent == root) {
                return w;
            }
            w = t->parent;
        }
        return XCB_WINDOW_NONE;
    }

    xcb_window_t frontWindow() const
    {
        if (windowManagerRuns()) {
            return cardinal(root, activeWindow, XCB_ATOM_WINDOW).value_or(XCB_WINDOW_NONE);
        }
        Reply<xcb_get_input_focus_reply_t> f(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        // Focus can also be "none" or "pointer root" (0 and 1), which are not windows to climb
        // from.
        if (!f || f->focus == XCB_WINDOW_NONE || f->focus == XCB_INPUT_FOCUS_POINTER_ROOT) {
            return XCB_WINDOW_NONE;
        }
        return topLevel(f->focus);
    }

    // A window with neither process id nor class still gives an application, with identifier 0 and
    // an empty name; only no window or the root gives nullopt.
    std::optional<RunningApplication> application(xcb_window_t w) const
    {
        if (w == XCB_WINDOW_NONE || w == root) {
            return std::nullopt;
        }
        RunningApplication app;
        app.windowID = w;
        app.processIdentifier = std::int32_t(cardinal(w, wmPid, XCB_ATOM_CARDINAL).value_or(0));
        Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(
            c, xcb_get_property(c, 0, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 1024), nullptr));
        if (r && r->format == 8) {
            // WM_CLASS holds instance and class, each ended by a zero byte: "xterm\0XTerm\0"
            // splits into two parts and yields "XTerm". A lone part is used as it is.
            const QStringList parts = QString::fromLatin1(static_cast<const char*>(xcb_get_property_value(r.get())),
                                                          xcb_get_property_value_length(r.get()))
                                          .split(QLatin1Char('\0'), Qt::SkipEmptyParts);
            app.name = parts.size() > 1 ? parts[1] : parts.value(0);
        }
        return app;
    }

    // A window of the same process to activate when the remembered one has gone.
    xcb_window_t windowOfProcess(std::int32_t pid) const
    {
        Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(
            c, xcb_get_property(c, 0, root, clientList, XCB_ATOM_WINDOW, 0, 1 << 16), nullptr));
        if (!r || r->format != 32) {
            return XCB_WINDOW_NONE;
        }
        const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(r.get()));
        // The list runs bottom to top: prefer the window nearest the front.
        for (int i = xcb_get_property_value_length(r.get()) / 4 - 1; i >= 0; --i) {
            // Windows without a process id read as 0, so pid must be positive for a match to mean
            // anything.
            if (std::int32_t(cardinal(ids[i], wmPid, XCB_ATOM_CARDINAL).value_or(0)) == pid) {
                return ids[i];
            }
        }
        return XCB_WINDOW_NONE;
    }
};

X11ApplicationWorkspace::X11ApplicationWorkspace(QObject* parent) : ApplicationWorkspace(parent), d(std::make_unique<Impl>())
{
    d->owner.reset(xcb_connect(nullptr, nullptr));
    d->c = d->owner.get();
    if (!d->usable()) {
        return;
    }
    d->root = xcb_setup_roots_iterator(xcb_get_setup(d->c)).data->root;
    d->activeWindow = d->atom("_NET_ACTIVE_WINDOW");
    d->supportingCheck = d->atom("_NET_SUPPORTING_WM_CHECK");
    d->wmPid = d->atom("_NET_WM_PID");
    d->wmState = d->atom("WM_STATE");
    d->clientList = d->atom("_NET_CLIENT_LIST_STACKING");
    // Other clients keep their own event masks on the root; ours only adds property changes.
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(d->c, d->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(d->c);
    // Read after the event mask has been sent: a change in between then arrives as an event
    // instead of being lost.
    d->lastActive = d->frontWindow();
    d->notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(d->c), QSocketNotifier::Read);
    connect(d->notifier.get(), &QSocketNotifier::activated, this, &X11ApplicationWorkspace::readEvents);
}

X11ApplicationWorkspace::~X11ApplicationWorkspace()
{
    // The notifier watches the connection's descriptor, so it must go before the connection is
    // closed.
    d->notifier.reset();
}

void X11ApplicationWorkspace::readEvents()
{
    if (!d->usable()) {
        return;
    }
    // Waiting for a reply may move events from the socket into xcb's queue, where the socket
    // notifier never sees them: drain until a pass finds nothing new.
    for (int pass = 0; pass < 8; ++pass) {
        bool activeChanged = false;
        while (const XcbEvent event{xcb_poll_for_event(d->c)}) {
            // The top bit only marks events sent by another client; masking it off leaves the
            // event type.
            if ((event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY) {
                const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(event.get());
                activeChanged |= p->window == d->root && p->atom == d->activeWindow;
            }
        }
        if (!activeChanged) {
            return;
        }
        const xcb_window_t active = d->frontWindow();
        // The property may be rewritten with the same window. Go round again rather than return,
        // because frontWindow() waited for replies and may have queued more events.
        if (active == d->lastActive) {
            continue;
        }
        // Stored even when no application results, so going from window A to none and back to A
        // reports A a second time.
        d->lastActive = active;
        if (const auto app = d->application(active)) {
            emit applicationActivated(*app);
        }
    }
}

void X11ApplicationWorkspace::scheduleEventCheck()
{
    // Queued, so a signal never fires inside the query that asked for the check; it needs a
    // running event loop in this object's thread.
    QMetaObject::invokeMethod(this, &X11ApplicationWorkspace::readEvents, Qt::QueuedConnection);
}

std::optional<RunningApplication> X11ApplicationWorkspace::frontmostApplication()
{
    if (!d->usable()) {
        return std::nullopt;
    }
    scheduleEventCheck();
    return d->application(d->frontWindow());
}

bool X11ApplicationWorkspace::isTerminated(const RunningApplication& application)
{
    if (application.processIdentifier > 0) {
        // Signal 0 delivers nothing and only tests the process. Just ESRCH means gone: EPERM comes
        // from a live process of another user.
        return ::kill(application.processIdentifier, 0) != 0 && errno == ESRCH;
    }
    if (!d->usable()) {
        return true;
    }
    scheduleEventCheck();
    return !d->exists(application.windowID);
}

void X11ApplicationWorkspace::activate(const RunningApplication& application)
{
    if (!d->usable()) {
        return;
    }
    xcb_window_t window = application.windowID;
    // The process may have replaced its window since it was remembered; without a process id there
    // is nothing to search by.
    if (!d->exists(window) && application.processIdentifier > 0) {
        window = d->windowOfProcess(application.processIdentifier);
    }
    if (window == XCB_WINDOW_NONE) {
        return;
    }
    if (d->windowManagerRuns()) {
        // Source 2 (a pager) is what window managers honour without focus-stealing checks.
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = d->activeWindow;
        message.data.data32[0] = 2;
        message.data.data32[1] = XCB_CURRENT_TIME;
        message.data.data32[2] = d->cardinal(d->root, d->activeWindow, XCB_ATOM_WINDOW).value_or(0);
        // Addressed to the root with the substructure masks, which is where a window manager
        // listens for such requests.
        xcb_send_event(d->c, 0, d->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
    } else {
        const std::uint32_t above = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(d->c, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
        // With no manager to ask, the window is raised and focused directly; should it become
        // unviewable, focus falls back to its parent.
        xcb_set_input_focus(d->c, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
    }
    xcb_flush(d->c);
    scheduleEventCheck();
}

std::int32_t X11ApplicationWorkspace::currentProcessIdentifier() const { return std::int32_t(getpid()); }

} // namespace tavrinox
