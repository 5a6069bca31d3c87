/*
 * Exercises the parts that keep one capture current and make older ones give way. A session holds
 * the active identifier, starting a new capture ends what was running and replaces that
 * identifier, and the guards compare against it before work goes on. Work on another thread,
 * answers delivered by callback and whole capture tasks are tested for how they carry values,
 * errors and cancellation. Whatever the cause, a capture that must stop learns it through
 * TaskCancelledError.
 */
#include "app/capture/CaptureTask.h"
#include "app/capture/ResumeOnce.h"
#include "app/capture/UserInitiatedWork.h"
#include "app/capture/flow/CaptureSessionStart.h"
#include "app/capture/flow/CaptureTaskSession.h"

#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

#include "tests/support/AwaitTask.h"
#include "tests/support/Eventually.h"

namespace tavrinox {
namespace {

TEST(CaptureTaskSession, OnlyTheActiveIdentifierPassesAndFinishesOnce)
{
    const QUuid a = QUuid::createUuid(), b = QUuid::createUuid();
    CaptureTaskSession session;
    EXPECT_FALSE(session.isActiveCaptureSession(a));  // none active: nothing matches
    EXPECT_THROW(session.ensureActiveCaptureSession(a), TaskCancelledError);
    session.activeID = a;
    EXPECT_TRUE(session.isActiveCaptureSession(a));
    EXPECT_NO_THROW(session.ensureActiveCaptureSession(a));
    EXPECT_THROW(session.ensureActiveCaptureSession(b), TaskCancelledError);
    // A late finish from another capture must leave the active one untouched, as the next line
    // confirms.
    EXPECT_FALSE(session.finishCaptureSession(b));
    EXPECT_EQ(session.activeID, a);
    EXPECT_TRUE(session.finishCaptureSession(a));
    EXPECT_FALSE(session.activeID);
    // The first finish cleared the identifier, so a repeated one matches nothing and returns
    // false.
    EXPECT_FALSE(session.finishCaptureSession(a));
}

TEST(CaptureTaskSession, ASupersededCaptureGoesOnOnlyWhileItsOutputRuns)
{
    const QUuid first = QUuid::createUuid(), second = QUuid::createUuid();
    CaptureTaskSession session;
    session.activeID = first;
    // Output has to begin while the capture is still active; it is what lets this capture go on
    // after being replaced.
    session.beginOutput(first, QStringLiteral("fullDisplay"));
    session.activeID = second;  // a newer capture began
    std::stop_source running;
    // The two guards differ only here: ensureCaptureMayContinue accepts a replaced capture whose
    // output is running, ensureCaptureSessionActive insists on the active identifier.
    EXPECT_NO_THROW(ensureCaptureMayContinue(&session, running.get_token(), first));
    EXPECT_THROW(ensureCaptureSessionActive(&session, running.get_token(), first), TaskCancelledError);
    session.beginOutput(second, QStringLiteral("region"));
    // Beginning output twice for one identifier neither adds an entry nor changes its label or
    // position.
    session.beginOutput(first, QStringLiteral("again"));  // keeps its place
    EXPECT_EQ(session.runningOutputSources(), (QStringList{"fullDisplay", "region"}));

    EXPECT_TRUE(session.endOutput(first));
    EXPECT_FALSE(session.endOutput(first));
    // With its output ended, the first capture is neither active nor running output, so nothing
    // lets it continue.
    EXPECT_THROW(ensureCaptureMayContinue(&session, running.get_token(), first), TaskCancelledError);
    EXPECT_NO_THROW(ensureCaptureMayContinue(&session, running.get_token(), second));
    std::stop_source stopped;
    stopped.request_stop();
    // A requested stop or a missing session overrides everything else, even for the active
    // capture.
    EXPECT_THROW(ensureCaptureMayContinue(&session, stopped.get_token(), second), TaskCancelledError);
    EXPECT_THROW(ensureCaptureMayContinue(nullptr, running.get_token(), second), TaskCancelledError);
}

// An editor session that records whether its waiting caller was resumed.
class EditSession : public OverlayCancellableSession {
public:
    explicit EditSession(bool pending) : pending_(pending) {}
    QUuid id() const override { return id_; }
    // Returns true only for the call that actually ends a pending wait; afterwards, or if nobody
    // was waiting, it returns false.
    bool cancel() override { return std::exchange(pending_, false); }

private:
    QUuid id_ = QUuid::createUuid();
    bool pending_;
};

// Records the steps a new session takes, in order.
class RecordedParticipants : public CaptureSessionParticipants {
public:
    explicit RecordedParticipants(OverlaySessionRegistry& annotations) : annotations_(annotations) {}

