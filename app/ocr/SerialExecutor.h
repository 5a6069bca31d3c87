#pragma once

// One worker thread that runs submitted jobs one at a time, in order, and resumes the awaiting
// coroutine with each job's result or exception.

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <optional>
#include <type_traits>

namespace tavrinox {

class SerialExecutor {
public:
    SerialExecutor() { pool_.setMaxThreadCount(1); }
    // Waits for the running and queued jobs.
    ~SerialExecutor() { waitForDone(); }
    void waitForDone() { pool_.waitForDone(); }
    SerialExecutor(const SerialExecutor&) = delete;
    SerialExecutor& operator=(const SerialExecutor&) = delete;

    template <typename F>
    QCoro::Task<std::invoke_result_t<F>> run(F work)
    {
        using T = std::invoke_result_t<F>;
        struct Outcome {
            std::optional<T> value;
            std::exception_ptr error;
        };
        auto job = [work = std::move(work)]() mutable {
            Outcome o;
            try {
                o.value.emplace(work());
            } catch (...) {
                o.error = std::current_exception();
            }
            return o;
        };
        QFuture<Outcome> future = QtConcurrent::run(&pool_, std::move(job));
        Outcome outcome = co_await future;
        if (outcome.error) {
            std::rethrow_exception(outcome.error);
        }
        co_return std::move(*outcome.value);
    }

    // Queues `work` behind the jobs already submitted; nobody waits for it.
    template <typename F>
    void post(F work)
    {
        pool_.start(std::move(work));
    }

private:
    QThreadPool pool_;
};

} // namespace tavrinox
