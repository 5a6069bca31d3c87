/*
 * Provides a sleep that suspends the coroutine on a timer, and a test that recognises the error it
 * throws when stopped.
 */
#include "app/foundation/concurrency/TaskCancellation.h"

#include <QCoro/QCoroTimer>
#include <QTimer>

namespace tavrinox {

QCoro::Task<> cancellableSleep(std::chrono::nanoseconds duration, std::stop_token stopToken)
{
    if (stopToken.stop_requested()) {
        throw TaskCancelledError();
    }
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(std::chrono::duration_cast<std::chrono::milliseconds>(duration));
    // A stop request cuts the sleep short; it may come from any thread.
    std::stop_callback wake(stopToken, [&timer] {
        // QTimer must be restarted on its own thread, hence the queued call. It runs after the
        // start below, so even a stop requested before that start shortens the wait.
        QMetaObject::invokeMethod(&timer, [&timer] { timer.start(0); }, Qt::QueuedConnection);
    });
    timer.start();
    co_await timer;
    if (stopToken.stop_requested()) {
        throw TaskCancelledError();
    }
}

// The error must not be null, as std::rethrow_exception requires.
bool isTaskCancellation(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const TaskCancelledError&) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace tavrinox
