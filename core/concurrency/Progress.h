#pragma once

// How far a long job has come: a fraction from 0 to 1, reported from the job's own thread. The
// receiver makes of it what it shows; reports may repeat or, across retries, go back.

#include <algorithm>
#include <functional>

namespace tavrinox {

using ProgressReport = std::function<void(double fraction)>;

inline void reportProgress(const ProgressReport& report, double fraction)
{
    if (report) {
        report(std::clamp(fraction, 0.0, 1.0));
    }
}

} // namespace tavrinox
