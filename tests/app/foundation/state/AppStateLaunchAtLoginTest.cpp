/*
 * Checks how AppState answers a request to open at login: what it asks of the fake login item, and
 * what it then reports as state, status text, signal and log entry. Each scenario gets a harness
 * of its own, whose fakes are set before the state is built. The outcome follows the login item's
 * answer and not the request, so a switch that still needs approval reads as off. Quiet start
 * hangs on the same state and reads as off here while launch at login is off.
 */
#include "tests/app/foundation/state/AppStateHarness.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace tavrinox;
using test::AppStateHarness;

TEST(AppStateLaunchAtLogin, ActionsFollowTheLoginItem)
{
    struct Case {
        const char* name;
        LoginItemStatus initial;
        bool needsApproval;
        bool requested;
        bool enabledAfter;
        QStringList calls;
        QString status;
    };
    const Case cases[] = {
        {"switch on", LoginItemStatus::notRegistered, false, true, true, {"register"}, "Tavrinox will open at login."},
        {"switch on, approval needed", LoginItemStatus::notRegistered, true, true, false, {"register"},
         "Turn on Tavrinox in your desktop's startup applications settings, or leave it off for now."},
        {"switch off while not registered", LoginItemStatus::notRegistered, false, false, false, {},
         "Tavrinox will not open at login."},
        {"switch off while enabled", LoginItemStatus::enabled, false, false, false, {"unregister"},
         "Tavrinox will not open at login."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppStateHarness h({{"general.language.v1", QStringLiteral("english")}});
        // Set before the build, so that the change count below starts from this status.
        h.fakes.loginItem->current = c.initial;
        h.fakes.loginItem->registrationNeedsApproval = c.needsApproval;
        AppState& state = h.build();
        int changes = 0;
        // Connected after the build, so that signals sent while building are not counted.
        QObject::connect(&state, &AppState::launchAtLoginChanged, [&] { ++changes; });

        state.setLaunchAtLogin(c.requested);

        EXPECT_EQ(h.fakes.loginItem->calls, c.calls);
        EXPECT_EQ(state.launchAtLogin(), c.enabledAfter);
        // Never silent while off; on by default while on.
        EXPECT_EQ(state.launchAtLoginSilently(), c.enabledAfter);
        // One signal for a real change, none otherwise: enabled to off gives 1, while
        // notRegistered with approval still needed was off and stays off, which gives 0.
        EXPECT_EQ(changes, (c.initial == LoginItemStatus::enabled) != c.enabledAfter ? 1 : 0);
        EXPECT_EQ(state.lastStatus(), c.status);
        const auto changed = h.entry("Launch at login changed");
        // Ends the test when the entry is missing, since the lines below read through the
        // optional.
        ASSERT_TRUE(changed);
        EXPECT_EQ(changed->metadata.value("requested"), c.requested ? "true" : "false");
        EXPECT_EQ(changed->metadata.value("enabled"), c.enabledAfter ? "true" : "false");
    }
}

TEST(AppStateLaunchAtLogin, FailureShowsTheErrorAndLogsItWithoutPaths)
{
    AppStateHarness h({{"general.language.v1", QStringLiteral("english")}});
    h.fakes.loginItem->registerError =
        QStringLiteral("Could not write /home/alice/.config/autostart/tavrinox.desktop: Read-only file system");
    AppState& state = h.build();

    state.setLaunchAtLogin(true);

    EXPECT_FALSE(state.launchAtLogin());
    EXPECT_EQ(state.lastStatus(), *h.fakes.loginItem->registerError);
    const auto failed = h.entry("Launch at login change failed");
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->level, DebugLogLevel::error);
    const QString logged = failed->metadata.value("error");
    EXPECT_FALSE(logged.contains("/home/alice")) << logged.toStdString();
    // An empty value would pass the check above as well; the file name shows that the reason was
    // kept without its folder.
    EXPECT_TRUE(logged.contains("tavrinox.desktop")) << logged.toStdString();
}

TEST(AppStateLaunchAtLogin, QuietStartCountsOnlyWhileLaunchAtLoginIsOn)
{
    AppStateHarness h({{"general.language.v1", QStringLiteral("english")}});
    AppState& state = h.build();
    state.setLaunchAtLoginSilently(true);
    EXPECT_FALSE(state.launchAtLoginSilently());
    // A stored false, not a missing key: an invalid QVariant does not equal QVariant(false).
    EXPECT_EQ(h.fakes.defaults->object("launchAtLogin.silent.v1"), QVariant(false));
    EXPECT_EQ(state.lastStatus(), "The main window will open after login.");

    state.setLaunchAtLogin(true);
    state.setLaunchAtLoginSilently(true);
    EXPECT_TRUE(state.launchAtLoginSilently());
    EXPECT_EQ(state.lastStatus(), "The main window will stay hidden after login.");

    // A change made outside shows at the next refresh.
    h.fakes.loginItem->current = LoginItemStatus::requiresApproval;
    // Asks the login item again. The status requiresApproval counts as off, and quiet start goes
    // off with it although it was turned on above.
    state.refreshLaunchAtLoginState();
    EXPECT_FALSE(state.launchAtLogin());
    EXPECT_FALSE(state.launchAtLoginSilently());
}
