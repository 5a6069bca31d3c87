#pragma once

// Waiting for a condition inside a GoogleTest test: the event loop keeps running (D-Bus replies,
// timers and X events arrive) until the condition holds or the deadline passes. Qt Test's QTRY_*
// macros cannot be used here: they report only through Qt Test's runner, so a failure would pass.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>

#include <gtest/gtest.h>

#include <chrono>

namespace tavrinox::test {

// True once `condition()` holds; false when it still does not at the deadline.
template <typename Condition>
bool waitUntil(Condition condition, std::chrono::milliseconds timeout = std::chrono::seconds(5))
{
    const QDeadlineTimer deadline(timeout);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return condition();
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(5);
    }
    return true;
}

// The same wait as an assertion that names what was awaited:
//   ASSERT_TRUE(test::waitUntil([&] { return shown(); }, 5s, "the main window"));
template <typename Condition>
::testing::AssertionResult waitUntil(Condition condition, std::chrono::milliseconds timeout, const char* what)
{
    if (waitUntil(condition, timeout)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "timed out after " << timeout.count() << " ms waiting for " << what;
}

// Success once `actual()` equals `expected`; otherwise a failure that shows the last value read.
//   EXPECT_TRUE(test::eventuallyEqual([&] { return count(); }, 1));
template <typename Actual, typename Expected>
::testing::AssertionResult eventuallyEqual(Actual actual, const Expected& expected,
                                           std::chrono::milliseconds timeout = std::chrono::seconds(5))
{
    auto last = actual();
    const bool equal = waitUntil(
        [&] {
            last = actual();
            return last == expected;
        },
        timeout);
    if (equal) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "after " << timeout.count() << " ms the value is "
                                         << ::testing::PrintToString(last) << ", expected "
                                         << ::testing::PrintToString(expected);
}

} // namespace tavrinox::test
