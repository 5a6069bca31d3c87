/*
 * Exercises launch at login at three levels over one fake login item: the service that registers
 * or unregisters it, the controller that turns the outcome into flags, status texts and log
 * entries, and the model that signals flag changes. A request travels down to the fake, and the
 * flags are then expected to match the item's status rather than what was asked. The quiet-start
 * choice lives apart from the item, in in-memory defaults, and shows as on only while the item is
 * enabled. Tests script the fake's status, errors or approval before calling a setter, then
 * compare its recorded calls with the newest status text and log entry.
 */
#include "app/foundation/LaunchAtLoginController.h"
#include "app/foundation/models/LaunchAtLoginModel.h"
#include "app/foundation/settings/SettingsKeys.h"
#include "app/foundation/localization/AppStrings.h"
#include "platform/fake/FakeLoginItemService.h"
#include "platform/fake/InMemoryUserDefaults.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempDir.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace tavrinox;
using Item = LoginItemStatus;

// The rows pair each of the four statuses with both wishes. An item awaiting approval is acted on
// in both directions: it is not on yet, so wanting it on registers again, and it is not gone
// either, so wanting it off unregisters.
TEST(LaunchAtLoginService, TouchesTheItemOnlyWhenItsStatusMustChange)
{
    struct Case {
        Item status;
        bool wanted;
        QStringList calls;
    };
    const QString reg = QStringLiteral("register");
    const QString unreg = QStringLiteral("unregister");
    const Case cases[] = {
        {Item::enabled, true, {}},
        {Item::notRegistered, true, {reg}},
        {Item::requiresApproval, true, {reg}},
        {Item::notFound, true, {reg}},
        {Item::enabled, false, {unreg}},
        {Item::requiresApproval, false, {unreg}},
        {Item::notRegistered, false, {}},
        {Item::notFound, false, {}},
    };
    for (const Case& c : cases) {
        // The last digit of the trace is the wish and the digits before it are the status, so a
        // trace ending in 1 is a request to switch on.
        SCOPED_TRACE(static_cast<int>(c.status) * 10 + c.wanted);
        FakeLoginItemService item;
        item.current = c.status;
        // A call that should not happen would fail loudly.
        if (c.calls.isEmpty()) {
            item.registerError = item.unregisterError = QStringLiteral("unexpected");
        }
        // The service is a temporary. Its effects are read from the fake, which is new for each
        // row, so calls from one row cannot leak into the next.
        EXPECT_NO_THROW(LaunchAtLoginService(item).setEnabled(c.wanted));
        EXPECT_EQ(item.calls, c.calls);
    }
}

TEST(LaunchAtLoginService, PassesPlatformErrorsOnUnchanged)
{
    FakeLoginItemService item;
    item.registerError = QStringLiteral("disk full");
    try {
        LaunchAtLoginService(item).setEnabled(true);
        // FAIL also returns from the test, so a call that throws nothing cannot pass by merely
        // skipping the catch block.
        FAIL() << "no error";
    } catch (const LoginItemError& e) {
        // The code names the direction that failed, while the text is the platform's own, with
        // nothing put before or after it.
        EXPECT_EQ(e.code(), LoginItemError::Code::cannotRegister);
        EXPECT_EQ(e.localizedDescription(), "disk full");
    }
}

namespace {

// Member order matters: the controller is declared last and so destroyed first, while the item,
// settings, log and the members its callbacks use still exist. Those callbacks capture this, so a
// fixture must stay at one address.
struct ControllerFixture {
    test::TempDir dir;
    FakeLoginItemService item;
    InMemoryUserDefaults defaults;
    AppSettingsStore settings{defaults};
    DebugLogStore log{dir.path(), [] { return true; }};
    // Read through a callback at the time of use, so a test can switch language midway without
    // making a new controller.
    AppLanguage language = AppLanguage::english;
    QStringList statuses;
    std::unique_ptr<LaunchAtLoginController> controller;

