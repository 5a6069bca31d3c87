/*
 * Follows the setup assistant of AppState through its life: which step it starts at, what holds it
 * at a step, how it finishes, and how it goes on after a relaunch or a restart. The steps run
 * permissions, shortcuts, saveLocation, launchAtLogin. Progress lives in the stored defaults as
 * well as in the state, so the tests seed those keys, build the state and then compare both.
 * Screen access comes from a fake that has to be set before the build, or be followed by a refresh
 * when it changes later.
 */
#include "tests/app/foundation/state/AppStateHarness.h"
#include "tests/support/AwaitTask.h"
#include "tests/support/Eventually.h"
#include "tests/support/QtPrinters.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace tavrinox;
using test::AppStateHarness;

namespace {
// Turns a task without a result into one that yields true, so that awaitTask has a value to hand
// back. The task is taken by value: the coroutine then owns it and keeps it alive across the wait.
QCoro::Task<bool> finished(QCoro::Task<void> task)
{
    co_await task;
    co_return true;
}
} // namespace

TEST(AppStateOnboarding, StateAtStart)
{
    struct Case {
        const char* name;
        UserDefaults::Values stored;
        QStringList arguments;
        OnboardingStep step;
        bool presented;
        bool pending;
    };
    // Which stored value wins when several are set. A pending relaunch beats the stored step: with
    // saveLocation stored, setup still starts at permissions. Completed beats pending and clears
    // it. A step name that is not known, such as celebration, falls back to permissions. The reset
    // argument beats both the completed flag and the stored step, so launchAtLogin gives way to
    // permissions.
    const Case cases[] = {
        {"first start", {}, {}, OnboardingStep::permissions, true, false},
        {"stored step", {{"onboarding.step.v1", "saveLocation"}}, {}, OnboardingStep::saveLocation, true, false},
        {"pending relaunch starts at permissions",
         {{"onboarding.step.v1", "saveLocation"}, {"onboarding.permissionRestartPending.v1", true}}, {},
         OnboardingStep::permissions, true, true},
        {"completed hides and clears pending",
         {{"onboarding.completed.v1", true}, {"onboarding.permissionRestartPending.v1", true}}, {},
         OnboardingStep::permissions, false, false},
        {"unknown step", {{"onboarding.step.v1", "celebration"}}, {}, OnboardingStep::permissions, true, false},
        {"reset argument", {{"onboarding.completed.v1", true}, {"onboarding.step.v1", "launchAtLogin"}},
         {"tavrinox", "--reset-onboarding"}, OnboardingStep::permissions, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppStateHarness h(c.stored);
        AppState& state = h.build({c.arguments, false});
        EXPECT_EQ(state.onboardingStep(), c.step);
        EXPECT_EQ(state.isOnboardingPresented(), c.presented);
        EXPECT_EQ(state.onboardingPermissionRestartPending(), c.pending);
    }
}

TEST(AppStateOnboarding, AdvancingThroughTheSteps)
{
    AppStateHarness h({{"general.language.v1", QStringLiteral("english")}});
    h.fakes.access->granted = false;
    AppState& state = h.build();

    state.advanceOnboarding();
    EXPECT_EQ(state.onboardingStep(), OnboardingStep::permissions);
    EXPECT_EQ(state.lastStatus(), state.strings().text(AppStringKey::onboardingPermissionRequired));

    h.fakes.access->granted = true;
    // The snapshot dates from when access was refused; it is read again so that the next advance
    // can pass.
    state.refreshPermissionSnapshot();
    state.advanceOnboarding();
    EXPECT_EQ(state.onboardingStep(), OnboardingStep::shortcuts);
    state.advanceOnboarding();
    EXPECT_EQ(state.onboardingStep(), OnboardingStep::saveLocation);

    // No folder chosen yet.
    state.advanceOnboarding();
    EXPECT_EQ(state.onboardingStep(), OnboardingStep::saveLocation);
    EXPECT_EQ(state.lastStatus(), state.strings().saveFolderRequiredMessage());

    const QString documents = h.dir.file("home/Documents");
    QDir().mkpath(documents);
    h.fakes.picker->answer = documents;
    EXPECT_TRUE(test::awaitTask(state.chooseSaveDirectory(true)));
    // The picked folder is the parent: the captures go to a folder of their own inside it.
    EXPECT_EQ(state.saveDirectory(), documents + "/Tavrinox");
    state.advanceOnboarding();
    EXPECT_EQ(state.onboardingStep(), OnboardingStep::launchAtLogin);
    EXPECT_EQ(h.fakes.defaults->stringForKey("onboarding.step.v1"), "launchAtLogin");

    state.advanceOnboarding();
    EXPECT_FALSE(state.isOnboardingPresented());
    EXPECT_TRUE(h.fakes.defaults->boolForKey("onboarding.completed.v1"));
    // Finishing leaves the stored step where it was; the completed flag alone tells that setup is
    // over.
    EXPECT_EQ(h.fakes.defaults->stringForKey("onboarding.step.v1"), "launchAtLogin");
    EXPECT_EQ(h.fakes.defaults->stringForKey("selectedNavigationSection"), "dashboard");
    EXPECT_EQ(state.lastStatus(), "Ready");
    EXPECT_TRUE(h.entry("Onboarding completed"));
}

TEST(AppStateOnboarding, GuidanceMarksAPendingRelaunchOnlyWhileShown)
{
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown);
        // Shown is the reverse of completed. The stored step is shortcuts in both passes, so that
        // a move back to permissions can be seen while setup is shown, and its absence while it is
        // not.
        AppStateHarness h({{"onboarding.completed.v1", !shown}, {"onboarding.step.v1", "shortcuts"}});
        h.fakes.access->granted = false;
        AppState& state = h.build();
        bool guided = false;
        QObject::connect(&state, &AppState::permissionGuidanceRequested, [&] { guided = true; });

        state.openOnboardingPermissionGuidance();

        EXPECT_TRUE(guided);
        EXPECT_EQ(state.onboardingPermissionRestartPending(), shown);
        EXPECT_EQ(state.onboardingStep(), shown ? OnboardingStep::permissions : OnboardingStep::shortcuts);
        EXPECT_EQ(h.fakes.defaults->boolForKey("onboarding.permissionRestartPending.v1"), shown);
        EXPECT_EQ(state.lastStatus(), state.strings().text(AppStringKey::onboardingPermissionRestartHint));
        EXPECT_TRUE(h.entry("Onboarding PermissionFlow guidance opened"));
        // The request from setup is logged under its own message in place of the general one.
        EXPECT_FALSE(h.entry("Opening PermissionFlow guidance"));
    }
}

