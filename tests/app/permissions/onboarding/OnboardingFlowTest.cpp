// The setup's behaviour over the program's objects and fake platform services: the primary action of each
// step, the permission step's notification question and guidance, the relaunch after access
// was granted, the time limit that gives a hung action's button back, and the step dots.

#include "app/permissions/onboarding/OnboardingFlow.h"

#include <QDir>

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include "app/foundation/models/CaptureFolders.h"
#include "app/foundation/models/CaptureStatusModel.h"
#include "app/foundation/models/LaunchAtLoginModel.h"
#include "app/foundation/shortcuts/ShortcutBindings.h"
#include "app/permissions/PermissionStatusController.h"
#include "app/permissions/onboarding/OnboardingProgress.h"
#include "app/permissions/onboarding/OnboardingService.h"
#include "app/settings/InterfaceTexts.h"
#include "tests/support/Eventually.h"
#include "tests/app/ui/PageTestSupport.h"
#include "tests/support/PageDependenciesFixture.h"

using namespace std::chrono_literals;

namespace tavrinox {
namespace {

// Set the fakes before start(), since building the program may already read them. The flow is a
// member of the derived struct, so it is destroyed before the base fixture that owns the objects
// it works on.
struct FlowHarness : test::PageDependenciesFixture {
    using PageDependenciesFixture::PageDependenciesFixture;
    std::unique_ptr<OnboardingFlow> flow;

