#pragma once

#include "platform/TaskbarPresence.h"

namespace tavrinox {

// _NET_WM_STATE_SKIP_TASKBAR (and _SKIP_PAGER) of the EWMH: a request to the window manager for
// a mapped window, the window's own property before it maps. Does nothing off X11.
class X11TaskbarPresence final : public TaskbarPresence {
public:
    void setSkipsTaskbar(QWidget& window, bool skips) override;
};

} // namespace tavrinox
