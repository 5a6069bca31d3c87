#pragma once

// How a long pure computation may spread its work: the caller hands in a runner that runs
// job(0) … job(count - 1), on other threads if it has them, and returns once all have ended.
// The core starts no threads of its own; an empty runner runs the jobs one after the other.

#include <functional>

namespace tavrinox {

using ParallelJobs = std::function<void(int count, const std::function<void(int)>& job)>;

inline void runJobs(const ParallelJobs& runner, int count, const std::function<void(int)>& job)
{
    if (runner && count > 1) {
        runner(count, job);
        return;
    }
    for (int i = 0; i < count; ++i) {
        job(i);
    }
}

} // namespace tavrinox
