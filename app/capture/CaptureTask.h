#pragma once

// A cancellable task on the GUI thread: a coroutine with a stop token it checks after every
// suspension. Cancelling only requests the stop; the body notices at its next check.

#include "app/foundation/concurrency/TaskCancellation.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <stop_token>

namespace tavrinox {

// Throws TaskCancelledError once a stop is requested.
inline void checkCancellation(const std::stop_token& token)
{
    if (token.stop_requested()) {
        throw TaskCancelledError();
    }
}

class CaptureTask {
public:
    using Body = std::function<QCoro::Task<>(std::stop_token)>;

    // Starts the body at once; it runs until its first suspension before this returns. The
    // body must not let exceptions escape.
    static std::shared_ptr<CaptureTask> start(Body body)
    {
        auto task = std::shared_ptr<CaptureTask>(new CaptureTask);
        task->run(std::move(body));
        return task;
    }

    void cancel() { stop_.request_stop(); }
    bool isCancelled() const { return stop_.stop_requested(); }
    bool isFinished() const { return *finished_; }
    std::stop_token stopToken() const { return stop_.get_token(); }

private:
    CaptureTask() = default;

    void run(Body body)
    {
        // The coroutine frame outlives this handle: a dropped QCoro task finishes on its own.
        auto finished = finished_;
        auto wrapper = [](Body body, std::stop_token token, std::shared_ptr<bool> finished) -> QCoro::Task<> {
            QCoro::Task<> inner = body(token);
            co_await inner;
            *finished = true;
        };
        wrapper(std::move(body), stop_.get_token(), finished);
    }

    std::stop_source stop_;
    std::shared_ptr<bool> finished_ = std::make_shared<bool>(false);
};

} // namespace tavrinox
