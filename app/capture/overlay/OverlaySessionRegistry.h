#pragma once

#include <QUuid>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <variant>

namespace tavrinox {

// What the registry knows of a session that waits for an overlay's answer.
class OverlayCancellableSession {
public:
    virtual ~OverlayCancellableSession() = default;

    virtual QUuid id() const = 0;
    // Completes the session with its cancellation error; false when it was already delivered.
    virtual bool cancel() = 0;
};

// An overlay's answer: a value, or the error the waiting caller throws.
template <typename Answer>
using OverlayOutcome = std::variant<Answer, std::exception_ptr>;

// A one-shot session: its completion is removed before it is called, so the waiting caller is
// resumed at most once, whatever order answers and cancellations arrive in.
template <typename Answer>
class OverlayContinuationSession final : public OverlayCancellableSession {
public:
    using Completion = std::function<void(OverlayOutcome<Answer>)>;

    OverlayContinuationSession(QUuid id, std::exception_ptr cancellationError, Completion completion)
        : id_(id), cancellationError_(std::move(cancellationError)), completion_(std::move(completion))
    {
    }

    QUuid id() const override { return id_; }
    const std::exception_ptr& cancellationError() const { return cancellationError_; }
    bool isPending() const { return bool(completion_); }

    // Delivers the outcome once; later calls do nothing. True when this call delivered.
    bool complete(OverlayOutcome<Answer> outcome)
    {
        if (!completion_) {
            return false;
        }
        Completion completion = std::exchange(completion_, nullptr);
        completion(std::move(outcome));
        return true;
    }
    bool complete(Answer answer) { return complete(OverlayOutcome<Answer>(std::in_place_index<0>, std::move(answer))); }
    bool fail(std::exception_ptr error) { return complete(OverlayOutcome<Answer>(std::in_place_index<1>, std::move(error))); }

    bool cancel() override { return fail(cancellationError_); }

private:
    QUuid id_;
    std::exception_ptr cancellationError_;
    Completion completion_;
};

// The one slot of an overlay controller for the session that still waits for an answer.
// Registering a session cancels the one before it; a handler takes the session only while its
// identifier is still the current one. Main thread only. Dropping the registry cancels nothing.
class OverlaySessionRegistry {
public:
    // Cancels the active session, if any, after emptying the slot, so whatever the cancellation
    // runs sees no session; then makes the given one active.
    void registerSession(std::shared_ptr<OverlayCancellableSession> session);

    bool isActive(const QUuid& id) const;
    // The active session when its identifier matches, leaving the slot empty; else none.
    std::shared_ptr<OverlayCancellableSession> takeSession(const QUuid& id);
    // As takeSession, and only when the session answers with the given type; a session of
    // another answer type stays registered.
    template <typename Answer>
    std::shared_ptr<OverlayContinuationSession<Answer>> takeContinuationSession(const QUuid& id)
    {
        if (!isActive(id)) {
            return nullptr;
        }
        auto session = std::dynamic_pointer_cast<OverlayContinuationSession<Answer>>(activeSession_);
        if (session) {
            activeSession_.reset();
        }
        return session;
    }

    const std::shared_ptr<OverlayCancellableSession>& activeSession() const { return activeSession_; }
    // Cancels whatever is open: empties the slot, then cancels the session it held. True when
    // a waiting caller was resumed.
    bool cancelActiveSession();

private:
    std::shared_ptr<OverlayCancellableSession> activeSession_;
};

} // namespace tavrinox
