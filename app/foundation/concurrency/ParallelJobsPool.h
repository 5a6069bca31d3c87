#pragma once

// The runner the program hands to the core's long pure computations (a mosaic's pixelated copy, a
// large PNG): their jobs run on a pool of their own, not the shared one, which goes with the
// application and may be full of the very callers that wait here. The calling thread takes part,
// so every job gets done even while the pool is busy.

#include <QThreadPool>

#include <functional>

namespace tavrinox {

QThreadPool& parallelJobsPool();

// A ParallelJobs runner (core/concurrency/ParallelJobs.h): job(0) … job(count - 1), side by side.
void runOnParallelJobsPool(int count, const std::function<void(int)>& job);

} // namespace tavrinox
