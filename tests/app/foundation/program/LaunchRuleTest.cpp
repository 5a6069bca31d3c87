/*
 * Checks the launch decisions as plain functions, mostly with tables of inputs and results and
 * without a window or an AppState. Command-line switches become LaunchOptions, which a second
 * start turns into a list of requests; these travel as raw strings and are parsed again on
 * arrival. Other tables cover the activation policy, opening the window at launch, returning to
 * the tray and the version text. The last test claims the single instance without a session bus.
 */
#include "app/foundation/VersionText.h"
#include "app/foundation/program/LaunchOptions.h"
#include "app/foundation/program/LaunchRequest.h"
#include "app/foundation/program/LaunchRule.h"
#include "app/foundation/program/SingleInstance.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace tavrinox;

namespace {

// Puts a program path at index 0, as in a real argument list, because the parser skips the first
// entry.
QStringList withProgram(QStringList arguments)
{
    arguments.prepend(QStringLiteral("/usr/bin/tavrinox"));
    return arguments;
}

} // namespace

TEST(LaunchOptions, SwitchesMatchExactlyAnywhereAfterTheProgram)
{
    struct Case {
        QStringList arguments;
        LaunchOptions expected;
    };
    // Expected values are in the order foreground, open main window, reset onboarding. The last
    // row holds near misses, a capital letter, an added value, missing dashes and a trailing
    // space, and none of them may set a flag.
    const Case cases[] = {
        {{}, {}},
        {{"--foreground"}, {true, false, false}},
        {{"--open-main-window", "--reset-onboarding"}, {false, true, true}},
        {{"file.png", "--foreground", "-psn_0_1"}, {true, false, false}},
        {{"--Foreground", "--open-main-window=1", "foreground", "--reset-onboarding "}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LaunchOptions::fromArguments(withProgram(c.arguments)), c.expected) << c.arguments.join(' ').toStdString();
    }
    // The program path itself is never a switch.
    EXPECT_EQ(LaunchOptions::fromArguments({QStringLiteral("--foreground")}), LaunchOptions{});
}

TEST(LaunchRule, DefaultPolicyIsRegularOnlyWithForegroundOrTheTaskbarSetting)
{
    EXPECT_EQ(defaultActivationPolicy(false, false), ActivationPolicy::accessory);
    EXPECT_EQ(defaultActivationPolicy(true, false), ActivationPolicy::regular);
    EXPECT_EQ(defaultActivationPolicy(false, true), ActivationPolicy::regular);
    EXPECT_EQ(defaultActivationPolicy(true, true), ActivationPolicy::regular);
}

TEST(LaunchRule, MainWindowOpensAtLaunchUnlessASilentLoginStartStaysInTheTray)
{
    struct Case {
        const char* name;
        LaunchState state;
        bool opens;
    };
    // The state is given by position: onboarding shows, --open-main-window, login item, silent,
    // tray available. Only false, false, true, true, true keeps the window closed; every other row
    // differs from it in one or two places and opens.
    const Case cases[] = {
        {"silent login start", {false, false, true, true, true}, false},
        {"silent login start with --open-main-window", {false, true, true, true, true}, true},
        {"onboarding shows despite silent login", {true, false, true, true, true}, true},
        {"login item without silent flag", {false, false, true, false, true}, true},
        {"silent flag without login item", {false, false, false, true, true}, true},
        {"plain start", {false, false, false, false, true}, true},
        {"silent login start without a tray host", {false, false, true, true, false}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shouldOpenMainWindowAtLaunch(c.state), c.opens) << c.name;
    }
}

