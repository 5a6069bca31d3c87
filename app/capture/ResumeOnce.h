#pragma once

// Turns a callback into an awaitable that resumes its one waiter exactly once: the first
// outcome wins, later ones are ignored. The waiter resumes in a later turn of the GUI event
// loop, never inside the callback that delivered the outcome (often an event handler).

#include <QCoreApplication>
#include <QMetaObject>

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

namespace tavrinox {

template <typename T>
class ResumeOnce {
public:
    ResumeOnce() : state_(std::make_shared<State>()) {}

    // Each returns true when it delivered the outcome.
    bool resume(T value) const
    {
        if (state_->resolved) {
            return false;
        }
        state_->value.emplace(std::move(value));
        return settle();
    }
    bool fail(std::exception_ptr error) const
    {
        if (state_->resolved) {
            return false;
        }
        state_->error = std::move(error);
        return settle();
    }
    bool isResolved() const { return state_->resolved; }

private:
    struct State {
        bool resolved = false;
        std::optional<T> value;
        std::exception_ptr error;
        std::coroutine_handle<> waiter;
    };

public:
    struct Awaiter {
        std::shared_ptr<State> state;
        bool await_ready() const noexcept { return state->resolved; }
        void await_suspend(std::coroutine_handle<> waiter) noexcept { state->waiter = waiter; }
        T await_resume()
        {
            if (state->error) {
                std::rethrow_exception(state->error);
            }
            return std::move(*state->value);
        }
    };
    // Await once.
    Awaiter operator co_await() const noexcept { return Awaiter{state_}; }

private:
    bool settle() const
    {
        state_->resolved = true;
        if (const std::coroutine_handle<> waiter = std::exchange(state_->waiter, nullptr)) {
            scheduleResume(waiter);
        }
        return true;
    }

    static void scheduleResume(std::coroutine_handle<> waiter)
    {
        if (QCoreApplication* app = QCoreApplication::instance()) {
            QMetaObject::invokeMethod(app, [waiter] { waiter.resume(); }, Qt::QueuedConnection);
        } else {
            waiter.resume();
        }
    }

    std::shared_ptr<State> state_;
};

} // namespace tavrinox
