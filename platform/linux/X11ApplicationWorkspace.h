#pragma once

// The frontmost application on an X desktop: the owner of the EWMH active window (the input
// focus when no window manager runs), activation changes seen on the root window, and
// activation requests sent to the window manager.

#include "platform/ApplicationWorkspace.h"

#include <memory>

namespace tavrinox {

class X11ApplicationWorkspace final : public ApplicationWorkspace {
    Q_OBJECT
public:
    // Connects to $DISPLAY; without a server nothing is frontmost and nothing is activated.
    explicit X11ApplicationWorkspace(QObject* parent = nullptr);
    ~X11ApplicationWorkspace() override;

    std::optional<RunningApplication> frontmostApplication() override;
    bool isTerminated(const RunningApplication& application) override;
    void activate(const RunningApplication& application) override;
    std::int32_t currentProcessIdentifier() const override;

private:
    void readEvents();
    void scheduleEventCheck();

    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace tavrinox
