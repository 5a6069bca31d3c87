/*
 * Feeds exceptions to AppState::handleError and recovery actions to performRecoveryAction, then
 * reads back what they leave behind: the status line, the pending permission, the pending recovery
 * action, debug log entries and notifications. The state runs on the harness's fakes, which stand
 * in for screen access, notifications, the file revealer and the folder opener. The fakes are set
 * up before build(), and the tests can also change or read them afterwards. The last test needs no
 * state and calls a text function directly.
 */
#include "app/capture/ScreenCaptureKitCaptureError.h"
#include "app/capture/scrolling/ScrollingCaptureTypes.h"
#include "app/foundation/errors/AppErrorKinds.h"
#include "app/output/flows/FlowAvailabilityText.h"
#include "core/concurrency/Cancellation.h"
#include "tests/app/foundation/state/AppStateHarness.h"
#include "tests/support/Eventually.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace tavrinox;
using test::AppStateHarness;

namespace {

// Carries nothing but its what() text, which the tests expect on the status line word for word.
class EmptyImageError : public std::exception {
public:
    const char* what() const noexcept override { return "The picked area has no pixels."; }
};

// Stores the language up front so that literal texts such as "Ready" can be compared whatever the
// locale of the machine.
AppStateHarness english()
{
    return AppStateHarness({{"general.language.v1", QStringLiteral("english")}});
}

} // namespace

TEST(AppStateErrorHandling, CancellationResetsToReadyAndLogsNoFailure)
{
    AppStateHarness h = english();
    AppState& state = h.build();
    // All three values are set away from their resting state first; otherwise the expectations
    // after handleError would also hold if it did nothing.
    state.setPendingPermission(PrivacyPermission::screenRecording);
    state.setPendingRecoveryAction(AppRecoveryAction::openScreenRecordingSettings);
    state.setLastStatus("Something failed");

    state.handleError(std::make_exception_ptr(CancellationError()));

    EXPECT_EQ(state.lastStatus(), "Ready");
    EXPECT_EQ(state.pendingPermission(), std::nullopt);
    EXPECT_EQ(state.pendingRecoveryAction(), std::nullopt);
    // A cancellation has its own log entry. The absence of "Error handled" shows that it did not
    // go down the path failures take.
    EXPECT_TRUE(h.entry("Operation cancelled by user"));
    EXPECT_FALSE(h.entry("Error handled"));
}

TEST(AppStateErrorHandling, FailuresShowTheirPresentationAndReplaceEarlierOnes)
{
    AppStateHarness h = english();
    h.fakes.access->granted = false;
    AppState& state = h.build();

    // The message holds a path under a home directory. The status line must show the general
    // denial text instead of this message, and the logged error must not contain the path.
    state.handleError(std::make_exception_ptr(
        ScreenCaptureKitCaptureError::captureFailed("permission denied for /home/alice/secret.png")));
    EXPECT_EQ(state.pendingPermission(), PrivacyPermission::screenRecording);
    EXPECT_EQ(state.pendingRecoveryAction(), AppRecoveryAction::openScreenRecordingSettings);
    EXPECT_EQ(state.lastStatus(), state.strings().text(AppStringKey::screenRecordingDenied));
    const auto handled = h.entry("Error handled");
    // An assert rather than an expect, because the lines below dereference the optional.
    ASSERT_TRUE(handled);
    EXPECT_EQ(handled->level, DebugLogLevel::error);
    EXPECT_FALSE(handled->metadata.value("error").contains("/home/alice")) << handled->metadata.value("error").toStdString();
    EXPECT_TRUE(h.entry("ScreenCaptureKit failure treated as screen recording denial"));

    // Not a cancellation: its own text, the log as recovery, the permission cleared.
    state.handleError(std::make_exception_ptr(EmptyImageError()));
    // The same state still holds the denial from the first failure, so these values show
    // replacement: the permission goes from screenRecording to none and the action from
    // openScreenRecordingSettings to revealDebugLog.
    EXPECT_EQ(state.lastStatus(), "The picked area has no pixels.");
    EXPECT_EQ(state.pendingPermission(), std::nullopt);
    EXPECT_EQ(state.pendingRecoveryAction(), AppRecoveryAction::revealDebugLog);
}

// The main window, where the status line shows, is mostly closed: a capture the session refused
// and a scrolling capture that ended without an image are also told in a notification; other
// failures only on the status line.
TEST(AppStateErrorHandling, RefusedScreenAndFailedScrollingCapturesAreNotified)
{
    AppStateHarness h = english();
    h.fakes.access->granted = false;
    h.fakes.notifications->status = NotificationAuthorizationStatus::authorized;
    AppState& state = h.build();
    // A reference to the fake's own list, so notifications added later show up in it.
    const QList<NotificationRequest>& added = h.fakes.notifications->added;

    // The order matters for the indexes below: the first failure must add nothing, which makes the
    // scrolling failure added[0] and the refused capture added[1].
    state.handleError(std::make_exception_ptr(EmptyImageError()));
    state.handleError(std::make_exception_ptr(ScrollingCaptureServiceError::couldNotAlignFrames()));
    state.handleError(std::make_exception_ptr(ScreenCaptureKitCaptureError::captureFailed(
        "Screen capture is not allowed in a Wayland session: its X server (XWayland) shows only X11 windows.")));
    // Notifications may arrive after handleError has returned, hence the wait. It accepts more
    // than two so that the exact count below can report an extra one, and the assert keeps
    // added[0] and added[1] within the list.
    ASSERT_TRUE(test::waitUntil([&] { return added.size() >= 2; }));
    EXPECT_EQ(added.size(), 2);
    EXPECT_EQ(added[0].title, "Capture failed");
    EXPECT_TRUE(added[0].body.startsWith("The page changed too much to stitch reliably.")) << added[0].body.toStdString();
    EXPECT_EQ(added[1].title, "Capture failed");
    // The body is the denial text of the current language, not the message given to the exception.
    EXPECT_EQ(added[1].body, state.strings().text(AppStringKey::screenRecordingDenied));
    EXPECT_TRUE(added[1].body.contains("X11 session")) << added[1].body.toStdString();
}

