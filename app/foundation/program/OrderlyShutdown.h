#pragma once

// The one way the program ends on request (the tray's Quit, SIGTERM at logout or shutdown):
// whatever waits for the user ends at once, captures in their output stage and notifications on
// their way get a bounded time to finish, then the event loop quits. What it waited for goes to
// the debug log. A second request quits at once. At the bound or a second request, a capture
// whose bytes are all written is put under its name, the others are given up and named in the
// log, and while captures are still running the process ends at once: a thread stuck on a slow
// disk would otherwise hold the exit for as long as the disk takes. GUI thread.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

namespace tavrinox {

class AppState;

class OrderlyShutdown : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds defaultBound{5000};

    // `quit` ends the event loop (QCoreApplication::quit when none is given); `exitAtOnce` ends the
    // process without waiting for its threads (std::_Exit(0) when none is given).
    explicit OrderlyShutdown(AppState& state, std::function<void()> quit = {},
                             std::chrono::milliseconds bound = defaultBound, std::function<void()> exitAtOnce = {},
                             QObject* parent = nullptr);

    // `reason` names the request in the log ("trayMenu", "SIGTERM").
    void request(const QString& reason);
    bool isWaiting() const { return waiting_; }

private:
    bool hasUnfinishedWork() const;
    void finishIfSettled();
    void timeOut();
    // Settles the saves still running and ends the program without waiting any longer.
    void endWithoutWaiting();
    void quit();

    AppState& state_;
    std::function<void()> quit_;
    std::function<void()> exitAtOnce_;
    std::chrono::milliseconds bound_;
    QTimer deadline_;
    QElapsedTimer waited_;
    bool waiting_ = false;
    bool quitting_ = false;
};

} // namespace tavrinox
