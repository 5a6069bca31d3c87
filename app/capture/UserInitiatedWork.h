#pragma once

// Runs one heavy, throwing operation on the thread pool for a capture task: refuses to start
// for a cancelled caller, forwards the caller's cancellation to the work (as a stop token it
// may check), and checks the caller once more after the work returns, so a value computed for
// a cancelled capture is dropped. The operation must not touch GUI-thread state.

#include "app/foundation/concurrency/OffThread.h"
#include "app/foundation/concurrency/TaskCancellation.h"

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
    std::stop_source detached;
    auto job = [work = std::move(work), token = detached.get_token()]() mutable -> T {
        if (token.stop_requested()) {
            throw TaskCancelledError();
        }
        return detail::invokeWork(work, token);
    };
    std::optional<T> value;
    {
        // Cancelling the caller cancels the work for as long as it runs.
        std::stop_callback forward(caller, [detached]() mutable { detached.request_stop(); });
        QCoro::Task<T> running = runOnPool(*QThreadPool::globalInstance(), std::move(job));
        T result = co_await running;
        value.emplace(std::move(result));
    }
    if (caller.stop_requested()) {
        throw TaskCancelledError();
    }
    co_return std::move(*value);
}

} // namespace tavrinox
