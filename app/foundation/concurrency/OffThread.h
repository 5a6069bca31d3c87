#pragma once

// Runs blocking work on the thread pool and resumes the awaiting coroutine with its result or
// its exception.

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <optional>
#include <type_traits>

namespace tavrinox {

template <typename F>
QCoro::Task<std::invoke_result_t<F>> runOffThread(F work)
{
    using T = std::invoke_result_t<F>;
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
    QFuture<Outcome> future = QtConcurrent::run(std::move(job));
    Outcome outcome = co_await future;
    if (outcome.error) {
        std::rethrow_exception(outcome.error);
    }
    co_return std::move(*outcome.value);
}

} // namespace tavrinox
