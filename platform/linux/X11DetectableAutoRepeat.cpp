/*
 * Negotiates XKB on the connection, then sets one per-client flag and trusts the server's reply,
 * not the request, for the result.
 */
#include "platform/linux/X11DetectableAutoRepeat.h"

#include "platform/linux/XcbReply.h"

// xkb.h names two fields "explicit", a C++ keyword.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

namespace tavrinox {

bool enableDetectableAutoRepeat(xcb_connection_t* connection)
{
    // Must come first: the server refuses other XKB requests from a client that has not negotiated
    // a version.
    const XcbReply<xcb_xkb_use_extension_reply_t> xkb(xcb_xkb_use_extension_reply(
        connection, xcb_xkb_use_extension(connection, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION), nullptr));
    if (!xkb || !xkb->supported) {
        return false;
    }
    constexpr uint32_t flag = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
    // The flag is passed twice, as the mask of what to change and as its new value.
    const XcbReply<xcb_xkb_per_client_flags_reply_t> flags(xcb_xkb_per_client_flags_reply(
        connection, xcb_xkb_per_client_flags(connection, XCB_XKB_ID_USE_CORE_KBD, flag, flag, 0, 0, 0), nullptr));
    return flags && (flags->value & flag) != 0;
}

} // namespace tavrinox
