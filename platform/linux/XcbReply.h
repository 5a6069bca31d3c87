#pragma once

// Owners of what libxcb hands out: replies, errors and events (allocated with malloc) and
// connections (closed with xcb_disconnect, which also releases every grab they hold).

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace tavrinox {

struct XcbFreeDeleter {
    void operator()(void* p) const { std::free(p); }
};

template <typename T>
using XcbReply = std::unique_ptr<T, XcbFreeDeleter>;
using XcbError = XcbReply<xcb_generic_error_t>;
using XcbEvent = XcbReply<xcb_generic_event_t>;

struct XcbDisconnect {
    void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};

// Also owns a connection that failed: xcb_connect never returns null, and even a failed
// connection must be disconnected.
using XcbConnection = std::unique_ptr<xcb_connection_t, XcbDisconnect>;

} // namespace tavrinox
