#pragma once

// A menu covers part of the screen while it is open, and the windows below repaint only some
// time after it closes, each at its own pace: a capture chosen from the menu takes the screen as
// it was just before the menu opened. The freeze is made as the menu is about to open (the menu
// reaches the display only after it) and held until a command takes it. A panel that draws the
// menu itself (StatusNotifierItem) reports the close and the chosen item as two messages, the
// close often first, so a close without a command drops the freeze only after `kHeldAfterClose`.
// GUI thread only.

#include "app/capture/FrozenScreenCapture.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

class QMenu;

namespace tavrinox {

class MenuScreenFreeze : public QObject {
    Q_OBJECT
public:
    // Waits for the freeze; null when there is none to make.
    using Freeze = std::function<std::shared_ptr<const FrozenScreenCapture>()>;

    // How long a close keeps the freeze for the command that may follow it.
    static constexpr std::chrono::milliseconds kHeldAfterClose{1000};

    // Becomes the menu's child.
    MenuScreenFreeze(QMenu* menu, Freeze freeze);

    // The freeze of the current opening, handed over once; null when there is none.
    std::shared_ptr<const FrozenScreenCapture> take();

private:
    Freeze freeze_;
    std::shared_ptr<const FrozenScreenCapture> held_;
    QTimer drop_;
};

} // namespace tavrinox