    void cancelCaptureTask() override { steps.append("capture task"); }
    void cancelScrollingCaptureTask() override { steps.append("scrolling task"); }
    void clearScrollingCaptureState() override { steps.append("scrolling state"); }
    void dismissScrollingProgress() override { steps.append("scrolling panel"); }
    void cancelSelectionOverlay() override { steps.append("selection overlay"); }
    // Handing out the registry lets beginCaptureSession cancel the editor session itself, so no
    // step is recorded for that.
    OverlaySessionRegistry* annotationSessions() override { return &annotations_; }
    void closeAnnotationWindows() override
    {
        EXPECT_FALSE(annotations_.activeSession());  // emptied before the windows close
        steps.append("editor windows");
    }
    void cancelColorPicker() override { steps.append("colour picker"); }

    QStringList steps;

private:
    OverlaySessionRegistry& annotations_;
};

TEST(BeginCaptureSession, EndsEverythingRunningInOrderThenIssuesANewIdentifier)
{
    // The editor windows are closed only when cancelling the session reports that a caller was
    // waiting. An editor left open with nobody waiting keeps its windows, though it too leaves the
    // registry.
    for (const bool editWaiting : {true, false}) {
        OverlaySessionRegistry annotations;
        annotations.registerSession(std::make_shared<EditSession>(editWaiting));
        RecordedParticipants p(annotations);

        CaptureTaskSession session;
        const QUuid old = QUuid::createUuid();
        session.activeID = old;
        const QUuid id = beginCaptureSession(session, p);
        EXPECT_EQ(session.activeID, id);
        EXPECT_NE(id, old);
        QStringList expected{"capture task", "scrolling task", "scrolling state", "scrolling panel",
                             "selection overlay"};
        if (editWaiting) {
            expected.append("editor windows");
        }
        expected.append("colour picker");
        EXPECT_EQ(p.steps, expected) << editWaiting;
        EXPECT_FALSE(annotations.activeSession());
    }
}

// The base class is used as it stands, so its default steps must be enough for a new identifier to
// be issued.
TEST(BeginCaptureSession, StepsAnOwnerLeavesOutDoNothing)
{
    CaptureTaskSession session;
    CaptureSessionParticipants none;
    const QUuid id = beginCaptureSession(session, none);
    EXPECT_TRUE(session.isActiveCaptureSession(id));
}

TEST(EnsureCaptureSessionActive, FailsForAGoneOwnerACancelledTaskOrASupersededSession)
{
    CaptureTaskSession session;
    const QUuid id = QUuid::createUuid();
    session.activeID = id;
    std::stop_source running, cancelled;
    cancelled.request_stop();
    // This call passes; each one below changes a single argument, so each failure has one cause.
    EXPECT_NO_THROW(ensureCaptureSessionActive(&session, running.get_token(), id));
    EXPECT_THROW(ensureCaptureSessionActive(nullptr, running.get_token(), id), TaskCancelledError);
    EXPECT_THROW(ensureCaptureSessionActive(&session, cancelled.get_token(), id), TaskCancelledError);
    EXPECT_THROW(ensureCaptureSessionActive(&session, running.get_token(), QUuid::createUuid()), TaskCancelledError);
}

TEST(RunUserInitiatedWork, ReturnsTheValueOffTheCallingThread)
{
    std::stop_source caller;
    const QThread* gui = QThread::currentThread();
    // Atomic because the work writes it on another thread while this one reads it.
    std::atomic<const QThread*> ranOn{nullptr};
    const int value = test::awaitTask(runUserInitiatedWork(caller.get_token(), [&] {
        ranOn = QThread::currentThread();
        return 42;
    }));
    EXPECT_EQ(value, 42);
    EXPECT_NE(ranOn.load(), gui);
}

TEST(RunUserInitiatedWork, PassesTheWorksErrorOn)
{
    std::stop_source caller;
    // The return type is spelled out because a lambda that only throws would otherwise return
    // void.
    EXPECT_THROW(test::awaitTask(runUserInitiatedWork(caller.get_token(),
                                                      []() -> int { throw std::runtime_error("encoder"); })),
                 std::runtime_error);
}

// Cancellation is checked before the work is handed over, so the caller gets the error without any
// side effect.
TEST(RunUserInitiatedWork, AnAlreadyCancelledCallerNeverStartsTheWork)
{
    std::stop_source caller;
    caller.request_stop();
    std::atomic<bool> ran{false};
    EXPECT_THROW(test::awaitTask(runUserInitiatedWork(caller.get_token(), [&] {
                     ran = true;
                     return 1;
                 })),
                 TaskCancelledError);
    EXPECT_FALSE(ran);
}

TEST(RunUserInitiatedWork, CancellingTheCallerReachesTheWorkAndDropsItsValue)
{
    std::stop_source caller;
    std::atomic<bool> started{false}, sawStop{false};
    // Work that accepts a token can notice the cancellation; work without that parameter simply
    // runs to its end.
    QCoro::Task<int> task = runUserInitiatedWork(caller.get_token(), [&](std::stop_token token) {
        started = true;
        // Bounds the loop to five seconds, so a stop that never arrives fails the test instead of
        // hanging it.
        QDeadlineTimer deadline(5000);
        while (!token.stop_requested() && !deadline.hasExpired()) {
            QThread::msleep(1);
        }
        sawStop = token.stop_requested();
        // The work finishes normally with 7, but its caller was cancelled meanwhile and gets the
        // error instead.
        return 7;  // a value all the same
    });
    // Cancelling before the work has begun would repeat the previous test, and sawStop would stay
    // false.
    ASSERT_TRUE(test::waitUntil([&] { return started.load(); }));
    caller.request_stop();
    EXPECT_THROW(test::awaitTask(std::move(task)), TaskCancelledError);
    EXPECT_TRUE(sawStop);
}

TEST(ResumeOnce, TheFirstOutcomeWinsAndTheWaiterResumesLater)
{
    const ResumeOnce<int> answer;
    bool resumed = false;
    int got = 0;
    // State is passed as parameters, not captured: the lambda object is gone after this statement,
    // while its coroutine lives on. The copy of answer shares its outcome with the original.
    auto waiter = [](ResumeOnce<int> a, bool& resumed, int& got) -> QCoro::Task<> {
        got = co_await a;
        resumed = true;
    }(answer, resumed, got);
    // The waiter is already suspended here. resume() stores 3 and returns before the waiter runs,
    // so the caller's own code is never re-entered.
    EXPECT_TRUE(answer.resume(3));
    EXPECT_FALSE(resumed);  // not inside the callback that delivered
    EXPECT_FALSE(answer.resume(4));
    EXPECT_FALSE(answer.fail(std::make_exception_ptr(std::runtime_error("late"))));
    ASSERT_TRUE(test::waitUntil([&] { return resumed; }));
    EXPECT_EQ(got, 3);
}

TEST(ResumeOnce, AFailureIsThrownAtTheWaiter)
{
    const ResumeOnce<int> answer;
    // The failure arrives before anyone waits and is kept until the waiter asks for it.
    answer.fail(std::make_exception_ptr(std::runtime_error("cancelled")));
    auto wait = [](ResumeOnce<int> a) -> QCoro::Task<int> { co_return co_await a; };
    EXPECT_THROW(test::awaitTask(wait(answer)), std::runtime_error);
}

TEST(CaptureTask, CancellationIsSeenAtTheNextCheck)
{
    const ResumeOnce<int> gate;
    QStringList seen;
    // The body uses its captured list again after being suspended, so start() has to keep the
    // lambda alive until the task ends.
    auto task = CaptureTask::start([gate, &seen](std::stop_token token) -> QCoro::Task<> {
        seen.append("started");
        try {
            checkCancellation(token);
            const int value = co_await gate;
            seen.append(QString::number(value));
            checkCancellation(token);
            seen.append("not reached");
        } catch (const TaskCancelledError&) {
            seen.append("cancelled");
        }
    });
    // start() runs the body at once up to its first suspension, which is the wait on the gate.
    EXPECT_EQ(seen, QStringList{"started"});
    EXPECT_FALSE(task->isFinished());
    // Cancelling only marks the token and does not wake the waiter. The value 1 is therefore still
    // delivered and recorded, and the next check throws.
    task->cancel();
    gate.resume(1);
    ASSERT_TRUE(test::waitUntil([&] { return task->isFinished(); }));
    EXPECT_EQ(seen, (QStringList{"started", "1", "cancelled"}));
}

} // namespace
} // namespace tavrinox