    explicit ControllerFixture(Item initial = Item::notRegistered)
    {
        // Set before the controller is made, so the controller never meets the item in another
        // state.
        item.current = initial;
        log.setSystemLogSink([](DebugLogLevel, const QString&) {});
        makeController();
    }
    void makeController()
    {
        controller = std::make_unique<LaunchAtLoginController>(
            item, settings, log, [this] { return language; }, [this](const QString& s) { statuses.append(s); });
    }
    // Call it only after an action has logged something, because last() needs a list that is not
    // empty.
    const DebugLogEntry& lastLog() const { return log.entries().last(); }
};

} // namespace

// Only the enabled status counts as on. A stored quiet start of true still reads as off while the
// item awaits approval or is not found.
TEST(LaunchAtLoginController, FlagsFollowTheItemAndTheStoredQuietStart)
{
    struct Case {
        Item status;
        std::optional<bool> storedQuiet;
        bool launch;
        bool silent;
    };
    const Case cases[] = {
        {Item::enabled, std::nullopt, true, true},  // absent quiet-start key reads as on
        {Item::enabled, false, true, false},
        {Item::requiresApproval, true, false, false},
        {Item::notFound, true, false, false},
        {Item::notRegistered, std::nullopt, false, false},
    };
    for (const Case& c : cases) {
        ControllerFixture f(c.status);
        // An empty optional leaves the key absent, which differs from storing false: with an
        // enabled item, absent gives a silent start and false gives a visible one.
        if (c.storedQuiet) {
            f.defaults.setBool(AppSettingsKeys::launchAtLoginSilent, *c.storedQuiet);
        }
        // The stored value is written after the controller was made, so the refresh has to come
        // before the flags are read.
        f.controller->refreshLaunchAtLoginState();
        EXPECT_EQ(f.controller->launchAtLogin(), c.launch);
        EXPECT_EQ(f.controller->launchAtLoginSilently(), c.silent);
    }
}

// Here registering succeeds without leaving the item enabled. That is no failure: the entry is
// logged at info level with requested true and enabled false, and the hint replaces the usual
// confirmation.
TEST(LaunchAtLoginController, EnablingThatAwaitsApprovalShowsTheHint)
{
    ControllerFixture f(Item::requiresApproval);
    f.item.registrationNeedsApproval = true;
    f.controller->setLaunchAtLogin(true);
    EXPECT_EQ(f.item.calls, QStringList{"register"});
    EXPECT_FALSE(f.controller->launchAtLogin());
    EXPECT_FALSE(f.controller->launchAtLoginSilently());
    EXPECT_EQ(f.statuses.last(), "Turn on Tavrinox in your desktop's startup applications settings, or leave it off for now.");
    EXPECT_EQ(f.lastLog().level, DebugLogLevel::info);
    EXPECT_EQ(f.lastLog().message, "Launch at login changed");
    EXPECT_EQ(f.lastLog().metadata,
              (LogMetadata{{"requested", "true"}, {"enabled", "false"}, {"silent", "false"}}));

    f.language = AppLanguage::korean;
    f.controller->setLaunchAtLogin(true);
    EXPECT_EQ(f.statuses.last(), "데스크톱의 시작 프로그램 설정에서 Tavrinox를 켜거나, 지금은 꺼 둔 상태로 두세요.");
}

TEST(LaunchAtLoginController, SwitchingOnAndOffShowsTheKeyedTexts)
{
    ControllerFixture f;
    f.controller->setLaunchAtLogin(false);  // never registered: nothing to do
    EXPECT_TRUE(f.item.calls.isEmpty());
    EXPECT_FALSE(f.controller->launchAtLogin());
    // The off text is shown even though the item was not touched, so the user gets an answer to
    // every request made here.
    EXPECT_EQ(f.statuses.last(), AppStrings{AppLanguage::english}.text(AppStringKey::launchAtLoginDisabled));

    f.controller->setLaunchAtLogin(true);
    EXPECT_TRUE(f.controller->launchAtLogin());
    // No quiet-start choice has been stored, so its default of on shows as soon as the item is
    // enabled.
    EXPECT_TRUE(f.controller->launchAtLoginSilently());
    EXPECT_EQ(f.statuses.last(), "Tavrinox will open at login.");
    EXPECT_EQ(f.lastLog().metadata, (LogMetadata{{"requested", "true"}, {"enabled", "true"}, {"silent", "true"}}));
}

