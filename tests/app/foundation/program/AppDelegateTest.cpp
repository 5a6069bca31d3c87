/*
 * Runs AppDelegate with an AppState on fake services and checks when the main window opens, when
 * it has a taskbar entry and what tray, window and second-start commands do. launch() turns a
 * Start into stored settings, builds the state on the fakes and the delegate on the state, then
 * runs the two launch steps. The checks read the delegate's window, policy and tray item, the fake
 * taskbar and the state's debug log. Tests that launch once per row tear down by hand between
 * rows, because the fixture holds one delegate and one state at a time. A closed window changes
 * the policy only after the event loop has turned.
 */
#include "app/foundation/program/AppDelegate.h"
#include "app/foundation/settings/SettingsKeys.h"
#include "app/foundation/state/AppState.h"
#include "app/foundation/tray/TrayIconController.h"
#include "app/ui/NavigationSelection.h"
#include "app/ui/mainwindow/ContentView.h"
#include "app/ui/mainwindow/MainWindow.h"
#include "platform/fake/FakeTaskbarPresence.h"
#include "tests/support/FakeAppServices.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempDir.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

#include <gtest/gtest.h>

#include <memory>

using namespace tavrinox;

namespace {

// Rows fill this by position, so the field order is part of every table. {true, true, true, false,
// {}, false} means onboarding done, login item on, silent, no taskbar entry, no switches, no tray.
// Fields left out keep their defaults, so {true, true, true} is a silent login start with a tray.
struct Start {
    bool onboardingDone = true;
    bool loginItem = false;
    bool silent = true;
    bool showsDockIcon = false;
    // Positional as well: foreground, open the main window, reset onboarding.
    LaunchOptions options;
    bool trayAvailable = true;
};

class ProgramShell : public ::testing::Test {
protected:
    // Can run again in the same test once TearDown() has run. Without that, assigning the new
    // state would destroy the old one while the old delegate still refers to it.
    void launch(const Start& start)
    {
        UserDefaults::Values values{{QStringLiteral("onboarding.completed.v1"), start.onboardingDone},
                                    {QStringLiteral("launchAtLogin.silent.v1"), start.silent},
                                    {QStringLiteral("general.showsDockIcon.v1"), start.showsDockIcon}};
        fakes = std::make_unique<test::FakeAppServices>(dir.path(), values);
        // The login item is the state of a service and not a stored setting, so it is set on the
        // fake, before the services are handed over.
        if (start.loginItem) {
            fakes->loginItem->current = LoginItemStatus::enabled;
        }
        // The fakes object stays alive after take(), so a test can still look at what was stored,
        // as the tray test does with the defaults.
        state = std::make_unique<AppState>(fakes->take());
        // The answer is captured by value because start is often a temporary that is gone once
        // launch() returns, while the delegate may keep the function.
        delegate = std::make_unique<AppDelegate>(*state, start.options, taskbar,
                                                 [available = start.trayAvailable] { return available; });
        // No events are processed here, so what a test sees right after launch() was done inside
        // these two calls.
        delegate->applicationWillFinishLaunching();
        delegate->runLaunchSequence();
    }
    void TearDown() override
    {
        // The delegate goes first because it was built on a reference to the state. Resetting an
        // empty pointer does nothing, so the framework's own call after a manual one is harmless.
        delegate.reset();
        state.reset();
    }

    // False also when no window has been created yet, which lets a test check a start that stays
    // in the tray.
    bool windowShown() const { return delegate->findMainWindow() && delegate->findMainWindow()->isVisible(); }
    // Asks about the window found at this moment, so the tests call it only after one has been
    // shown.
    bool skipsTaskbar() const { return taskbar.skipsTaskbar(delegate->findMainWindow()); }
    // Closing alone leaves the policy as it was; the turn of the event loop lets the delegate act
    // on the closed window.
    void closeWindowAndSettle()
    {
        delegate->findMainWindow()->close();
        QCoreApplication::processEvents();
    }
    QStringList logMessages() const
    {
        QStringList messages;
        for (const DebugLogEntry& entry : state->debugLogStore().entries()) {
            messages.append(entry.message);
        }
        return messages;
    }

