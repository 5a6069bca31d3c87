#pragma once

// Runs a coroutine in the background and keeps its outcome, for tests that act (click, press
// keys) while it waits. The outcome lives in shared state, so a test that stops early leaves
// nothing dangling for the coroutine to write to.

#include <QCoro/QCoroTask>

#include <exception>
#include <memory>
#include <optional>

namespace tavrinox::test {

template <typename T>
class BackgroundTask {
public:
    explicit BackgroundTask(QCoro::Task<T> task) : runner_(run(std::move(task), state_)) {}

    bool done() const { return state_->done; }
    const std::optional<T>& value() const { return state_->value; }
    const std::exception_ptr& error() const { return state_->error; }

    template <typename Error>
    bool failedWith() const
    {
        try {
            if (state_->error) {
                std::rethrow_exception(state_->error);
            }
        } catch (const Error&) {
            return true;
        } catch (...) {
        }
        return false;
    }

private:
    struct State {
        std::optional<T> value;
        std::exception_ptr error;
        bool done = false;
    };

    static QCoro::Task<> run(QCoro::Task<T> task, std::shared_ptr<State> state)
    {
        try {
            state->value.emplace(co_await task);
        } catch (...) {
            state->error = std::current_exception();
        }
        state->done = true;
    }

    std::shared_ptr<State> state_ = std::make_shared<State>();
    QCoro::Task<> runner_;
};

} // namespace tavrinox::test
