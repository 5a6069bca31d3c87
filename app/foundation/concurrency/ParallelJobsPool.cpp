/*
 * Runs numbered jobs on a pool created at first use and shared by later calls.
 */
#include "app/foundation/concurrency/ParallelJobsPool.h"

#include <QtConcurrent/QtConcurrentMap>

namespace tavrinox {

QThreadPool& parallelJobsPool()
{
    static QThreadPool pool;
    return pool;
}

void runOnParallelJobsPool(int count, const std::function<void(int)>& job)
{
    QList<int> jobs;
    jobs.reserve(count);
    for (int i = 0; i < count; ++i) {
        jobs.append(i);
    }
    // blockingMap returns after the last job, so capturing job by reference is sound.
    QtConcurrent::blockingMap(&parallelJobsPool(), jobs, [&job](int i) { job(i); });
}

} // namespace tavrinox