TEST(LaunchRule, ReturnsToTheTrayOnlyWhenAccessoryAndNoMainWindowShows)
{
    struct Case {
        const char* name;
        ActivationPolicy defaultPolicy;
        bool visible;
        std::optional<bool> hint;
        bool returns;
    };
    // Visibility and hint each block the return when true, and a missing hint counts as not
    // visible. So false with a hint of true stays, and so does true with a hint of false. A
    // regular default policy never returns.
    const Case cases[] = {
        {"closed, accessory, no hint", ActivationPolicy::accessory, false, std::nullopt, true},
        {"closed, accessory, hint hidden", ActivationPolicy::accessory, false, false, true},
        {"hint says still visible", ActivationPolicy::accessory, false, true, false},
        {"another main window visible", ActivationPolicy::accessory, true, false, false},
        {"focus lost while visible", ActivationPolicy::accessory, true, std::nullopt, false},
        {"--foreground or taskbar setting", ActivationPolicy::regular, false, false, false},
        {"regular, no hint", ActivationPolicy::regular, false, std::nullopt, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shouldReturnToTray(c.defaultPolicy, c.visible, c.hint), c.returns) << c.name;
    }
}

TEST(VersionText, TrimsAndAppendsADifferentBuild)
{
    struct Case {
        std::optional<QString> version;
        std::optional<QString> build;
        QString expected;
    };
    // Both parts are trimmed first, and a missing or blank version becomes 1.0.0. The build is
    // added only if it is not blank and differs from the resulting version, so a blank version
    // with build 1.0.0 gives just 1.0.0.
    const Case cases[] = {
        {"1.2", "1.2", "1.2"},
        {"  1.2 ", "45\n", "1.2 (45)"},
        {std::nullopt, "45", "1.0.0 (45)"},
        {"", "", "1.0.0"},
        {std::nullopt, std::nullopt, "1.0.0"},
        {"\t\n", "1.0.0", "1.0.0"},
        {"2.0", " ", "2.0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(versionText(c.version, c.build), c.expected) << c.expected.toStdString();
    }
    // The program's real version changes with each release, so only its presence is checked.
    EXPECT_FALSE(appVersionText().isEmpty());
}

TEST(LaunchRequest, ASecondStartAlwaysOpensTheMainWindowAndPassesResetOn)
{
    EXPECT_EQ(launchRequests({}), QList<LaunchRequest>{LaunchRequest::openMainWindow});
    // --foreground concerns the process that was started and is not passed on; the request list is
    // the same as without switches.
    EXPECT_EQ(launchRequests({true, false, false}), QList<LaunchRequest>{LaunchRequest::openMainWindow});
    EXPECT_EQ(launchRequests({false, false, true}),
              (QList<LaunchRequest>{LaunchRequest::resetOnboarding, LaunchRequest::openMainWindow}));
}

TEST(LaunchRequest, OnlyKnownRequestsAreAcceptedAndAllOrNothing)
{
    const QList<LaunchRequest> all{LaunchRequest::resetOnboarding, LaunchRequest::openMainWindow};
    EXPECT_EQ(parseLaunchRequests(rawValues(all)), all);
    // An empty list is valid and gives an empty list, which is different from the nullopt of a
    // refused one.
    EXPECT_EQ(parseLaunchRequests({}), QList<LaunchRequest>{});
    // The first list contains a known request next to an unknown one and is refused as a whole, so
    // the known half is not carried out. Names must match exactly, including case and spaces.
    for (const QStringList& hostile : {QStringList{"openMainWindow", "runCommand"}, QStringList{"OpenMainWindow"},
                                       QStringList{""}, QStringList{"openMainWindow "}}) {
        EXPECT_EQ(parseLaunchRequests(hostile), std::nullopt) << hostile.join(',').toStdString();
    }
}

TEST(SingleInstance, WithoutASessionBusTheProgramRunsOnItsOwn)
{
    // No connection was ever opened under this name, so Qt returns one that is not connected. The
    // test therefore gives the same result on machines with and without a session bus.
    SingleInstance instance(QDBusConnection(QStringLiteral("tavrinox-test-no-bus")));
    EXPECT_EQ(instance.claim(launchRequests({})).claim, SingleInstance::Claim::noSessionBus);
}