TEST(LaunchAtLoginController, FailureShowsThePlatformTextAndFlagsFollowTheRealStatus)
{
    ControllerFixture f(Item::enabled);
    f.item.unregisterError = QStringLiteral("Could not remove the login item");
    f.controller->setLaunchAtLogin(false);
    // The failed removal leaves the item enabled, so the flag stays true although false was
    // requested. The log entry carries the error in place of the silent value.
    EXPECT_TRUE(f.controller->launchAtLogin());
    EXPECT_EQ(f.statuses.last(), "Could not remove the login item");
    EXPECT_EQ(f.lastLog().level, DebugLogLevel::error);
    EXPECT_EQ(f.lastLog().message, "Launch at login change failed");
    EXPECT_EQ(f.lastLog().metadata, (LogMetadata{{"requested", "false"},
                                                 {"enabled", "true"},
                                                 {"error", "Could not remove the login item"}}));
}

// The stored choice goes through three stages: asking for quiet start while launch is off stores
// false, asking again while it is on stores true, and that true survives the next switch off and
// on.
TEST(LaunchAtLoginController, QuietStartCountsOnlyWhileLaunchAtLoginIsOn)
{
    ControllerFixture f;
    f.controller->setLaunchAtLoginSilently(true);
    EXPECT_FALSE(f.controller->launchAtLoginSilently());
    // Checks for a stored false and not just a missing key, since a missing key would read as on
    // once launch at login is enabled.
    EXPECT_EQ(f.defaults.object(AppSettingsKeys::launchAtLoginSilent), std::optional<QVariant>(false));
    // The text follows the resulting flag, not the request, which was for a hidden window.
    EXPECT_EQ(f.statuses.last(), "The main window will open after login.");
    EXPECT_EQ(f.lastLog().message, "Silent launch at login changed");
    EXPECT_EQ(f.lastLog().metadata,
              (LogMetadata{{"requested", "true"}, {"enabled", "false"}, {"launchAtLogin", "false"}}));

    f.controller->setLaunchAtLogin(true);
    f.controller->setLaunchAtLoginSilently(true);
    EXPECT_TRUE(f.controller->launchAtLoginSilently());
    EXPECT_EQ(f.statuses.last(), "The main window will stay hidden after login.");

    // Switching off keeps the stored choice for the next time it is switched on.
    f.controller->setLaunchAtLogin(false);
    EXPECT_FALSE(f.controller->launchAtLoginSilently());
    f.controller->setLaunchAtLogin(true);
    EXPECT_TRUE(f.controller->launchAtLoginSilently());

    f.language = AppLanguage::japanese;
    f.controller->setLaunchAtLoginSilently(false);
    EXPECT_EQ(f.statuses.last(), "ログイン起動時にメインウィンドウを表示します。");
}

