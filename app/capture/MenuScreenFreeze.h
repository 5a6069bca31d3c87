#pragma once

// A menu covers part of the screen while it is open, and the windows below repaint only some
// time after it closes, each at its own pace: a capture chosen from the menu takes the screen as
// it was just before the menu opened. The freeze is made as the menu is about to open (the menu
// reaches the display only after it), held until a command takes it, and dropped one event-loop
// turn after the menu closed without one. GUI thread only.

#include "app/capture/FrozenScreenCapture.h"

#include <QObject>

#include <functional>
#include <memory>

class QMenu;

namespace tavrinox {

class MenuScreenFreeze : public QObject {
    Q_OBJECT
public:
    // Waits for the freeze; null when there is none to make.
    using Freeze = std::function<std::shared_ptr<const FrozenScreenCapture>()>;

    // Becomes the menu's child.
    MenuScreenFreeze(QMenu* menu, Freeze freeze);

    // The freeze of the current opening, handed over once; null when there is none.
    std::shared_ptr<const FrozenScreenCapture> take();

private:
    Freeze freeze_;
    std::shared_ptr<const FrozenScreenCapture> held_;
    quint64 opening_ = 0;
};

} // namespace tavrinox
