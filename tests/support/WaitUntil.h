#pragma once

// Spins the event loop until a condition holds or a deadline passes, and reports to GoogleTest
// what was awaited when it did not happen (Qt Test's waiting macros only report to Qt Test).

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <chrono>

namespace tavrinox::test {

template <typename Condition>
::testing::AssertionResult waitUntil(Condition condition, std::chrono::milliseconds timeout, const char* what)
{
    const QDeadlineTimer deadline(timeout);
    while (true) {
        if (condition()) {
            return ::testing::AssertionSuccess();
        }
        if (deadline.hasExpired()) {
            return ::testing::AssertionFailure() << "timed out after " << timeout.count() << " ms waiting for " << what;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}

} // namespace tavrinox::test
