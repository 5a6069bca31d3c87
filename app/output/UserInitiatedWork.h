#pragma once

// Runs one heavy, throwing operation on the thread pool for a capture task: refuses to start
// for a cancelled caller, forwards the caller's cancellation to the work (as a stop token it
// may check), and checks the caller once more after the work returns, so a value computed for
// a cancelled capture is dropped. The operation must not touch GUI-thread state.

#include "app/capture/TaskCancellation.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <optional>
#include <stop_token>
#include <type_traits>

namespace tavrinox {

namespace detail {
template <typename F>
auto invokeWork(F& work, std::stop_token token)
{
    if constexpr (std::is_invocable_v<F&, std::stop_token>) {
        return work(token);
    } else {
        return work();
    }
}
template <typename F>
using WorkResult = decltype(invokeWork(std::declval<F&>(), std::stop_token()));
} // namespace detail

// `work` takes a std::stop_token (the forwarded cancellation) or nothing.
template <typename F>
QCoro::Task<detail::WorkResult<F>> runUserInitiatedWork(std::stop_token caller, F work)
{
    using T = detail::WorkResult<F>;
    static_assert(!std::is_void_v<T>, "the work returns a value");
    if (caller.stop_requested()) {
        throw TaskCancelledError();
    }
    struct Outcome {
        std::optional<T> value;
        std::exception_ptr error;
    };
    std::stop_source detached;
    auto job = [work = std::move(work), token = detached.get_token()]() mutable {
        Outcome o;
        try {
            if (token.stop_requested()) {
                throw TaskCancelledError();
            }
            o.value.emplace(detail::invokeWork(work, token));
        } catch (...) {
            o.error = std::current_exception();
        }
        return o;
    };
    Outcome outcome;
    {
        // Cancelling the caller cancels the work for as long as it runs.
        std::stop_callback forward(caller, [detached]() mutable { detached.request_stop(); });
        QFuture<Outcome> future = QtConcurrent::run(QThreadPool::globalInstance(), std::move(job));
        outcome = co_await future;
    }
    if (outcome.error) {
        std::rethrow_exception(outcome.error);
    }
    if (caller.stop_requested()) {
        throw TaskCancelledError();
    }
    co_return std::move(*outcome.value);
}

} // namespace tavrinox
