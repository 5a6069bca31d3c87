#pragma once

// The error of a capture step whose task was cancelled, and a sleep that a stop request ends.

#include "core/concurrency/Cancellation.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <exception>
#include <stop_token>

namespace tavrinox {

// One cancellation error for core computations and app tasks alike, so the error handler
// recognises every user cancellation the same way.
using TaskCancelledError = CancellationError;

// Whether a caught failure is a task's cancellation (the user's or a newer session's).
bool isTaskCancellation(const std::exception_ptr& error);

// Throws TaskCancelledError when a stop is requested before or during the sleep.
QCoro::Task<> cancellableSleep(std::chrono::nanoseconds duration, std::stop_token stopToken);

} // namespace tavrinox
