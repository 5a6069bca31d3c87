// The setup window offscreen: which buttons each step has and when they are usable, the dots,
// the step bodies' optional parts, the shortcut section and the completion screen.

#include "app/permissions/onboarding/OnboardingView.h"

#include <QDir>

#include <gtest/gtest.h>

#include "app/foundation/design/AccessibilityPreferences.h"
#include "app/foundation/design/TavrinoxButton.h"
#include "app/foundation/design/TavrinoxMotion.h"
#include "app/foundation/shortcuts/ShortcutRecorderView.h"
#include "app/foundation/models/CaptureFolders.h"
#include "app/foundation/models/LaunchAtLoginModel.h"
#include "app/foundation/shortcuts/ShortcutBindings.h"
#include "app/permissions/PermissionStatusController.h"
#include "app/permissions/onboarding/OnboardingProgress.h"
#include "app/permissions/onboarding/OnboardingService.h"
#include "app/settings/InterfaceTexts.h"
#include "app/permissions/onboarding/OnboardingConfetti.h"
#include "app/permissions/onboarding/OnboardingFlow.h"
#include "app/permissions/onboarding/OnboardingWidgets.h"
#include "app/ui/components/ComponentSupport.h"
#include "app/ui/components/DesignedTiles.h"
#include "tests/support/Eventually.h"
#include "tests/support/PageDependenciesFixture.h"
#include "tests/support/QtPrinters.h"

namespace tavrinox {
namespace {

// Builds the program's parts with fakes and puts the setup window over them. Stored settings are
// given to the constructor, and a fake that decides the first card is set before start(). The
// progress changes at once but the cards follow later, so the tests read step() directly and wait
// for a card with showsCard().
struct ViewHarness : test::PageDependenciesFixture {
    using PageDependenciesFixture::PageDependenciesFixture;
    // A member of the derived struct, so it is destroyed before the fixture underneath, whose
    // objects the view was constructed with.
    std::unique_ptr<OnboardingView> view;