    test::TempDir dir;
    FakeTaskbarPresence taskbar;
    std::unique_ptr<test::FakeAppServices> fakes;
    std::unique_ptr<AppState> state;
    std::unique_ptr<AppDelegate> delegate;
};

TEST_F(ProgramShell, LaunchOpensTheMainWindowUnlessASilentLoginStartStaysInTheTray)
{
    struct Case {
        const char* name;
        Start start;
        bool opens;
    };
    // Each later row changes one condition of the first, so a failure points at the condition that
    // no longer opens the window.
    const Case cases[] = {
        {"silent login start", {true, true, true}, false},
        {"silent login start with --open-main-window", {true, true, true, false, {false, true, false}}, true},
        {"onboarding not done", {false, true, true}, true},
        {"login item, not silent", {true, true, false}, true},
        {"plain start", {true, false, true}, true},
        {"no tray in the session", {true, true, true, false, {}, false}, true},
    };
    for (const Case& c : cases) {
        launch(c.start);
        EXPECT_EQ(windowShown(), c.opens) << c.name;
        // The tray item is expected even in the row without a tray: it is installed all the same,
        // and only the log entry tells the two cases apart.
        ASSERT_NE(delegate->statusItem(), nullptr) << c.name;
        EXPECT_TRUE(delegate->statusItem()->isInstalled()) << c.name;
        EXPECT_TRUE(state->didBootstrap()) << c.name;
        EXPECT_EQ(logMessages().contains(QStringLiteral("Tray unavailable")), !c.start.trayAvailable) << c.name;
        // Ends this row's program before the next launch. If an assertion leaves the loop early,
        // the framework's TearDown() does it instead.
        TearDown();
    }
}

TEST_F(ProgramShell, TheTaskbarSettingDecidesTheShownWindowsEntryAtEveryShow)
{
    struct Case {
        const char* name;
        Start start;
        bool skipsWhileShown;
    };
    const Case cases[] = {
        {"setting off", {true, true, true, false, {}, true}, true},
        {"setting on", {true, true, true, true, {}, true}, false},
        {"--foreground", {true, true, true, false, {true, false, false}, true}, false},
        // The window stands in for a missing tray and must not get lost when minimised.
        {"no tray", {true, true, true, false, {}, false}, false},
    };
    for (const Case& c : cases) {
        launch(c.start);
        // With a tray these rows start hidden, so this is the first show. Without one the launch
        // has already opened the window, and the call must leave its entry in place.
        delegate->bringUpMainWindow();
        ASSERT_TRUE(windowShown()) << c.name;
        EXPECT_EQ(skipsTaskbar(), c.skipsWhileShown) << c.name;
        // In the row without a tray, closing takes the entry away, so the second show proves that
        // the choice is made again and not kept from the first.
        closeWindowAndSettle();
        delegate->bringUpMainWindow();
        ASSERT_TRUE(windowShown()) << c.name;
        EXPECT_EQ(skipsTaskbar(), c.skipsWhileShown) << c.name << " (reopened)";
        TearDown();
    }
}

TEST_F(ProgramShell, ClosingTheWindowReturnsToTheTrayAndReopeningGivesTheSameWindow)
{
    // Without a tray the launch opens the window, which keeps its entry while it shows.
    launch({true, true, true, false, {}, false});
    ASSERT_TRUE(windowShown());
    EXPECT_EQ(delegate->activationPolicy(), ActivationPolicy::regular);
    EXPECT_FALSE(skipsTaskbar());

    // Kept to compare addresses later: closing must hide the window and not delete it.
    MainWindow* first = delegate->findMainWindow();
    delegate->findMainWindow()->close();
    // Still regular until the close has settled, one turn later.
    EXPECT_EQ(delegate->activationPolicy(), ActivationPolicy::regular);
    QCoreApplication::processEvents();
    EXPECT_EQ(delegate->activationPolicy(), ActivationPolicy::accessory);
    EXPECT_TRUE(skipsTaskbar());
    EXPECT_TRUE(state->debugLogStore().entries().size() > 0);

    // The same window comes back, at the same fixed size.
    const QSize size = first->size();
    delegate->bringUpMainWindow();
    EXPECT_EQ(delegate->findMainWindow(), first);
    EXPECT_EQ(first->size(), size);
    // Equal minimum and maximum sizes are what makes the window fixed, so both are compared and
    // not just the current size.
    EXPECT_EQ(first->minimumSize(), first->maximumSize());
    EXPECT_EQ(first->content()->size(), ContentView::kSize);
    EXPECT_EQ(first->objectName(), QStringLiteral("TavrinoxMainWindow"));
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Tavrinox"));
}

TEST_F(ProgramShell, ForegroundOrTheTaskbarSettingKeepTheEntryAfterClosing)
{
    struct Case {
        const char* name;
        Start start;
    };
    const Case cases[] = {
        {"--foreground", {true, true, true, false, {true, false, false}}},
        {"taskbar setting", {true, true, true, true}},
    };
    for (const Case& c : cases) {
        launch(c.start);
        // Both rows are silent login starts, so the policy is already regular here although no
        // window has been opened.
        EXPECT_EQ(delegate->activationPolicy(), ActivationPolicy::regular) << c.name;
        delegate->bringUpMainWindow();
        closeWindowAndSettle();
        EXPECT_EQ(delegate->activationPolicy(), ActivationPolicy::regular) << c.name;
        EXPECT_FALSE(skipsTaskbar()) << c.name;
        TearDown();
    }
}

TEST_F(ProgramShell, LosingFocusKeepsTheEntryWhileTheWindowShows)
{
    launch({true, true, true, false, {}, false});
    delegate->bringUpMainWindow();
    // No hint is passed, so the window's own visibility decides: still visible means regular,
    // although the default policy is accessory.
    delegate->syncActivationPolicyWithMainWindow(std::nullopt);
    EXPECT_EQ(delegate->activationPolicy(), ActivationPolicy::regular);
    delegate->findMainWindow()->hide();
    // Called by hand after hide(), so the result does not depend on an event being delivered
    // first.
    delegate->syncActivationPolicyWithMainWindow(std::nullopt);
    EXPECT_EQ(delegate->activationPolicy(), ActivationPolicy::accessory);
}

TEST_F(ProgramShell, TaskbarSettingSwitchesThePolicyAtOnce)
{
    launch({true, true, true});
    delegate->bringUpMainWindow();
    EXPECT_TRUE(skipsTaskbar());
    // Switching on and off again with the window open must end where it began. No events are
    // processed in between, so each change has to take effect inside the setter.
    state->setShowsDockIcon(true);
    state->setShowsDockIcon(false);
    EXPECT_EQ(delegate->activationPolicy(), ActivationPolicy::accessory);
    EXPECT_TRUE(skipsTaskbar());
    state->setShowsDockIcon(true);
    EXPECT_EQ(delegate->activationPolicy(), ActivationPolicy::regular);
    EXPECT_FALSE(skipsTaskbar());
}

TEST_F(ProgramShell, TrayCommandsReachTheirTargets)
{
    launch({true, true, true});
    ASSERT_FALSE(windowShown());
    // Opening the settings from the tray has to work when the window was never shown: it creates
    // the window, stores the section and shows it, all before choose() returns.
    delegate->statusItem()->choose(TrayMenuCommand::openSettings);
    ASSERT_TRUE(windowShown());
    EXPECT_EQ(fakes->defaults->stringForKey(SettingsKeys::selectedNavigationSection), QStringLiteral("general"));
    EXPECT_EQ(delegate->findMainWindow()->content()->shownSection(), AppNavigationSection::general);

    // A capture item waits for the menu to close, then logs the request before the capture starts.
    const qsizetype before = state->debugLogStore().entries().size();
    delegate->statusItem()->choose(TrayMenuCommand::captureRegion);
    EXPECT_EQ(state->debugLogStore().entries().size(), before);
    QCoreApplication::processEvents();
    ASSERT_GT(state->debugLogStore().entries().size(), before);
    // The old count is the index of the first new entry: with 7 entries before, the request must
    // be at index 7, ahead of whatever the capture itself logs.
    const DebugLogEntry& request = state->debugLogStore().entries().at(before);
    EXPECT_EQ(request.message, QStringLiteral("Capture requested"));
    EXPECT_EQ(request.metadata.value(QStringLiteral("action")), QStringLiteral("region"));
    // Until the flow exists the status line says so.
    EXPECT_NE(state->lastStatus(), state->strings().text(AppStringKey::ready));
}

TEST_F(ProgramShell, TrayMenuFollowsTheLanguageAtItsNextOpening)
{
    launch({true, true, true});
    QMenu* menu = delegate->statusItem()->menu();
    ASSERT_NE(menu, nullptr);
    state->setLanguage(AppLanguage::japanese);
    // Stands for the user opening the menu, the moment at which texts and enabled states must be
    // current.
    emit menu->aboutToShow();
    EXPECT_EQ(delegate->statusItem()->action(TrayMenuCommand::openSettings)->text(), QStringLiteral("設定を開く"));
    EXPECT_EQ(delegate->statusItem()->action(TrayMenuCommand::pinRecentCapture)->text(), QStringLiteral("ピン留め"));
    EXPECT_EQ(delegate->statusItem()->action(TrayMenuCommand::recognizeSelection)->text(), QStringLiteral("OCR"));
    EXPECT_FALSE(delegate->statusItem()->action(TrayMenuCommand::openRecentCapture)->isEnabled());
    EXPECT_EQ(delegate->statusItem()->action(TrayMenuCommand::openRecentCapture)->toolTip(),
              QStringLiteral("先に撮影してください。"));

    state->setLastPinSourceImage(QImage(4, 4, QImage::Format_ARGB32));
    emit menu->aboutToShow();
    // Pinning and opening depend on different things: a pin source alone enables the first and
    // leaves the second disabled.
    EXPECT_TRUE(delegate->statusItem()->action(TrayMenuCommand::pinRecentCapture)->isEnabled());
    EXPECT_FALSE(delegate->statusItem()->action(TrayMenuCommand::openRecentCapture)->isEnabled());

    // Installing again changes nothing.
    QMenu* same = delegate->statusItem()->menu();
    delegate->installStatusItem();
    EXPECT_EQ(delegate->statusItem()->menu(), same);
}

TEST_F(ProgramShell, HelpOpensTheAboutSectionAndMenuBarFollowsTheLanguage)
{
    launch({true, true, true});
    delegate->performMainWindowCommand(MainWindowCommand::help);
    ASSERT_TRUE(windowShown());
    EXPECT_EQ(delegate->findMainWindow()->content()->shownSection(), AppNavigationSection::about);
    QAction* help = delegate->findMainWindow()->commandAction(MainWindowCommand::help);
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->text(), QStringLiteral("Tavrinox Help"));
    EXPECT_EQ(help->shortcut(), QKeySequence(Qt::Key_F1));
    state->setLanguage(AppLanguage::korean);
    // Looked up again so the check holds whether the language change retitles the action or
    // replaces it.
    help = delegate->findMainWindow()->commandAction(MainWindowCommand::help);
    EXPECT_EQ(help->text(), QStringLiteral("Tavrinox 도움말"));
    EXPECT_EQ(help->shortcut(), QKeySequence(Qt::Key_F1));
}

TEST_F(ProgramShell, SecondStartRequestsOpenTheWindowAndRestartOnboarding)
{
    launch({true, true, true});
    delegate->handleLaunchRequests({LaunchRequest::openMainWindow});
    ASSERT_TRUE(windowShown());
    EXPECT_FALSE(delegate->findMainWindow()->content()->showsOnboarding());

    // The window is already open at its normal size here, so this also checks that onboarding
    // takes over a visible window and resizes its content.
    delegate->handleLaunchRequests({LaunchRequest::resetOnboarding, LaunchRequest::openMainWindow});
    EXPECT_TRUE(state->isOnboardingPresented());
    EXPECT_TRUE(delegate->findMainWindow()->content()->showsOnboarding());
    EXPECT_EQ(delegate->findMainWindow()->content()->size(), ContentView::kOnboardingSize);
}

} // namespace
