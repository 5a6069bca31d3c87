#pragma once

// The error of a capture step whose task was cancelled, and a sleep that a stop request ends.

#include <QCoro/QCoroTask>

#include <chrono>
#include <exception>
#include <stop_token>

namespace tavrinox {

class TaskCancelledError : public std::exception {
public:
    const char* what() const noexcept override { return "The task was cancelled."; }
};

// Throws TaskCancelledError when a stop is requested before or during the sleep.
QCoro::Task<> cancellableSleep(std::chrono::nanoseconds duration, std::stop_token stopToken);

} // namespace tavrinox
