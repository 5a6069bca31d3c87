#pragma once

namespace tavrinox {

// Where a capture was asked for, when that changes what it takes: one asked for from the
// program's own windows leaves them out (OwnWindowsLeftOut).
enum class CaptureOrigin {
    elsewhere,  // a hot key, the tray menu, a notification
    ownWindow,  // one of the program's own windows: a dashboard tile, a main-window menu command
};

} // namespace tavrinox
