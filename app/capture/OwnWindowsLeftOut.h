#pragma once

// A capture started from the program's own windows (a dashboard tile, a command of the main
// window's menu bar) leaves them out: they are hidden while it runs, its screen is frozen only
// once the windows under them have repainted their place, and they show again when it ends.
// GUI thread only.

#include <QCoro/QCoroTask>

#include <QList>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <memory>
#include <stop_token>

namespace tavrinox {

class ScreenCaptureProvider;
class UncoveringWatch;

class OwnWindowsLeftOut {
public:
    // How long the windows under the hidden ones may take to repaint their place.
    static constexpr std::chrono::milliseconds kRepaintBound{1000};
    // How often their place is looked at meanwhile: about a display frame.
    static constexpr std::chrono::milliseconds kPollInterval{16};

    // Hides the program's windows that show now; their place is watched through `provider`
    // (none: nothing is waited for).
    explicit OwnWindowsLeftOut(ScreenCaptureProvider* provider);
    // Shows them again, those still there.
    ~OwnWindowsLeftOut();
    OwnWindowsLeftOut(const OwnWindowsLeftOut&) = delete;
    OwnWindowsLeftOut& operator=(const OwnWindowsLeftOut&) = delete;

    struct Uncovering {
        qsizetype windows = 0;
        std::chrono::milliseconds waited{0};
        bool repainted = true;  // false: the bound passed first
    };
    // Waits, the first time only, until the place of the hidden windows shows what lies under
    // them, at most kRepaintBound. Throws TaskCancelledError on a stop.
    QCoro::Task<Uncovering> waitUntilUncovered(std::stop_token stopToken);

    // The program's windows that show now and that a capture started from them leaves out: its
    // normal windows and dialogs, not the capture's overlays, the pinned panels or other panels.
    static QList<QWidget*> shownOwnWindows();

private:
    QList<QPointer<QWidget>> windows_;
    std::unique_ptr<UncoveringWatch> watch_;
    bool waited_ = false;
};

} // namespace tavrinox
