#pragma once

// Remembers the last application other than this one that was frontmost, so that a capture can
// hand the focus back to it afterwards. Lives on the GUI thread.

#include "platform/ApplicationWorkspace.h"

#include <QCoro/QCoroTask>
#include <QMetaObject>
#include <QObject>

#include <chrono>
#include <optional>
#include <stop_token>

namespace tavrinox {

class FrontmostApplicationRestorer : public QObject {
    Q_OBJECT
public:
    explicit FrontmostApplicationRestorer(ApplicationWorkspace& workspace, QObject* parent = nullptr);

    // Starts following activations; idempotent.
    void start();
    bool isStarted() const { return started_; }

    // The application to return to after a capture, or none.
    std::optional<RunningApplication> rememberFrontmostApplication();

    // Activates the application and waits until it is frontmost, checking `attempts` times with
    // `delay` between checks. False when it did not come forward (or is gone); throws
    // TaskCancelledError when the stop is requested.
    QCoro::Task<bool> restore(std::optional<RunningApplication> application, int attempts,
                              std::chrono::nanoseconds delay, std::stop_token stopToken = {});

    const std::optional<RunningApplication>& lastExternalFrontmostApplication() const
    {
        return lastExternalFrontmostApplication_;
    }

private:
    void record(const RunningApplication& application);
    bool isFrontmost(const RunningApplication& application);

    ApplicationWorkspace& workspace_;
    bool started_ = false;
    QMetaObject::Connection workspaceActivationObserver_;
    std::optional<RunningApplication> lastExternalFrontmostApplication_;
};

} // namespace tavrinox