    // Must run before any use of the view, which is null until then.
    OnboardingView& start()
    {
        MainWindowDependencies& program = build();
        view = std::make_unique<OnboardingView>(program.pages.settings, program.pages.permissions,
                                                program.notifications, program.onboarding);
        return *view;
    }
    OnboardingStep step() { return pages().onboarding.progress().step(); }
    QString text(AppStringKey key) { return pages().texts.strings().text(key); }
    // Waits for the card of `step` (cards are rebuilt after the event that changed the step).
    bool showsCard(OnboardingStep step)
    {
        // Asks for the card and its primary button as well as the step, because the tests use them
        // right after the wait. Widgets of an earlier card do not outlast a rebuild, so the tests
        // fetch each one from the view again after a change of step.
        return test::waitUntil([&] { return view->cardStep() == step && view->card() && view->primaryButton(); });
    }
};

// Goes through the setup first without screen access and then with it. Without access the later
// steps are locked and four steps count; once it is granted the dots open and the count drops to
// three.
TEST(OnboardingView, ButtonsAndDotsByStep)
{
    ViewHarness h;
    h.fakes.access->granted = false;
    OnboardingView& view = h.start();
    // Brings the denied access into the permission snapshot before the card is examined.
    h.pages().permissions.refreshPermissionSnapshot();
    ASSERT_TRUE(h.showsCard(OnboardingStep::permissions));
    EXPECT_EQ(view.size(), QSize(620, 780));
    EXPECT_EQ(view.counterLabel()->text(), "Step 1 of 4");
    EXPECT_EQ(view.primaryButton()->text(), "Check again");
    // The look and the enabled state are checked separately, since a button that is only drawn
    // invisible could still take a click.
    EXPECT_TRUE(view.backButton()->isInvisible());
    EXPECT_FALSE(view.backButton()->isEnabled());
    EXPECT_EQ(view.notNowButton(), nullptr);
    EXPECT_EQ(view.permissionHero()->systemImage(), "lock.shield");
    // Locked by position: only the first dot answers while capture is not granted.
    EXPECT_TRUE(view.stepDot(OnboardingStep::permissions)->isEnabled());
    EXPECT_TRUE(view.stepDot(OnboardingStep::permissions)->isCurrent());
    for (OnboardingStep step : {OnboardingStep::shortcuts, OnboardingStep::saveLocation, OnboardingStep::launchAtLogin}) {
        EXPECT_FALSE(view.stepDot(step)->isEnabled());
        // Locked dots are dimmed as well as disabled.
        EXPECT_DOUBLE_EQ(view.stepDot(step)->currentOpacity(), 0.65);
    }
    EXPECT_EQ(view.stepDot(OnboardingStep::saveLocation)->objectName(), "tavrinox.onboarding.step.3");
    // Third of four while the permission step counts. In the next test, where it does not, the
    // same dot is named "Step 2".
    EXPECT_EQ(view.stepDot(OnboardingStep::saveLocation)->accessibleName(), "Step 3");

    h.fakes.access->granted = true;
    h.pages().permissions.refreshPermissionSnapshot();
    // The changed symbol shows that the view has taken in the new access. Only after that does the
    // test click a dot that was locked a moment ago. The hero is checked for null first, because
    // the card may be between two builds.
    ASSERT_TRUE(test::waitUntil([&] { return view.permissionHero() &&
                                             view.permissionHero()->systemImage() == "checkmark.shield.fill"; }));
    // The dot leads straight from the first step to the last, with no stop at the steps between.
    view.stepDot(OnboardingStep::launchAtLogin)->click();
    ASSERT_TRUE(h.showsCard(OnboardingStep::launchAtLogin));
    // Access is there now: the screen-capture step passed and no longer counts.
    EXPECT_EQ(view.counterLabel()->text(), "Step 3 of 3");
    // "Not now" belongs to the last step: it is absent from the permission card above and from the
    // save location card below.
    ASSERT_NE(view.notNowButton(), nullptr);
    EXPECT_FALSE(view.backButton()->isInvisible());
    EXPECT_TRUE(view.backButton()->isEnabled());

    view.backButton()->click();
    ASSERT_TRUE(h.showsCard(OnboardingStep::saveLocation));
    EXPECT_EQ(view.notNowButton(), nullptr);
}

// Where the session gives access to the screen (X11), the screen-capture step passes by itself:
// the setup counts three steps, starts at the shortcut, offers no way back to a step that would
// open nothing, and a restarted setup starts there at once.
TEST(OnboardingView, WithScreenAccessTheSetupCountsTheStepsTheUserGoesThrough)
{
    ViewHarness h;
    OnboardingView& view = h.start();
    // Runs the fixture's start-up with the view already there. The card then reaches the shortcuts
    // step without any click.
    h.startUp();
    ASSERT_TRUE(h.showsCard(OnboardingStep::shortcuts));
    struct Case {
        OnboardingStep step;
        const char* counter;
        // Whether Back is offered: not on the first step that counts, even though the permission
        // step stands before it in the order.
        bool back;
    };
    const Case cases[] = {
        {OnboardingStep::shortcuts, "Step 1 of 3", false},
        {OnboardingStep::saveLocation, "Step 2 of 3", true},
        {OnboardingStep::launchAtLogin, "Step 3 of 3", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rawValue(c.step).toStdString());
        // Moves through the flow and not through the dots, so the view has to follow a change it
        // did not start itself.
        view.flow().goToStep(c.step);
        ASSERT_TRUE(h.showsCard(c.step));
        EXPECT_EQ(view.counterLabel()->text(), c.counter);
        EXPECT_EQ(view.backButton()->isInvisible(), !c.back);
        EXPECT_TRUE(view.stepDot(OnboardingStep::permissions)->isHidden());
        // The first two words of the counter are the dot's name: "Step 2 of 3" gives "Step 2".
        EXPECT_EQ(view.stepDot(c.step)->accessibleName(), QString::fromLatin1(c.counter).section(' ', 0, 1));
    }
    view.flow().goToStep(OnboardingStep::shortcuts);
    // Going back from the first counted step must leave the step where it is.
    view.flow().goBack();
    EXPECT_EQ(h.step(), OnboardingStep::shortcuts);

    // A restart, from the General page or another start with --reset-onboarding.
    h.pages().onboarding.complete();
    h.pages().onboarding.restart();
    // Read without waiting: the restart itself skips the permission step and does not show it
    // first.
    EXPECT_EQ(h.step(), OnboardingStep::shortcuts);
    ASSERT_TRUE(h.showsCard(OnboardingStep::shortcuts));
    EXPECT_EQ(view.counterLabel()->text(), "Step 1 of 3");

    // Without access (a Wayland session) the step is there, and counts.
    h.fakes.access->granted = false;
    h.pages().onboarding.complete();
    // The test asks for no new permission snapshot here, so the setup has to notice the lost
    // access on its own.
    h.pages().onboarding.restart();
    ASSERT_TRUE(h.showsCard(OnboardingStep::permissions));
    EXPECT_EQ(view.counterLabel()->text(), "Step 1 of 4");
    EXPECT_FALSE(view.stepDot(OnboardingStep::permissions)->isHidden());
}

TEST(OnboardingView, RestartHintOnlyWhileTheRelaunchIsAwaited)
{
    // The flag is seeded under its stored key, so it is there when the progress is first read, as
    // after a real relaunch.
    ViewHarness h({{"onboarding.permissionRestartPending.v1", true}});
    h.fakes.access->granted = false;
    OnboardingView& view = h.start();
    ASSERT_TRUE(h.showsCard(OnboardingStep::permissions));
    ASSERT_NE(view.restartHintLabel(), nullptr);
    EXPECT_EQ(view.restartHintLabel()->text(), h.text(AppStringKey::onboardingPermissionRestartHint));

    h.pages().onboarding.complete();
    h.pages().onboarding.restart();
    // Access is still denied, so the restarted setup is on the permission step again, but
    // completing and restarting has ended the wait for a relaunch. The label goes with the rebuilt
    // card, hence the wait.
    EXPECT_TRUE(test::waitUntil([&] { return view.restartHintLabel() == nullptr; }));
}

TEST(OnboardingView, SaveLocationOffersTheCurrentFolderOnlyWithABookmark)
{
    ViewHarness h({{"onboarding.step.v1", QStringLiteral("saveLocation")}});
    OnboardingView& view = h.start();
    ASSERT_TRUE(h.showsCard(OnboardingStep::saveLocation));
    // No folder has been chosen yet, so there is no current one to offer.
    EXPECT_EQ(view.useCurrentLocationButton(), nullptr);

    const QString parent = h.dir.file("home/Docs");
    ASSERT_TRUE(QDir().mkpath(parent));
    // The fake picker answers with this folder in place of a dialog, so the answer must be set
    // before the click.
    h.fakes.picker->answer = parent;
    view.primaryButton()->click();
    // The folder was chosen and stored: the step moves on by itself.
    ASSERT_TRUE(h.showsCard(OnboardingStep::launchAtLogin));
    view.backButton()->click();
    ASSERT_TRUE(h.showsCard(OnboardingStep::saveLocation));
    ASSERT_NE(view.useCurrentLocationButton(), nullptr);
    view.useCurrentLocationButton()->click();
    EXPECT_TRUE(h.showsCard(OnboardingStep::launchAtLogin));
    // Captures go into a Tavrinox folder inside the chosen one: home/Docs gives
    // home/Docs/Tavrinox. Confirming the current location keeps that path and does not append the
    // name a second time.
    EXPECT_EQ(h.pages().captureFolders.saveDirectory(), parent + "/Tavrinox");
}

TEST(OnboardingView, ShortcutSectionShowsMethodShortcutAndProblems)
{
    // Scrolling is a valid stored method but has no tile among the three of this step.
    ViewHarness h({{"onboarding.step.v1", QStringLiteral("shortcuts")}, {"capture.defaultMethod.v1", "scrolling"}});
    OnboardingView& view = h.start();
    ASSERT_TRUE(h.showsCard(OnboardingStep::shortcuts));
    // A method set elsewhere selects no tile.
    for (CaptureAction action : {CaptureAction::region, CaptureAction::window, CaptureAction::fullDisplay}) {
        ASSERT_NE(view.defaultCaptureTile(action), nullptr);
        EXPECT_FALSE(view.defaultCaptureTile(action)->isSelected());
    }
    view.defaultCaptureTile(CaptureAction::window)->click();
    // The click stores the method's raw text at once; no button has to confirm it.
    EXPECT_EQ(h.fakes.defaults->stringForKey("capture.defaultMethod.v1"), QStringLiteral("window"));
    EXPECT_TRUE(view.defaultCaptureTile(CaptureAction::window)->isSelected());
    EXPECT_FALSE(view.defaultCaptureTile(CaptureAction::region)->isSelected());
    EXPECT_EQ(view.defaultCaptureTile(CaptureAction::window)->objectName(), "tavrinox.onboarding.defaultCapture.window");

    EXPECT_EQ(view.shortcutDescriptionLabel()->text(), "Ctrl + Super + S");
    EXPECT_EQ(view.keyboardVisual()->keys().size(), 3);
    // isVisibleTo asks whether the label would show if the window did. The window is never shown
    // in this test, so isVisible would be false in every case and prove nothing.
    EXPECT_FALSE(view.shortcutStatusLabel()->isVisibleTo(&view));

    // A shortcut the check refuses (no modifier): the danger line names why; nothing is stored.
    emit view.shortcutRecorder()->shortcutRecorded(Shortcut(KeyCode::k, QStringLiteral("K"), {}));
    EXPECT_TRUE(test::waitUntil([&] { return view.shortcutStatusLabel()->isVisibleTo(&view); }));
    // Passes if the region has no stored shortcut or one with another key; what matters is that
    // the refused K was not kept.
    EXPECT_FALSE(h.pages().shortcuts.shortcuts().contains(QStringLiteral("region")) &&
                 h.pages().shortcuts.shortcuts().value(QStringLiteral("region")).keyLabel == "K");

    const Shortcut accepted(KeyCode::k, QStringLiteral("K"), {ShortcutModifiers::control, ShortcutModifiers::shift});
    // Emitting the recorder's signal stands for the user pressing the keys. The shortcut is stored
    // within the call, while the label and the picture may follow later.
    emit view.shortcutRecorder()->shortcutRecorded(accepted);
    EXPECT_EQ(h.pages().shortcuts.shortcuts().value(QStringLiteral("region")), accepted);
    EXPECT_TRUE(test::eventuallyEqual([&] { return view.shortcutDescriptionLabel()->text(); },
                                      QStringLiteral("Ctrl + Shift + K")));
    // The target key comes after the modifiers, so the last cap shows the new key.
    EXPECT_EQ(view.keyboardVisual()->keys().last().label, "K");
}

TEST(OnboardingView, KeyCapsPulseTogetherUnlessMotionIsReduced)
{
    ViewHarness h({{"onboarding.step.v1", QStringLiteral("shortcuts")}});
    OnboardingView& view = h.start();
    // Set before show(), because showing the window is what starts the pulse. For the second half
    // the window is hidden, the override changed and the window shown again.
    AccessibilityPreferences::setReduceMotionOverride(false);
    view.show();
    EXPECT_TRUE(view.keyPress().isAnimating());
    view.hide();
    AccessibilityPreferences::setReduceMotionOverride(true);
    view.show();
    EXPECT_FALSE(view.keyPress().isAnimating());
    // Zero is the resting state: under reduced motion the caps must not stay half pressed.
    EXPECT_DOUBLE_EQ(view.keyPress().value(), 0);
    view.hide();
    // The override is static and would outlast this test; clearing it keeps later tests from
    // inheriting it.
    AccessibilityPreferences::setReduceMotionOverride(std::nullopt);
}

TEST(OnboardingView, CompletionScreenEndsOnboarding)
{
    ViewHarness h({{"onboarding.step.v1", QStringLiteral("launchAtLogin")}});
    // Motion is allowed explicitly, since the confetti would be missing on a system set to reduce
    // it.
    AccessibilityPreferences::setReduceMotionOverride(false);
    OnboardingView& view = h.start();
    ASSERT_TRUE(h.showsCard(OnboardingStep::launchAtLogin));
    view.primaryButton()->setEnabled(true);
    view.flow().performPrimaryAction();  // the fake login item registers
    EXPECT_TRUE(view.showsCompletion());
    ASSERT_NE(view.confetti(), nullptr);
    // The confetti lives for two seconds, so five leave room for a slow machine without hiding an
    // animation that never ends.
    EXPECT_TRUE(test::waitUntil([&] { return view.confetti()->isFinished(); }, std::chrono::seconds(5)));
    ASSERT_NE(view.finishButton(), nullptr);
    EXPECT_EQ(view.finishButton()->text(), "Finish and open Tavrinox");
    view.finishButton()->click();
    EXPECT_FALSE(h.pages().onboarding.progress().isPresented());
    AccessibilityPreferences::setReduceMotionOverride(std::nullopt);
}

// The other way to the completion screen, with launch at login declined. The confetti widget is
// not created at all, as opposed to being there and standing still, and the login setting stays
// off.
TEST(OnboardingView, UnderReducedMotionTheCompletionHasNoConfetti)
{
    ViewHarness h({{"onboarding.step.v1", QStringLiteral("launchAtLogin")}});
    AccessibilityPreferences::setReduceMotionOverride(true);
    OnboardingView& view = h.start();
    view.flow().finishWithoutLaunchAtLogin();
    EXPECT_TRUE(view.showsCompletion());
    EXPECT_EQ(view.confetti(), nullptr);
    EXPECT_FALSE(h.pages().launchAtLogin.launchAtLogin());
    AccessibilityPreferences::setReduceMotionOverride(std::nullopt);
}

} // namespace
} // namespace tavrinox

namespace tavrinox {
namespace {

// The view and its flow each report whether the completion screen is showing. A restart has to
// reset both, or the new run would open on the old final screen.
TEST(OnboardingView, ARestartedSetupStartsAgainFromTheSteps)
{
    ViewHarness h({{"onboarding.step.v1", QStringLiteral("launchAtLogin")}});
    h.fakes.access->granted = false;  // so the restart stays on the first step
    AccessibilityPreferences::setReduceMotionOverride(true);
    OnboardingView& view = h.start();
    view.flow().finishWithoutLaunchAtLogin();
    ASSERT_TRUE(view.showsCompletion());
    view.finishButton()->click();
    // The setup must really be over before the restart; otherwise the checks below would not show
    // that it was opened again.
    ASSERT_FALSE(h.pages().onboarding.progress().isPresented());

    h.pages().onboarding.restart();
    // Checked without waiting: leaving the completion screen is immediate, and only the new card
    // may take longer.
    EXPECT_FALSE(view.showsCompletion());
    EXPECT_FALSE(view.flow().showsCompletion());
    EXPECT_TRUE(h.showsCard(OnboardingStep::permissions));
    AccessibilityPreferences::setReduceMotionOverride(std::nullopt);
}

} // namespace
} // namespace tavrinox
