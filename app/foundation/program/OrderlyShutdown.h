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
#include <QStringList>
#include <QTimer>

#include <chrono>

namespace tavrinox {

class CaptureFlowController;
class CaptureOutputPipeline;
class DebugLogStore;
class PermissionStatusController;

class OrderlyShutdown : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds defaultBound{5000};

    // What it waits for and ends; every reference must outlive this object.
    struct Sources {
        // The captures waiting for the user and those in their output stage.
        CaptureFlowController& captures;
        // The saves it settles when it cannot wait any longer.
        CaptureOutputPipeline& outputs;
        // The notifications on their way.
        PermissionStatusController& notifications;
        DebugLogStore& log;
    };

    explicit OrderlyShutdown(Sources sources, std::chrono::milliseconds bound = defaultBound,
                             QObject* parent = nullptr);

    // `reason` names the request in the log ("trayMenu", "SIGTERM").
    void request(const QString& reason);
    bool isWaiting() const { return waiting_; }

signals:
    // Nothing is left to wait for: the event loop may end.
    void readyToQuit();
    // Captures still run past the bound or a second request: the process must end without
    // waiting for its threads.
    void mustExitAtOnce();

private:
    bool hasUnfinishedWork() const;
    void finishIfSettled();
    void timeOut();
    // Settles the saves still running and ends the program without waiting any longer.
    void endWithoutWaiting();
    void quit();

    QStringList runningOutputs() const;
    int notificationsInFlight() const;

    Sources sources_;
    std::chrono::milliseconds bound_;
    QTimer deadline_;
    QElapsedTimer waited_;
    bool waiting_ = false;
    bool quitting_ = false;
};

} // namespace tavrinox
