/*
 * Provides a delayed call that can be restarted or dropped, as an interface and a version built on
 * QTimer, which needs a running event loop to fire.
 */
#pragma once

#include <QTimer>

#include <chrono>
#include <functional>
#include <utility>

namespace tavrinox {

// A restartable one-shot delay; the editor's debounces take it so tests can drive time.
class AnnotationDelayTimer {
public:
    virtual ~AnnotationDelayTimer() = default;
    // Replaces any waiting call.
    virtual void start(std::chrono::milliseconds delay, std::function<void()> action) = 0;
    virtual void cancel() = 0;
    virtual bool isActive() const = 0;
};

class QtAnnotationDelayTimer final : public AnnotationDelayTimer {
public:
    QtAnnotationDelayTimer()
    {
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            // Moved out before it runs, so an action that calls start or cancel here does not
            // destroy itself while executing.
            std::function<void()> action = std::exchange(action_, nullptr);
            if (action) {
                action();
            }
        });
    }
    void start(std::chrono::milliseconds delay, std::function<void()> action) override
    {
        action_ = std::move(action);
        timer_.start(delay);
    }
    void cancel() override
    {
        timer_.stop();
        // Releases whatever the action captured, rather than holding it until the next start.
        action_ = nullptr;
    }
    bool isActive() const override { return timer_.isActive(); }

private:
    QTimer timer_;
    std::function<void()> action_;
};

} // namespace tavrinox
