#pragma once

// The active XKB layout (the keyboard's current group) read over a connection of its own, asked
// afresh each time so a layout switch counts at once.

#include "platform/KeyboardLayout.h"
#include "platform/linux/XcbReply.h"

namespace tavrinox {

class X11KeyboardLayout final : public KeyboardLayout {
public:
    X11KeyboardLayout() = default;

    std::optional<bool> typesLatinZ() const override;

private:
    // Connects and enables XKB on first use; null when either fails.
    xcb_connection_t* connection() const;

    mutable XcbConnection connection_;
    mutable bool tried_ = false;
    mutable bool usable_ = false;
};

} // namespace tavrinox