    // The program has to be built first because the flow is constructed from its parts. Until this
    // has run, flow is null and idle() must not be called.
    OnboardingFlow& start()
    {
        MainWindowDependencies& program = build();
        flow = std::make_unique<OnboardingFlow>(program.pages.settings, program.pages.permissions,
                                                program.notifications, program.onboarding);
        return *flow;
    }
    // Read from the onboarding progress rather than from the flow, so the tests see the step that
    // the rest of the program sees.
    OnboardingStep step() { return pages().onboarding.progress().step(); }
    QString text(AppStringKey key) { return pages().texts.strings().text(key); }
    bool idle() const { return !flow->isPerformingAction(); }
};

// The shortest path through the permission step: with access present, neither the notification
// question nor the guidance appears, and no restart is noted as pending.
TEST(OnboardingFlow, GrantedAccessMovesOnWithoutAskingOrGuiding)
{
    FlowHarness h;
    h.fakes.access->granted = true;
    OnboardingFlow& flow = h.start();
    ASSERT_EQ(h.step(), OnboardingStep::permissions);

    flow.performPrimaryAction();
    // The permission action runs asynchronously and may outlast the call, so its results are read
    // once the flow is idle again.
    ASSERT_TRUE(test::waitUntil([&] { return h.idle(); }, 5s, "the permission action's end"));
    EXPECT_EQ(h.step(), OnboardingStep::shortcuts);
    EXPECT_EQ(h.fakes.notifications->authorizationRequests, 0);
    EXPECT_EQ(h.guidanceRequests(), 0);
    EXPECT_FALSE(h.pages().onboarding.progress().permissionRestartPending());
}

// The notification question depends on the status alone, whereas guidance and the restart flag
// follow from the missing access and are the same in all three rows.
TEST(OnboardingFlow, MissingAccessAsksForNotificationsOnceThenGuides)
{
    struct Case {
        const char* name;
        NotificationAuthorizationStatus status;
        int requests;
        NotificationAuthorizationStatus published;
    };
    // Just the undecided status leads to a request; the fake then grants it, so the published
    // status moves from notDetermined to authorized. A denied status stays denied and is not asked
    // again.
    const Case cases[] = {
        {"undecided: asked", NotificationAuthorizationStatus::notDetermined, 1, NotificationAuthorizationStatus::authorized},
        {"allowed: not asked", NotificationAuthorizationStatus::authorized, 0, NotificationAuthorizationStatus::authorized},
        {"denied: not asked", NotificationAuthorizationStatus::denied, 0, NotificationAuthorizationStatus::denied},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new harness for each row starts the request and guidance counters at zero and keeps
        // one row's stored flag out of the next.
        FlowHarness h;
        h.fakes.access->granted = false;
        h.fakes.notifications->status = c.status;
        OnboardingFlow& flow = h.start();

        flow.performPrimaryAction();
        ASSERT_TRUE(test::waitUntil([&] { return h.idle(); }, 5s, "the permission action's end"));
        EXPECT_EQ(h.step(), OnboardingStep::permissions);
        EXPECT_EQ(h.fakes.notifications->authorizationRequests, c.requests);
        // The published status can arrive after the action has ended, so it is polled instead of
        // read once.
        EXPECT_TRUE(test::eventuallyEqual(
            [&] { return h.pages().permissions.notificationAuthorizationStatus(); }, c.published));
        EXPECT_EQ(h.guidanceRequests(), 1);
        EXPECT_TRUE(h.pages().onboarding.progress().permissionRestartPending());
        // The flag is checked in the stored defaults as well as in memory, because the stored copy
        // is what a relaunched program resumes from.
        EXPECT_EQ(h.fakes.defaults->boolForKey("onboarding.permissionRestartPending.v1"), true);
        EXPECT_EQ(h.pages().captureStatus.lastStatus(), h.text(AppStringKey::onboardingPermissionRestartHint));
    }
}

// The failure is swallowed: guidance is still given and no message appears under the panel, since
// notifications are not needed to go on.
TEST(OnboardingFlow, AFailingNotificationRequestNeverBlocksTheStep)
{
    FlowHarness h;
    h.fakes.access->granted = false;
    h.fakes.notifications->requestFails = true;
    OnboardingFlow& flow = h.start();
    flow.performPrimaryAction();
    ASSERT_TRUE(test::waitUntil([&] { return h.idle(); }, 5s, "the permission action's end"));
    EXPECT_EQ(h.guidanceRequests(), 1);
    EXPECT_FALSE(flow.actionMessage().has_value());
}

// The relaunch the desktop may need after access is granted: a start with the flag stored
// resumes on the permission step, and the appearance check verifies and moves on.
TEST(OnboardingFlow, RelaunchWithThePendingFlagResumesOnceAccessIsThere)
{
    // These are the defaults left by the earlier run. The pending flag outranks the stored step,
    // so the start lands on permissions although "saveLocation" was saved.
    FlowHarness h({{"onboarding.step.v1", QStringLiteral("saveLocation")},
                   {"onboarding.permissionRestartPending.v1", true}});
    h.fakes.access->granted = false;  // the preflight still says no after the relaunch
    // One listed display is enough to count as proof of access.
    h.fakes.provider->content.displays.append(CaptureDisplay{});
    OnboardingFlow& flow = h.start();
    EXPECT_EQ(h.step(), OnboardingStep::permissions);
    EXPECT_TRUE(h.pages().onboarding.progress().permissionRestartPending());

    // The capture layer lists the displays: access is verified although the preflight said no.
    flow.checkPermissionQuietly();
    // The check returns before its answer is in, so the step is polled. The assertion ends the
    // test here if the step never moves, as the checks below depend on it.
    ASSERT_TRUE(test::eventuallyEqual([&] { return h.step(); }, OnboardingStep::shortcuts));
    EXPECT_FALSE(h.pages().onboarding.progress().permissionRestartPending());
    // The stored flag has to be cleared too, or the next start would return to the permission step
    // again.
    EXPECT_EQ(h.fakes.defaults->boolForKey("onboarding.permissionRestartPending.v1"), false);
    EXPECT_EQ(h.pages().captureStatus.lastStatus(), h.text(AppStringKey::onboardingPermissionReady));
}

// The quiet check differs from the primary action in what it leaves out: it shows the restart hint
// but does not open the guidance.
TEST(OnboardingFlow, QuietCheckWithoutAccessKeepsTheStepAndShowsTheHint)
{
    FlowHarness h;
    h.fakes.access->granted = false;
    OnboardingFlow& flow = h.start();
    flow.checkPermissionQuietly();
    // Nothing is expected to change, so there is no condition to wait for; pending events are run
    // first so that a late step change would still be caught.
    test::settleEvents();
    EXPECT_EQ(h.step(), OnboardingStep::permissions);
    EXPECT_EQ(h.pages().captureStatus.lastStatus(), h.text(AppStringKey::onboardingPermissionRestartHint));
    EXPECT_EQ(h.guidanceRequests(), 0);
}

// A notification service that does not answer until the test lets it (at its end, so that no
// read is left waiting for ever).
class SilentNotificationCenter final : public UserNotificationCenter {
public:
    // Counts calls and never goes down, while waiting counts the reads still suspended. The test
    // needs both: one shows that a check began, the other that none is left over.
    int reads = 0;
    int waiting = 0;
    QTimer answer;  // each tick answers every read waiting then

