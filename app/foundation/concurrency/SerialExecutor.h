#pragma once

// One worker thread that runs submitted jobs one at a time, in order, and resumes the awaiting
// coroutine with each job's result or exception.

#include "app/foundation/concurrency/OffThread.h"

#include <QThreadPool>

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
        return runOnPool(pool_, std::move(work));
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
