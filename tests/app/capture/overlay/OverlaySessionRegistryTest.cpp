/*
 * Checks a registry that holds at most one open session, together with the sessions that resume a
 * waiting caller with either an answer or an error. Registering a session displaces and cancels
 * the one before it; taking a session empties the slot but leaves resuming the caller to whoever
 * took it. A session delivers one outcome, and later attempts report false. Cancelling runs the
 * caller's handler synchronously, so that handler can look at the registry or register again in
 * the middle of a call, which the last two tests cover.
 */
#include "app/capture/overlay/OverlaySessionRegistry.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/support/QtPrinters.h"

namespace tavrinox {
namespace {

// A type of its own, so that a Caller counts just this error; anything else rethrown in its
// handler is not caught there.
struct Cancelled : std::runtime_error {
    Cancelled() : std::runtime_error("cancelled") {}
};

// What a waiting caller saw: the answers and errors it was resumed with.
template <typename Answer>
struct Caller {
    QList<Answer> answers;
    int errors = 0;

    std::shared_ptr<OverlayContinuationSession<Answer>> session()
    {
        return std::make_shared<OverlayContinuationSession<Answer>>(
            QUuid::createUuid(), std::make_exception_ptr(Cancelled()), [this](OverlayOutcome<Answer> outcome) {
                // Index 0 holds the answer, index 1 the exception pointer, whose type can be told
                // only by rethrowing it.
                if (outcome.index() == 0) {
                    answers.append(std::get<0>(outcome));
                    return;
                }
                try {
                    std::rethrow_exception(std::get<1>(outcome));
                } catch (const Cancelled&) {
                    ++errors;
                }
            });
    }
    int resumptions() const { return int(answers.size()) + errors; }
};

TEST(OverlaySessionRegistry, RegisteringCancelsThePreviousSession)
{
    OverlaySessionRegistry registry;
    Caller<int> a;
    Caller<int> b;
    auto sessionA = a.session();
    auto sessionB = b.session();

    registry.registerSession(sessionA);  // into an empty registry: cancels nothing
    EXPECT_EQ(a.resumptions(), 0);
    EXPECT_TRUE(registry.isActive(sessionA->id()));

    registry.registerSession(sessionB);
    // Already counted when registerSession() returns: the displaced caller is resumed within the
    // call.
    EXPECT_EQ(a.errors, 1);
    EXPECT_FALSE(registry.isActive(sessionA->id()));
    EXPECT_TRUE(registry.isActive(sessionB->id()));
    EXPECT_EQ(b.resumptions(), 0);

    // The displaced session's handlers get nothing and leave the current one registered.
    EXPECT_EQ(registry.takeSession(sessionA->id()), nullptr);
    EXPECT_EQ(registry.takeContinuationSession<int>(sessionA->id()), nullptr);
    EXPECT_TRUE(registry.isActive(sessionB->id()));

    auto taken = registry.takeContinuationSession<int>(sessionB->id());
    ASSERT_EQ(taken, sessionB);
    EXPECT_EQ(registry.activeSession(), nullptr);
    EXPECT_EQ(registry.takeSession(sessionB->id()), nullptr);  // already taken
    // Taking did not use up the session: it is still pending, so this 7 is what resumes the
    // caller.
    taken->complete(7);
    EXPECT_EQ(b.answers, QList<int>{7});
}

TEST(OverlaySessionRegistry, WrongAnswerTypeIsNotTaken)
{
    OverlaySessionRegistry registry;
    Caller<int> caller;
    auto session = caller.session();
    registry.registerSession(session);
    // A request for the wrong answer type gets null and leaves the session registered, so the
    // caller waiting on it is not lost and the untyped take below still finds it.
    EXPECT_EQ(registry.takeContinuationSession<QString>(session->id()), nullptr);
    EXPECT_TRUE(registry.isActive(session->id()));
    EXPECT_EQ(registry.takeSession(session->id()), session);
}

TEST(OverlaySessionRegistry, EmptyRegistryMatchesNothing)
{
    OverlaySessionRegistry registry;
    // The null id is tried as well, because an empty slot must not pass for a session whose id is
    // null.
    for (const QUuid& id : {QUuid(), QUuid::createUuid()}) {
        EXPECT_FALSE(registry.isActive(id));
        EXPECT_EQ(registry.takeSession(id), nullptr);
    }
    EXPECT_FALSE(registry.cancelActiveSession());
}

TEST(OverlaySessionRegistry, ACallerIsResumedAtMostOnce)
{
    // The first call decides the outcome. In "cancel then complete" the error is delivered,
    // complete(1) returns false, and the caller ends with 0 answers and 1 error.
    struct Case {
        const char* name;
        std::function<void(OverlayContinuationSession<int>&)> first;
        std::function<bool(OverlayContinuationSession<int>&)> second;  // true when it delivered
        int answers;
        int errors;
    } cases[] = {
        {"complete then cancel", [](auto& s) { s.complete(1); }, [](auto& s) { return s.cancel(); }, 1, 0},
        {"cancel then complete", [](auto& s) { s.cancel(); }, [](auto& s) { return s.complete(1); }, 0, 1},
        {"cancel twice", [](auto& s) { s.cancel(); }, [](auto& s) { return s.cancel(); }, 0, 1},
        {"complete twice", [](auto& s) { s.complete(1); }, [](auto& s) { return s.complete(2); }, 1, 0},
    };
    for (const Case& c : cases) {
        Caller<int> caller;
        auto session = caller.session();
        c.first(*session);
        EXPECT_FALSE(c.second(*session)) << c.name;
        EXPECT_FALSE(session->isPending()) << c.name;
        EXPECT_EQ(caller.answers.size(), c.answers) << c.name;
        EXPECT_EQ(caller.errors, c.errors) << c.name;
    }
}

TEST(OverlaySessionRegistry, CancellingWhatIsOpenSeesAnEmptySlot)
{
    OverlaySessionRegistry registry;
    bool slotEmptyDuringCancel = false;
    auto session = std::make_shared<OverlayContinuationSession<int>>(
        QUuid::createUuid(), std::make_exception_ptr(Cancelled()),
        [&](OverlayOutcome<int>) { slotEmptyDuringCancel = registry.activeSession() == nullptr; });
    registry.registerSession(session);
    EXPECT_TRUE(registry.cancelActiveSession());
    EXPECT_TRUE(slotEmptyDuringCancel);
    // False now, since there is nothing left to cancel.
    EXPECT_FALSE(registry.cancelActiveSession());
}

TEST(OverlaySessionRegistry, ASessionRegisteredByACancelledCallerIsNotLost)
{
    OverlaySessionRegistry registry;
    Caller<int> reentrant;
    auto inner = reentrant.session();
    auto outer = std::make_shared<OverlayContinuationSession<int>>(
        QUuid::createUuid(), std::make_exception_ptr(Cancelled()),
        [&](OverlayOutcome<int>) { registry.registerSession(inner); });
    Caller<int> newest;
    auto latest = newest.session();

    registry.registerSession(outer);
    // Cancelling outer makes its handler register inner in the middle of this call. Inner must
    // then be cancelled in its turn, not silently overwritten, or its caller would wait for ever;
    // latest still ends up in the slot.
    registry.registerSession(latest);
    EXPECT_EQ(reentrant.errors, 1);
    EXPECT_TRUE(registry.isActive(latest->id()));
}

} // namespace
} // namespace tavrinox