TEST(AppStateErrorHandling, RecoveryActions)
{
    // keepsButton tells whether the pending action is still set after it has been performed;
    // expectedLog is an entry the action must leave in the debug log.
    struct Case {
        AppRecoveryAction action;
        bool keepsButton;
        const char* expectedLog;
    };
    const Case cases[] = {
        {AppRecoveryAction::openScreenRecordingSettings, true, "Opening PermissionFlow guidance"},
        {AppRecoveryAction::revealDebugLog, true, "Debug log revealed"},
        {AppRecoveryAction::captureRegion, false, "Capture requested"},
        {AppRecoveryAction::captureScrollingRegion, false, "Capture requested"},
        {AppRecoveryAction::openSaveFolder, false, "Save directory opened"},
        {AppRecoveryAction::recheckPermissions, true, "Permission snapshot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rawValue(c.action).toStdString());
        // A new harness for each case, so a log entry or pending action left by one case cannot
        // satisfy the next.
        AppStateHarness h = english();
        // Access stays denied, which is why recheckPermissions keeps its button here; the next
        // test shows it cleared once access is granted.
        h.fakes.access->granted = false;
        AppState& state = h.build();
        QDir().mkpath(state.saveDirectory());
        std::optional<PermissionGuidanceRequest> guidance;
        // Connected before the action runs, since a signal emitted earlier would be lost.
        QObject::connect(&state, &AppState::permissionGuidanceRequested,
                         [&](const PermissionGuidanceRequest& r) { guidance = r; });
        state.setPendingRecoveryAction(c.action);

        state.performRecoveryAction(c.action);

        // Both captures log the same "Capture requested", so the context of the permission probe
        // is what tells them apart: "region" or "scrolling". The pending action is not compared
        // here, as the capture's own outcome may set it again.
        if (c.action == AppRecoveryAction::captureRegion || c.action == AppRecoveryAction::captureScrollingRegion) {
            // The capture it starts reports on its own (here: no screen to freeze).
            const auto probe = h.entry("Screen capture permission probe");
            ASSERT_TRUE(probe);
            EXPECT_EQ(probe->metadata.value("context"),
                      c.action == AppRecoveryAction::captureRegion ? "region" : "scrolling");
        } else {
            EXPECT_EQ(state.pendingRecoveryAction().has_value(), c.keepsButton);
        }
        EXPECT_TRUE(h.entry(c.expectedLog));
        switch (c.action) {
        case AppRecoveryAction::openScreenRecordingSettings:
            ASSERT_TRUE(guidance);
            EXPECT_EQ(guidance->pane, "Privacy_ScreenCapture");
            break;
        case AppRecoveryAction::revealDebugLog:
            EXPECT_EQ(h.fakes.revealer->revealed, QStringList{state.debugLogStore().fileURL()});
            break;
        case AppRecoveryAction::openSaveFolder:
            EXPECT_EQ(h.fakes.folderOpener->opened, QStringList{state.saveDirectory()});
            break;
        default:
            break;
        }
    }
}

TEST(AppStateErrorHandling, RecheckClearsTheButtonOnceScreenCaptureIsGranted)
{
    AppStateHarness h = english();
    h.fakes.access->granted = false;
    AppState& state = h.build();
    state.setPendingPermission(PrivacyPermission::screenRecording);
    state.setPendingRecoveryAction(AppRecoveryAction::recheckPermissions);

    state.performRecoveryAction(AppRecoveryAction::recheckPermissions);
    EXPECT_EQ(state.pendingRecoveryAction(), AppRecoveryAction::recheckPermissions);

    // Access changes after the state was built and after one recheck, so the second recheck passes
    // only if it asks again instead of reusing the earlier answer.
    h.fakes.access->granted = true;
    state.performRecoveryAction(AppRecoveryAction::recheckPermissions);
    EXPECT_EQ(state.pendingRecoveryAction(), std::nullopt);
    EXPECT_EQ(state.pendingPermission(), std::nullopt);
}

// The feature name goes into a sentence of the given language, and its form differs: Spanish sets
// the name off with a colon.
TEST(AppStateCaptureFlows, FlowsNotBuiltYetSayHowOnTheStatusLine)
{
    EXPECT_EQ(captureFlowUnavailableText("OCR", AppLanguage::english), "OCR is not available yet.");
    EXPECT_EQ(captureFlowUnavailableText("OCR", AppLanguage::japanese), "OCR はまだ利用できません。");
    EXPECT_EQ(captureFlowUnavailableText("OCR", AppLanguage::spanish), "OCR: aún no está disponible.");
}
