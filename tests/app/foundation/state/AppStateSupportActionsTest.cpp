/*
 * Runs the support actions of AppState against fakes: opening the save folder, showing the recent
 * capture, the debug report and mode, choosing a folder and the capture check. A test sets how a
 * fake answers, calls the action, and then compares what the fake was asked with what the state
 * reports in its status line, recovery action and log. Most take the state from the harness; the
 * capture check builds its own, so that it can exchange the screen capture provider first.
 */
#include "tests/app/capture/FakeDesktop.h"
#include "tests/app/foundation/state/AppStateHarness.h"
#include "tests/support/AwaitTask.h"
#include "tests/support/Eventually.h"
#include "tests/support/QtPrinters.h"

#include <QDir>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

using namespace tavrinox;
using test::AppStateHarness;

namespace {
AppStateHarness english()
{
    return AppStateHarness({{"general.language.v1", QStringLiteral("english")}});
}
} // namespace

TEST(AppStateSupportActions, OpenSaveFolder)
{
    // The folder opener is asked once in both rounds with the same path; its answer alone decides
    // between the success text and the recovery action.
    for (const bool opens : {true, false}) {
        SCOPED_TRACE(opens);
        AppStateHarness h = english();
        h.fakes.folderOpener->succeeds = opens;
        AppState& state = h.build();
        state.openSaveDirectory();
        EXPECT_EQ(h.fakes.folderOpener->opened, QStringList{state.saveDirectory()});
        if (opens) {
            EXPECT_EQ(state.lastStatus(), "Opened ~/Pictures/Tavrinox");
            EXPECT_TRUE(h.entry("Save directory opened"));
        } else {
            EXPECT_EQ(state.lastStatus(), "The save folder could not be opened. Choose it again on the Export or Permissions page.");
            EXPECT_EQ(state.pendingRecoveryAction(), AppRecoveryAction::revealDebugLog);
        }
    }
}

TEST(AppStateSupportActions, RecentCapture)
{
    AppStateHarness h = english();
    AppState& state = h.build();
    state.openRecentCapture();
    EXPECT_EQ(state.lastStatus(), "No recent capture yet. Start a region capture first.");
    EXPECT_EQ(state.pendingRecoveryAction(), AppRecoveryAction::captureRegion);
    EXPECT_TRUE(h.fakes.revealer->revealed.isEmpty());

    // Nothing creates this file, so the test depends on the path alone. The space in its name
    // would show if the path were split on the way to the revealer.
    const QString file = h.dir.file("home/Pictures/Tavrinox/Tavrinox 1.png");
    state.setLastResult(file);
    state.openRecentCapture();
    // The recovery offered by the failed attempt above has to go away once the action succeeds.
    EXPECT_EQ(state.pendingRecoveryAction(), std::nullopt);
    EXPECT_EQ(h.fakes.revealer->revealed, QStringList{file});  // the path as one argument
    EXPECT_EQ(state.lastStatus(), "Tavrinox 1.png");
}

// The menu bar and the error recovery reach the support actions through the state.
TEST(AppStateSupportActions, DebugReportAndDebugModeForwardToTheSupportActions)
{
    AppStateHarness h = english();
    AppState& state = h.build();
    state.copyDebugReport();
    EXPECT_EQ(state.lastStatus(), "Debug report copied");
    // The old content must be cleared before the report is written, so the order in the log
    // matters.
    EXPECT_EQ(h.fakes.pasteboard->writeLog.first(), "clear");
    state.revealDebugLog();
    EXPECT_EQ(h.fakes.revealer->revealed, QStringList{state.debugLogStore().fileURL()});
    state.setDebugMode(false);
    EXPECT_FALSE(state.isDebugModeEnabled());
    EXPECT_EQ(state.lastStatus(), "Debug mode disabled");
}

// The folder service's failures reach the one error handler: the status line and the log.
TEST(AppStateSupportActions, FailedBookmarkKeepsTheOldFolder)
{
    AppStateHarness h = english();
    h.fakes.bookmarks->failCreate = true;
    AppState& state = h.build();
    const QString before = state.saveDirectory();
    // The chosen folder really exists, so the failure can come only from creating the bookmark.
    QDir().mkpath(h.dir.file("home/Documents"));
    h.fakes.picker->answer = h.dir.file("home/Documents");
    // Choosing a folder is a task that finishes later. Its result is false, and the old folder
    // must still be in force.
    EXPECT_FALSE(test::awaitTask(state.chooseSaveDirectory(false)));
    EXPECT_EQ(state.saveDirectory(), before);
    // Only the beginning is compared, as the reason follows after the colon.
    EXPECT_TRUE(state.lastStatus().startsWith("Unable to save access for the selected folder: "));
    EXPECT_TRUE(h.entry("Error handled"));
}

TEST(AppStateSupportActions, CaptureDiagnostic)
{
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails);
        AppStateHarness h = english();
        // The services are taken out so that one can be replaced before the state receives them.
        // The harness's fakes stay readable afterwards, which the access and notification checks
        // rely on.
        AppServices services = h.fakes.take();
        std::shared_ptr<FakeScreenCaptureProvider> provider = test::makeTwoDisplayFake();
        if (fails) {
            provider->captureError = QStringLiteral("the X server went away");
        }
        services.screenCaptureProvider = provider;
        AppState state(std::move(services));

        state.runCaptureDiagnostic();
        EXPECT_TRUE(h.fakes.access->requests == 0);  // granted: the probe asks nothing
        // The capture finishes after the call has returned. Leaving the running text marks the end
        // for success and failure alike, so one wait serves both rounds.
        ASSERT_TRUE(QTest::qWaitFor([&] { return state.lastStatus() != "Running diagnostics..."; }, 5000));

        const QStringList messages = [&] {
            QStringList m;
            for (const DebugLogEntry& e : state.debugLogStore().entries()) {
                m.append(e.message);
            }
            return m;
        }();
        EXPECT_EQ(messages.first(), "Screen capture diagnostic started");
        EXPECT_TRUE(messages.contains("Screen capture permission probe"));
        EXPECT_EQ(messages.last(), "Permission snapshot");
        if (fails) {
            EXPECT_TRUE(messages.contains("Error handled"));
            EXPECT_EQ(state.pendingRecoveryAction(), AppRecoveryAction::revealDebugLog);
        } else {
            // The size is left open, because the point is that a captured size is reported, not
            // which one.
            EXPECT_TRUE(QRegularExpression("^Capture diagnostic succeeded \\d+x\\d+$").match(state.lastStatus()).hasMatch())
                << state.lastStatus().toStdString();
        }
        // The result also reaches a user who is not looking at the status line.
        ASSERT_TRUE(test::waitUntil([&] { return h.fakes.notifications->added.size() == 1; }));
        EXPECT_EQ(h.fakes.notifications->added.first().title, "Run Capture Check");
        EXPECT_EQ(h.fakes.notifications->added.first().body, state.lastStatus());
    }
}
