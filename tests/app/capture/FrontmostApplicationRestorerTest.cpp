/*
 * Checks how the restorer keeps track of the last foreign application in front and brings it back
 * later. A fake workspace plays the desktop: tests set what is frontmost, which processes have
 * quit and whether activation is refused, then read back the activations requested. Tracking
 * starts with start() and gets its news through the event loop, so tests deliver events before
 * looking. restore() is a coroutine that asks once, then looks again after each pause until it
 * succeeds, runs out of attempts or is cancelled.
 */
#include "app/capture/FrontmostApplicationRestorer.h"
#include "app/foundation/concurrency/TaskCancellation.h"
#include "platform/fake/FakeApplicationWorkspace.h"
#include "tests/support/AwaitTask.h"
#include "tests/support/Eventually.h"

#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>

namespace tavrinox {
namespace {

using namespace std::chrono_literals;

const RunningApplication editor{200, 11, "Editor"};
const RunningApplication browser{300, 22, "Browser"};

class FrontmostApplicationRestorerTest : public ::testing::Test {
protected:
    // Carries the workspace's own process identifier, which is what makes it count as this program
    // and not as a foreign one.
    RunningApplication self() const { return RunningApplication{workspace.ownProcess, 99, "Tavrinox"}; }
    void deliver() { QCoreApplication::processEvents(); }

    // Declared before the restorer, which is constructed from it.
    FakeApplicationWorkspace workspace;
    FrontmostApplicationRestorer restorer{workspace};
};

TEST_F(FrontmostApplicationRestorerTest, FollowsActivationsOnlyOnceStartedAndNeverRecordsItself)
{
    workspace.makeFrontmost(editor);
    deliver();
    EXPECT_FALSE(restorer.lastExternalFrontmostApplication());

    restorer.start();
    // A second start must be harmless. The editor is known right after it without any event being
    // delivered, so start() itself takes in the application already in front.
    restorer.start();
    EXPECT_EQ(restorer.lastExternalFrontmostApplication(), editor);
    workspace.makeFrontmost(browser);
    deliver();
    EXPECT_EQ(restorer.lastExternalFrontmostApplication(), browser);
    workspace.makeFrontmost(self());
    deliver();
    EXPECT_EQ(restorer.lastExternalFrontmostApplication(), browser);
}

TEST_F(FrontmostApplicationRestorerTest, RememberPrefersTheFrontmostThenTheLastOther)
{
    restorer.start();
    workspace.makeFrontmost(editor);
    deliver();
    EXPECT_EQ(restorer.rememberFrontmostApplication(), editor);

    workspace.frontmost = self();  // our own window came forward (e.g. the main window)
    EXPECT_EQ(restorer.rememberFrontmostApplication(), editor);

    // Now neither candidate is usable: this program is in front and the remembered editor has
    // quit, so nothing is returned.
    workspace.terminatedProcesses.insert(editor.processIdentifier);
    EXPECT_EQ(restorer.rememberFrontmostApplication(), std::nullopt);

    workspace.frontmost = browser;
    EXPECT_EQ(restorer.rememberFrontmostApplication(), browser);
    // The browser was put in front without an activation notice, so it was the remember call
    // itself that recorded it.
    EXPECT_EQ(restorer.lastExternalFrontmostApplication(), browser);
}

TEST_F(FrontmostApplicationRestorerTest, RestoreOutcomes)
{
    struct Case {
        const char* name;
        std::optional<RunningApplication> application;
        bool terminated;
        bool refuses;
        int attempts;
        bool expected;
        int activations;
    } cases[] = {
        {"none", std::nullopt, false, false, 3, false, 0},
        {"quit since", editor, true, false, 3, false, 0},
        {"comes forward", editor, false, false, 3, true, 1},
        {"zero attempts answers at once", editor, false, false, 0, true, 1},
        {"desktop refuses", editor, false, true, 3, false, 1},
        {"desktop refuses, zero attempts", editor, false, true, 0, false, 1},
    };
    // In the refused case three attempts still give one activation: the later attempts only look
    // and don't ask again. An application that has quit isn't asked at all. Each row gets its own
    // workspace, so the counts start from zero.
    for (const auto& c : cases) {
        FakeApplicationWorkspace ws;
        ws.frontmost = self();
        ws.refusesActivation = c.refuses;
        if (c.terminated) {
            ws.terminatedProcesses.insert(editor.processIdentifier);
        }
        FrontmostApplicationRestorer r(ws);
        QCoro::Task<bool> restoring = r.restore(c.application, c.attempts, 5ms);
        if (c.attempts == 0) {
            // Answered within the call: no pause, not even one turn of the event loop.
            EXPECT_TRUE(restoring.isReady()) << c.name;
        }
        EXPECT_EQ(test::awaitTask(std::move(restoring)), c.expected) << c.name;
        EXPECT_EQ(ws.activations.size(), c.activations) << c.name;
    }
}

TEST_F(FrontmostApplicationRestorerTest, LateActivationIsSeenByALaterAttempt)
{
    workspace.frontmost = self();
    workspace.refusesActivation = true;
    // The request is refused at first and the editor comes forward after about 30 ms. Forty
    // attempts 10 ms apart leave ample time for a later look to find it.
    QTimer::singleShot(30, [&] { workspace.makeFrontmost(editor); });
    EXPECT_TRUE(test::awaitTask(restorer.restore(editor, 40, 10ms)));
}

TEST_F(FrontmostApplicationRestorerTest, CancellationEndsTheWait)
{
    workspace.frontmost = self();
    workspace.refusesActivation = true;

    std::stop_source before;
    before.request_stop();
    // Cancellation is reported by an exception, which keeps it apart from the false of a restore
    // that failed.
    EXPECT_THROW(test::awaitTask(restorer.restore(editor, 3, 1ms, before.get_token())), TaskCancelledError);

    // Stopped during the first pause of an hour: the pause itself is cut short.
    std::stop_source during;
    QCoro::Task<bool> restoring = restorer.restore(editor, 40, 1h, during.get_token());
    // Makes sure the task is waiting in its pause when the stop arrives; otherwise the test would
    // only repeat the case above.
    ASSERT_FALSE(restoring.isReady());
    during.request_stop();
    // A task that ended with an exception is ready too, so this waits for the end, and the
    // exception comes out when the task is awaited below.
    ASSERT_TRUE(test::waitUntil([&] { return restoring.isReady(); })) << "the pause went on after the stop";
    EXPECT_THROW(test::awaitTask(std::move(restoring)), TaskCancelledError);
}

} // namespace
} // namespace tavrinox
