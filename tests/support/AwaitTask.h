#pragma once

// Waits for a coroutine in a nested event loop and rethrows its exception (QCoro::waitFor
// would never return when the coroutine throws).

#include <QCoro/QCoroTask>
#include <QEventLoop>

#include <exception>
#include <optional>

namespace tavrinox::test {

namespace detail {
template <typename T>
QCoro::Task<> runCapturing(QCoro::Task<T>& task, std::optional<T>& value, std::exception_ptr& error, bool& done,
                           QEventLoop& loop)
{
    try {
        value.emplace(co_await task);
    } catch (...) {
        error = std::current_exception();
    }
    done = true;
    loop.quit();
}
} // namespace detail

template <typename T>
T awaitTask(QCoro::Task<T> task)
{
    QEventLoop loop;
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;
    auto runner = detail::runCapturing(task, value, error, done, loop);
    if (!done) {
        loop.exec();
    }
    if (error) {
        std::rethrow_exception(error);
    }
    return std::move(*value);
}

} // namespace tavrinox::test