// The model tells each flag's change once, only when the flag really changed: a refused change
// and a change the item already had tell nothing; a change made outside shows at the next refresh.
TEST(LaunchAtLoginModel, TellsEachRealChangeOnce)
{
    ControllerFixture f;
    // The model takes over the controller, so f.controller is null from here on and the test
    // steers through f.item. The model is declared after the fixture and is destroyed before what
    // the controller refers to.
    LaunchAtLoginModel model(std::move(f.controller));
    QSignalSpy launch(&model, &LaunchAtLoginModel::launchAtLoginChanged);
    QSignalSpy silent(&model, &LaunchAtLoginModel::launchAtLoginSilentlyChanged);

    f.item.registerError = QStringLiteral("denied");
    model.setLaunchAtLogin(true);
    EXPECT_FALSE(model.launchAtLogin());
    EXPECT_EQ(launch.size(), 0);

    f.item.registerError.reset();
    model.setLaunchAtLogin(true);
    // The second request finds the item already enabled, so the count below stays at 1.
    model.setLaunchAtLogin(true);
    EXPECT_TRUE(model.launchAtLogin());
    EXPECT_TRUE(model.launchAtLoginSilently());  // the quiet start counts once launch at login is on
    EXPECT_EQ(launch.size(), 1);
    EXPECT_EQ(silent.size(), 1);

    // Changing the fake directly sends no signal. The refresh notices it and brings the count to
    // 2: once for on, once for off.
    f.item.current = Item::notRegistered;  // removed outside the program
    model.refresh();
    EXPECT_FALSE(model.launchAtLogin());
    EXPECT_EQ(launch.size(), 2);

    // A model without a controller accepts requests and simply stays off.
    LaunchAtLoginModel unsupported(nullptr);
    unsupported.setLaunchAtLogin(true);
    EXPECT_FALSE(unsupported.launchAtLogin());
}

TEST(LaunchAtLoginModel, ActionsFollowTheLoginItem)
{
    struct Case {
        const char* name;
        Item initial;
        bool needsApproval;
        bool requested;
        bool enabledAfter;
        QStringList calls;
        QString status;
    };
    const Case cases[] = {
        {"switch on", Item::notRegistered, false, true, true, {"register"}, "Tavrinox will open at login."},
        {"switch on, approval needed", Item::notRegistered, true, true, false, {"register"},
         "Turn on Tavrinox in your desktop's startup applications settings, or leave it off for now."},
        {"switch off while not registered", Item::notRegistered, false, false, false, {},
         "Tavrinox will not open at login."},
        {"switch off while enabled", Item::enabled, false, false, false, {"unregister"},
         "Tavrinox will not open at login."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ControllerFixture f(c.initial);
        f.item.registrationNeedsApproval = c.needsApproval;
        LaunchAtLoginModel model(std::move(f.controller));
        QSignalSpy changes(&model, &LaunchAtLoginModel::launchAtLoginChanged);

        model.setLaunchAtLogin(c.requested);

        EXPECT_EQ(f.item.calls, c.calls);
        EXPECT_EQ(model.launchAtLogin(), c.enabledAfter);
        // Never silent while off; on by default while on.
        EXPECT_EQ(model.launchAtLoginSilently(), c.enabledAfter);
        // One signal is expected when the flag before and after differ. Switching on from not
        // registered gives 1, while the row that needs approval starts and ends off and gives 0.
        EXPECT_EQ(changes.size(), (c.initial == Item::enabled) != c.enabledAfter ? 1 : 0);
        EXPECT_EQ(f.statuses.last(), c.status);
        EXPECT_EQ(f.lastLog().message, "Launch at login changed");
        EXPECT_EQ(f.lastLog().metadata.value("requested"), c.requested ? "true" : "false");
        EXPECT_EQ(f.lastLog().metadata.value("enabled"), c.enabledAfter ? "true" : "false");
    }
}

TEST(LaunchAtLoginController, AFailureNamingAPathIsLoggedWithoutIt)
{
    ControllerFixture f;
    f.item.registerError =
        QStringLiteral("Could not write /home/alice/.config/autostart/tavrinox.desktop: Read-only file system");
    f.controller->setLaunchAtLogin(true);

    EXPECT_FALSE(f.controller->launchAtLogin());
    // The user sees the full text, path included; only the logged copy is shortened.
    EXPECT_EQ(f.statuses.last(), *f.item.registerError);
    EXPECT_EQ(f.lastLog().message, "Launch at login change failed");
    EXPECT_EQ(f.lastLog().level, DebugLogLevel::error);
    const QString logged = f.lastLog().metadata.value("error");
    // The folder must be gone but the file name kept, so the entry still tells which file failed.
    // What stands in the folder's place is left open.
    EXPECT_FALSE(logged.contains("/home/alice")) << logged.toStdString();
    EXPECT_TRUE(logged.contains("tavrinox.desktop")) << logged.toStdString();
}