TEST(AppStateOnboarding, BootstrapAfterTheRelaunchMovesOn)
{
    AppStateHarness h({{"onboarding.permissionRestartPending.v1", true}, {"onboarding.step.v1", "permissions"}});
    AppState& state = h.build();
    // Building alone leaves the relaunch pending and the step at permissions; it is this call that
    // finds access granted, clears the mark and moves on by one step.
    state.bootstrap();
    EXPECT_EQ(state.onboardingStep(), OnboardingStep::shortcuts);
    EXPECT_FALSE(state.onboardingPermissionRestartPending());
    EXPECT_FALSE(h.fakes.defaults->boolForKey("onboarding.permissionRestartPending.v1"));
    EXPECT_EQ(state.lastStatus(), state.strings().text(AppStringKey::onboardingPermissionReady));
    EXPECT_TRUE(h.entry("Onboarding resumed after permission relaunch"));
}

TEST(AppStateOnboarding, VerificationThatFailsReturnsToThePermissionStep)
{
    AppStateHarness h({{"onboarding.step.v1", "saveLocation"}, {"onboarding.permissionRestartPending.v1", false}});
    // Access is refused and the list of displays fails too, so neither source can let the
    // verification pass.
    h.fakes.access->granted = false;
    h.fakes.provider->shareableContentError = QStringLiteral("no displays");
    AppState& state = h.build();

    test::awaitTask(finished(state.checkOnboardingPermission(true)));

    EXPECT_EQ(state.onboardingStep(), OnboardingStep::permissions);
    EXPECT_FALSE(state.permissionSnapshot().screenCaptureGranted);
    EXPECT_TRUE(h.entry("ScreenCaptureKit onboarding permission verification"));
}

TEST(AppStateOnboarding, RestartShowsOnboardingFromTheStart)
{
    AppStateHarness h({{"general.language.v1", QStringLiteral("spanish")},
                       {"onboarding.completed.v1", true},
                       {"onboarding.step.v1", "launchAtLogin"}});
    AppState& state = h.build();
    // The restart moves on at once and may replace the status, so every status is kept and the
    // first is checked. With an empty list, value(0) gives an empty string and the check fails
    // without a crash.
    QStringList statuses;
    QObject::connect(&state, &AppState::lastStatusChanged, [&] { statuses.append(state.lastStatus()); });

    state.restartOnboarding();

    EXPECT_TRUE(state.isOnboardingPresented());
    EXPECT_FALSE(h.fakes.defaults->contains("onboarding.completed.v1"));
    EXPECT_EQ(statuses.value(0), "El asistente de configuración se ha reiniciado");
    EXPECT_TRUE(h.entry("Onboarding restarted from General settings"));
    // The session gives access to the screen: setup starts at once at the first step the user
    // must see, and the forced verification keeps it there.
    EXPECT_EQ(state.onboardingStep(), OnboardingStep::shortcuts);
    EXPECT_EQ(h.fakes.defaults->stringForKey("onboarding.step.v1"), "shortcuts");
    // The verification ends after restartOnboarding has returned, so its log entry is waited for
    // before the step is checked again.
    ASSERT_TRUE(test::waitUntil([&] { return h.entry("ScreenCaptureKit onboarding permission verification").has_value(); },
                                std::chrono::seconds(5), "the verification"));
    EXPECT_EQ(state.onboardingStep(), OnboardingStep::shortcuts);
}
