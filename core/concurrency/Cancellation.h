#pragma once

// Cooperative cancellation for long pure computations: the caller passes a check that answers
// whether its task has been cancelled, and the computation throws CancellationError at its
// fixed check points.

#include "core/error/TypedError.h"

#include <functional>

namespace tavrinox {

class CancellationError : public TypedError {
public:
    CancellationError() : TypedError(QStringLiteral("The operation was cancelled.")) {}
};

// Answers true once the calling task is cancelled. An empty check never cancels.
using CancellationCheck = std::function<bool()>;

inline void throwIfCancelled(const CancellationCheck& isCancelled)
{
    if (isCancelled && isCancelled()) {
        throw CancellationError();
    }
}

} // namespace tavrinox
