#pragma once

struct xcb_connection_t;

namespace tavrinox {

// Asks the X server to send a held key's auto-repeat on this connection as further presses only,
// without the release it would otherwise put before each (XKB detectable auto-repeat). Only this
// connection is affected. False when the server has no XKB or refuses.
bool enableDetectableAutoRepeat(xcb_connection_t* connection);

} // namespace tavrinox
