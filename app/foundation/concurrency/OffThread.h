#pragma once

// The one hand-back of work done on another thread: the work runs on a thread pool and the
// awaiting coroutine resumes on its own thread with the work's result or its exception.

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <optional>
#include <type_traits>

namespace tavrinox {

// Runs `work` on `pool`; a pool of one thread makes a serial queue (SerialExecutor).
template <typename F>
QCoro::Task<std::invoke_result_t<F>> runOnPool(QThreadPool& pool, F work)
{
    using T = std::invoke_result_t<F>;
    // The exception travels as a value: a QFuture would lose its type.
    struct Outcome {
        std::optional<T> value;
        std::exception_ptr error;
    };
    // Named locals, not temporaries inside the co_await expression: g++ 12 mishandles the latter.
    auto job = [work = std::move(work)]() mutable {
        Outcome o;
        try {
            o.value.emplace(work());
        } catch (...) {
            o.error = std::current_exception();
        }
        return o;
    };
    QFuture<Outcome> future = QtConcurrent::run(&pool, std::move(job));
    Outcome outcome = co_await future;
    if (outcome.error) {
        std::rethrow_exception(outcome.error);
    }
    co_return std::move(*outcome.value);
}

// Blocking work on the shared thread pool.
template <typename F>
QCoro::Task<std::invoke_result_t<F>> runOffThread(F work)
{
    return runOnPool(*QThreadPool::globalInstance(), std::move(work));
}

} // namespace tavrinox