    // The coroutine stays suspended on the timer and touches this object's members when it
    // resumes, so the object must live until waiting is back to zero.
    QCoro::Task<NotificationAuthorizationStatus> authorizationStatus() override
    {
        ++reads;
        ++waiting;
        co_await qCoro(&answer, &QTimer::timeout);
        --waiting;
        co_return NotificationAuthorizationStatus::notDetermined;
    }
    QCoro::Task<bool> requestAuthorization() override { co_return false; }
    QCoro::Task<void> add(NotificationRequest) override { co_return; }
    void setResponseHandler(ResponseHandler) override {}
};

// Uses the plain fixture instead of the harness because the notification service has to be
// replaced while the program is being built, before the flow exists.
TEST(OnboardingFlow, AHungCheckGivesTheButtonBackAfterItsTimeLimit)
{
    test::PageDependenciesFixture program;
    program.fakes.access->granted = false;
    auto silent = std::make_shared<SilentNotificationCenter>();
    MainWindowDependencies& dependencies =
        program.build([&](AppServices& services) { services.notificationCenter = silent; });
    OnboardingFlow flow(dependencies.pages.settings, dependencies.pages.permissions, dependencies.notifications,
                        dependencies.onboarding);
    // Short limits keep the test quick and stay far below the 5 s waits, so a limit that works
    // cannot be mistaken for a wait that ran out.
    flow.setActionLimits(200ms, 200ms);

    // Reads made by the start itself are let through first. If there was one, the baseline is 1
    // and the wait below needs a second read, which then belongs to the click.
    test::settleEvents();
    const int readsBefore = silent->reads;
    flow.performPrimaryAction();
    // From here on failures are recorded without leaving the test, because an early return would
    // skip the timer at the end and leave reads suspended.
    EXPECT_TRUE(test::waitUntil([&] { return silent->reads > readsBefore; }, 5s, "the notification status read"));
    EXPECT_TRUE(flow.isPerformingAction());
    // A second click while the check runs does nothing.
    const int reads = silent->reads;
    flow.performPrimaryAction();
    test::settleEvents();
    // An unchanged count shows that the second click was dropped, not queued behind the running
    // check.
    EXPECT_EQ(silent->reads, reads);
    EXPECT_TRUE(test::waitUntil([&] { return !flow.isPerformingAction(); }, 5s, "the time limit"));
    // Pressing again starts a new check.
    flow.performPrimaryAction();
    // The flag is already set when the call returns, even though the read of the timed-out check
    // is still waiting.
    EXPECT_TRUE(flow.isPerformingAction());

    // An interval of zero fires on each pass of the event loop, so this releases the abandoned
    // read and the current one, and also a read that starts afterwards.
    silent->answer.start(0);
    // Both conditions matter: no read may be suspended and the action must have ended before the
    // flow and the services are destroyed. It also shows that the late answer does no harm to the
    // flow's state.
    EXPECT_TRUE(test::waitUntil([&] { return silent->waiting == 0 && !flow.isPerformingAction(); }, 5s,
                                "the late answers"));
    silent->answer.stop();
}

// Walks one flow from shortcuts to the end, so each part starts from the state the part before it
// left behind.
TEST(OnboardingFlow, LaterStepsFollowTheirActions)
{
    FlowHarness h;
    h.fakes.access->granted = true;
    OnboardingFlow& flow = h.start();
    // Takes the permission snapshot again so that it reflects the access granted above.
    h.pages().permissions.refreshPermissionSnapshot();
    flow.goToStep(OnboardingStep::shortcuts);
    // This step moves on within the call, so no wait is needed, unlike the folder step below.
    flow.performPrimaryAction();
    EXPECT_EQ(h.step(), OnboardingStep::saveLocation);

    // A cancelled folder panel leaves nothing under the panel.
    h.fakes.picker->answer.reset();
    flow.performPrimaryAction();
    ASSERT_TRUE(test::waitUntil([&] { return h.idle(); }, 5s, "the folder panel"));
    EXPECT_EQ(h.step(), OnboardingStep::saveLocation);
    EXPECT_FALSE(flow.actionMessage().has_value());

    const QString parent = h.dir.file("home/Documents");
    // The picker fake just returns a path, so the folder it names is created here first.
    ASSERT_TRUE(QDir().mkpath(parent));
    h.fakes.picker->answer = parent;
    flow.performPrimaryAction();
    ASSERT_TRUE(test::waitUntil([&] { return h.idle(); }, 5s, "the folder panel"));
    EXPECT_EQ(h.step(), OnboardingStep::launchAtLogin);
    // The chosen folder becomes the parent: picking ".../home/Documents" stores
    // ".../home/Documents/Tavrinox", not the picked folder itself.
    EXPECT_EQ(h.pages().captureFolders.saveDirectory(), parent + "/Tavrinox");

    // A login item that cannot be registered: the status shows under the panel and the step stays.
    h.fakes.loginItem->registerError = QStringLiteral("no autostart folder");
    flow.performPrimaryAction();
    EXPECT_FALSE(flow.showsCompletion());
    // Has to be an assertion, since the next line dereferences the optional.
    ASSERT_TRUE(flow.actionMessage().has_value());
    EXPECT_EQ(*flow.actionMessage(), h.pages().captureStatus.lastStatus());

    // With the error gone, the same button on the same flow succeeds, so a failed registration
    // does not block a retry.
    h.fakes.loginItem->registerError.reset();
    flow.performPrimaryAction();
    EXPECT_TRUE(h.pages().launchAtLogin.launchAtLogin());
    // Showing the completion and finishing are two stages: the step's action leads to the first,
    // and finishOnboarding() below ends the presentation and stores the completed key.
    EXPECT_TRUE(flow.showsCompletion());
    EXPECT_TRUE(flow.celebrationStarted().isValid());

    flow.finishOnboarding();
    EXPECT_FALSE(h.pages().onboarding.progress().isPresented());
    EXPECT_TRUE(h.fakes.defaults->boolForKey("onboarding.completed.v1"));
    // Finishing also stores the section the main window is to show.
    EXPECT_EQ(h.fakes.defaults->stringForKey("selectedNavigationSection"), QStringLiteral("dashboard"));
}

// Declining still reaches the completion. The empty call list is stricter than the switch being
// off: the login item is neither registered nor unregistered.
TEST(OnboardingFlow, NotNowFinishesWithoutLaunchAtLogin)
{
    FlowHarness h;
    OnboardingFlow& flow = h.start();
    flow.goToStep(OnboardingStep::launchAtLogin);
    flow.finishWithoutLaunchAtLogin();
    EXPECT_TRUE(flow.showsCompletion());
    EXPECT_FALSE(h.pages().launchAtLogin.launchAtLogin());
    EXPECT_TRUE(h.fakes.loginItem->calls.isEmpty());
}

// The lock follows the permission snapshot, so the test refreshes it after each change to the
// fake. The first step stays open throughout, as it is where access is obtained.
TEST(OnboardingFlow, DotsAfterTheFirstAreLockedUntilCaptureIsGranted)
{
    FlowHarness h;
    h.fakes.access->granted = false;
    OnboardingFlow& flow = h.start();
    h.pages().permissions.refreshPermissionSnapshot();
    EXPECT_FALSE(flow.isStepLocked(OnboardingStep::permissions));
    EXPECT_TRUE(flow.isStepLocked(OnboardingStep::shortcuts));
    EXPECT_TRUE(flow.isStepLocked(OnboardingStep::saveLocation));
    EXPECT_TRUE(flow.isStepLocked(OnboardingStep::launchAtLogin));

    h.fakes.access->granted = true;
    h.pages().permissions.refreshPermissionSnapshot();
    for (OnboardingStep step : {OnboardingStep::permissions, OnboardingStep::shortcuts, OnboardingStep::saveLocation,
                                OnboardingStep::launchAtLogin}) {
        EXPECT_FALSE(flow.isStepLocked(step));
    }
    // Back from the first step stays; from a later one goes one back and clears the message.
    flow.goBack();
    EXPECT_EQ(h.step(), OnboardingStep::permissions);
    flow.goToStep(OnboardingStep::launchAtLogin);
    flow.goBack();
    EXPECT_EQ(h.step(), OnboardingStep::saveLocation);
    // Going back is stored as well, so a restart would resume at the step gone back to and not at
    // the furthest one reached.
    EXPECT_EQ(h.fakes.defaults->stringForKey("onboarding.step.v1"), QStringLiteral("saveLocation"));
}

// With nothing stored the method reads as "region". Choosing another writes its own key and must
// leave the shortcut map as it was.
TEST(OnboardingFlow, TheChooserWritesOnlyTheDefaultMethod)
{
    FlowHarness h;
    OnboardingFlow& flow = h.start();
    EXPECT_EQ(flow.defaultCaptureMethod(), QStringLiteral("region"));
    int changes = 0;
    QObject::connect(&flow, &OnboardingFlow::defaultCaptureMethodChanged, [&] { ++changes; });
    // A copy taken before the choice, so the comparison at the end covers the whole map and not
    // just the entry of the chosen action.
    const ShortcutMap before = h.pages().shortcuts.shortcuts();
    flow.selectDefaultCapture(CaptureAction::fullDisplay);
    EXPECT_EQ(h.fakes.defaults->stringForKey("capture.defaultMethod.v1"), QStringLiteral("fullDisplay"));
    EXPECT_EQ(flow.defaultCaptureMethod(), QStringLiteral("fullDisplay"));
    // Exactly one signal: a second one would mean the same choice is announced twice.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(h.pages().shortcuts.shortcuts(), before);
}

// The shortcut goes to the "region" entry, the default method of a fresh start, and the signal
// fires once per recording.
TEST(OnboardingFlow, RecordedShortcutIsStoredForTheRegionAction)
{
    FlowHarness h;
    OnboardingFlow& flow = h.start();
    int pulses = 0;
    QObject::connect(&flow, &OnboardingFlow::shortcutRecorded, [&] { ++pulses; });
    const Shortcut shortcut(KeyCode::k, QStringLiteral("K"), {ShortcutModifiers::control, ShortcutModifiers::shift});
    flow.recordDefaultShortcut(shortcut);
    EXPECT_EQ(h.pages().shortcuts.shortcuts().value(QStringLiteral("region")), shortcut);
    EXPECT_EQ(pulses, 1);
}

} // namespace
} // namespace tavrinox
