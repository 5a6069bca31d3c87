#pragma once

// Whether a top-level window of ours has an entry in the desktop's taskbar. The program keeps
// its windows out of the taskbar while it runs as a tray program and gives the main window a
// normal entry while the user works with it.

class QWidget;

namespace tavrinox {

class TaskbarPresence {
public:
    virtual ~TaskbarPresence() = default;

    // Applies at once to a shown window and is kept for its next show.
    virtual void setSkipsTaskbar(QWidget& window, bool skips) = 0;
};

} // namespace tavrinox
