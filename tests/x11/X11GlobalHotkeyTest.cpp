// Real key grabs on the session's X server, driven by xdotool.
#include <QProcess>
#include <QScopeGuard>
#include <QTest>

#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <memory>

#include "app/foundation/hotkeys/HotkeySignature.h"
#include "app/foundation/hotkeys/HotkeyError.h"
#include "app/foundation/hotkeys/HotkeyService.h"
#include "platform/linux/X11GlobalHotkeyRegistrar.h"
#include "platform/linux/X11HotkeyKeyMap.h"
#include "platform/linux/XcbReply.h"

namespace tavrinox {
namespace {

// Drives the hotkey registrar and service against the running X server. xdotool types a
// combination, the registered callback adds to a count kept per action name, and the tests poll
// that count while Qt's event loop runs. A second X connection holds or requests the same grabs,
// which shows from outside what the registrar keeps and gives back. To prove that a press did
// nothing, a test sends a further, registered combination and checks the count once that one has
// run. The last two tests cover registration without a display and the table between virtual key
// codes and X keycodes.
constexpr quint32 kControlCommand = 0x1100;

void sendKeys(const QString& combination)
{
    // A fatal assertion in a helper leaves the helper alone: the calling test is marked failed but
    // goes on.
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), combination}), 0) << combination.toStdString();
}

// Another X client with grabs of its own.
class OtherClient {
public:
    // Passive grabs belong to the connection that made them, so a separate connection is what lets
    // the server refuse one side in favour of the other.
    OtherClient() : connection_(xcb_connect(nullptr, nullptr))
    {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_.get())).data->root;
    }

    // True when the server granted the grab.
    bool grab(quint8 keycode, quint16 modifiers)
    {
        // GrabKey has no reply. The checked form lets xcb_request_check wait for the server's
        // verdict, which is an error when another client holds the combination and null when the
        // grab was granted.
        const auto cookie = xcb_grab_key_checked(connection_.get(), 0, root_, modifiers, keycode, XCB_GRAB_MODE_ASYNC,
                                                 XCB_GRAB_MODE_ASYNC);
        return !XcbError(xcb_request_check(connection_.get(), cookie));
    }
    void ungrab(quint8 keycode, quint16 modifiers)
    {
        xcb_ungrab_key(connection_.get(), keycode, root_, modifiers);
        // The ungrab is merely queued in this connection's buffer. Without the round trip, a
        // registration sent over the registrar's connection could reach the server first and still
        // be refused.
        sync();
    }

private:
    void sync()
    {
        // The server handles one client's requests in order, so a reply to this request means the
        // earlier ones have taken effect. The reply's content is not used.
        const XcbReply<xcb_get_input_focus_reply_t> reply(
            xcb_get_input_focus_reply(connection_.get(), xcb_get_input_focus(connection_.get()), nullptr));
    }

    XcbConnection connection_;
    xcb_window_t root_ = 0;
};

struct HotkeyFixture : ::testing::Test {
    // Declared before the service that is built on it, so it is destroyed after the service.
    X11GlobalHotkeyRegistrar registrar;
    std::unique_ptr<HotkeyService> service = std::make_unique<HotkeyService>(registrar);
    QMap<QString, int> runs;

    // A fatal failure here makes googletest skip the test body, so no test runs on a registrar
    // without a server connection.
    void SetUp() override { ASSERT_TRUE(registrar.isAvailable()); }

    void registerAction(const QString& action, const Shortcut& shortcut)
    {
        // The action is captured by value because callers pass a temporary string that is gone by
        // the time the key is pressed. A refused registration comes out of this call as a
        // HotkeyError.
        service->registerHotkey(action, shortcut, [this, action] { ++runs[action]; });
    }
    // Waits past the repeat window (a span of time by design), so the next press of the same
    // action counts.
    static void settle() { QTest::qWait(300); }
    // Presses the sentinel's combination and waits for it: X events arrive in order, so every
    // press sent before it has been handled (or dropped) by then.
    bool pressSentinel()
    {
        // Counts from the present value, so the sentinel can be pressed more than once in a test.
        // The test must have registered "sentinel" for Control+Super+X beforehand.
        const int before = runs.value("sentinel");
        sendKeys("ctrl+super+x");
        return waitForRuns("sentinel", before + 1);
    }
    bool waitForRuns(const QString& action, int count)
    {
        // Returns as soon as the count is reached, so success does not rule out further runs;
        // tests that need an exact count compare it after the sentinel.
        return QTest::qWaitFor([&] { return runs.value(action) >= count; }, 3000);
    }
};

// Dereferences the lookup's optional result, so the key must be in the table.
quint8 keycodeOf(quint16 virtualKeyCode) { return *X11HotkeyKeyMap::x11KeyCode(virtualKeyCode); }

// X matches a passive grab's modifiers exactly, and locks are modifiers too. Control+Super is
// 0x44, but arrives as 0x54 with Num Lock on Mod2 and as 0x46 with Caps Lock, so a single plain
// grab would miss both.
TEST_F(HotkeyFixture, RegisteredCombinationFiresAlsoWithLocksOn)
{
    registerAction("region", Shortcut::defaultRegionCapture);
    sendKeys("ctrl+super+s");
    ASSERT_TRUE(waitForRuns("region", 1));

    for (const QString& lock : {QStringLiteral("Num_Lock"), QStringLiteral("Caps_Lock")}) {
        settle();
        const int before = runs.value("region");
        // One press switches the lock on. The server keeps that state beyond this test, hence the
        // second press below.
        sendKeys(lock);
        sendKeys("ctrl+super+s");
        const bool fired = waitForRuns("region", before + 1);
        sendKeys(lock);  // back off before asserting
        EXPECT_TRUE(fired) << lock.toStdString();
    }
}

TEST_F(HotkeyFixture, HoldingTheCombinationDownIsOnePress)
{
    registerAction("region", Shortcut::defaultRegionCapture);
    registerAction("sentinel", Shortcut::defaultWindowCapture);
    // Auto-repeat is a server setting; with it off, the hold would produce one press and the test
    // would prove nothing.
    ASSERT_EQ(QProcess::execute(QStringLiteral("xset"), {QStringLiteral("r"), QStringLiteral("on")}), 0);
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("keydown"), QStringLiteral("ctrl+super+s")}), 0);
    QTest::qWait(1500);  // well past the server's repeat delay: "s" repeats many times
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("keyup"), QStringLiteral("ctrl+super+s")}), 0);
    ASSERT_TRUE(waitForRuns("region", 1));
    // Flushes out repeats still in the queue, so the exact count below includes them.
    ASSERT_TRUE(pressSentinel());
    EXPECT_EQ(runs.value("region"), 1);

    // The release ends the hold: the next press counts again.
    settle();
    sendKeys("ctrl+super+s");
    EXPECT_TRUE(waitForRuns("region", 2));
}

TEST_F(HotkeyFixture, OtherModifiersDoNotFire)
{
    registerAction("region", Shortcut::defaultRegionCapture);
    registerAction("sentinel", Shortcut::defaultWindowCapture);
    // Covers a missing modifier, a swapped one, an extra one, another key and the bare key. There
    // is no wait after each press, as the sentinel settles them all together.
    for (const char* wrong : {"ctrl+s", "super+s", "ctrl+alt+s", "ctrl+super+shift+s", "ctrl+super+a", "s"}) {
        sendKeys(QString::fromLatin1(wrong));
    }
    ASSERT_TRUE(pressSentinel());
    EXPECT_EQ(runs.value("region"), 0);
    // Shows that the hotkey was live, so the zero above comes from the modifiers and not from a
    // dead registration.
    sendKeys("ctrl+super+s");
    EXPECT_TRUE(waitForRuns("region", 1));
}

TEST_F(HotkeyFixture, ModifiersMapToTheirKeys)
{
    // Option is typed as Alt and Command as Super. The modifier bits are Control 1, Option 2,
    // Shift 4 and Command 8, so 15 is all four.
    struct Case {
        const char* action;
        Shortcut shortcut;
        const char* keys;
    } cases[] = {
        {"window", Shortcut(KeyCode::x, "X", ShortcutModifiers{ShortcutModifiers::option, ShortcutModifiers::shift}),
         "alt+shift+x"},
        {"fullDisplay", Shortcut(KeyCode::digit5, "5", ShortcutModifiers(15)), "ctrl+alt+shift+super+5"},
        {"colorPicker", Shortcut(0x7A, "F1", ShortcutModifiers{ShortcutModifiers::shift}), "shift+F1"},
        {"scrolling", Shortcut(0x7B, "←", ShortcutModifiers{ShortcutModifiers::command}), "super+Left"},
    };
    for (const Case& c : cases) {
        registerAction(c.action, c.shortcut);
    }
    for (const Case& c : cases) {
        sendKeys(QString::fromLatin1(c.keys));
        EXPECT_TRUE(waitForRuns(c.action, 1)) << c.keys;
    }
}

TEST_F(HotkeyFixture, CombinationHeldByAnotherClientIsTaken)
{
    OtherClient other;
    const quint8 x = keycodeOf(KeyCode::x);
    const quint16 controlSuper = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_4;
    // Only the Num Lock variant: a partial grab must still count as taken and leave nothing behind.
    ASSERT_TRUE(other.grab(x, controlSuper | XCB_MOD_MASK_2));
    try {
        registerAction("window", Shortcut::defaultWindowCapture);
        ADD_FAILURE() << "registration should fail";
    } catch (const HotkeyError& error) {
        EXPECT_EQ(error.status(), HotkeyStatusCode::hotkeyExists);
    }
    // The refused attempt must leave the next identifier at 1.
    EXPECT_EQ(service->nextID(), 1u);
    // The registrar reports by status what the service reports by exception.
    EXPECT_EQ(registrar.registerHotkey(KeyCode::x, kControlCommand, {hotkeySignature("PROB"), KeyCode::x}).status,
              HotkeyStatusCode::hotkeyExists);
    // The variants the registrar did get were given back.
    EXPECT_TRUE(other.grab(x, controlSuper));

    // Both of the other client's grabs have to go, the plain one just taken included, or the
    // registration below would be refused again.
    other.ungrab(x, controlSuper);
    other.ungrab(x, controlSuper | XCB_MOD_MASK_2);
    registerAction("window", Shortcut::defaultWindowCapture);
    sendKeys("ctrl+super+x");
    EXPECT_TRUE(waitForRuns("window", 1));
}

TEST_F(HotkeyFixture, ProbeLeavesALiveRegistrationWorking)
{
    registerAction("region", Shortcut::defaultRegionCapture);
    const HotkeyIdentifier probe{hotkeySignature("PROB"), KeyCode::s};
    // X refuses a grab when another client holds it, not when the same connection asks twice, so
    // the server cannot be relied on to report this duplicate.
    const auto trial = registrar.registerHotkey(KeyCode::s, kControlCommand, probe);
    EXPECT_EQ(trial.status, HotkeyStatusCode::hotkeyExists);
    // With no reference handed out, the prober has nothing to unregister and cannot take down the
    // live hotkey.
    EXPECT_FALSE(trial.ref);

    // A free combination probes fine and is released at once.
    const auto free = registrar.registerHotkey(KeyCode::d, 0x1200, probe);
    ASSERT_EQ(free.status, HotkeyStatusCode::noError);
    registrar.unregisterHotkey(*free.ref);

    sendKeys("ctrl+super+s");
    EXPECT_TRUE(waitForRuns("region", 1));
    OtherClient other;
    EXPECT_FALSE(other.grab(keycodeOf(KeyCode::s), XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_4));
    EXPECT_TRUE(other.grab(keycodeOf(KeyCode::d), XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT));
}

TEST_F(HotkeyFixture, UnregisteringFreesTheGrab)
{
    registerAction("region", Shortcut::defaultRegionCapture);
    service->unregisterAll();

    OtherClient other;
    const quint8 s = keycodeOf(KeyCode::s);
    // The four lock states give the masks 0x44, 0x46, 0x54 and 0x56. A variant left behind would
    // make the other client's grab fail.
    for (const int lock : {0, int(XCB_MOD_MASK_LOCK), int(XCB_MOD_MASK_2), int(XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2)}) {
        EXPECT_TRUE(other.grab(s, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_4 | lock)) << lock;
        // Given back at once, since the registration below needs all these variants free.
        other.ungrab(s, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_4 | lock);
    }

    // A fresh pass takes it again and fires; the retired one stays silent.
    auto next = std::make_unique<HotkeyService>(registrar);
    int nextRuns = 0;
    next->registerHotkey("region", Shortcut::defaultRegionCapture, [&nextRuns] { ++nextRuns; });
    sendKeys("ctrl+super+s");
    EXPECT_TRUE(QTest::qWaitFor([&] { return nextRuns == 1; }, 3000));
    EXPECT_EQ(runs.value("region"), 0);
    // The callback refers to a local counter that is destroyed before the service, so the hotkey
    // is withdrawn while the counter still exists.
    next->unregisterAll();
}

// Control+Alt+F1...F12 never reach a grab, so they count as taken; Shift frees them.
TEST_F(HotkeyFixture, VirtualTerminalSwitchesAreTaken)
{
    struct Case {
        quint16 keyCode;
        qint64 modifiers;
        HotkeyStatus status;
    } cases[] = {
        {0x7A, 3, HotkeyStatusCode::hotkeyExists},   // Control+Option+F1
        {0x6F, 11, HotkeyStatusCode::hotkeyExists},  // Control+Option+Command+F12
        {0x78, 7, HotkeyStatusCode::noError},        // Control+Option+Shift+F2
        {0x63, 5, HotkeyStatusCode::noError},        // Control+Shift+F3
        {0x54, 3, HotkeyStatusCode::noError},        // Control+Option+keypad 2
    };
    for (const Case& c : cases) {
        const auto result = registrar.registerHotkey(
            c.keyCode, HotkeyService::carbonModifiers(ShortcutModifiers(c.modifiers)), {hotkeySignature("PROB"), c.keyCode});
        EXPECT_EQ(result.status, c.status) << c.keyCode << " " << c.modifiers;
        // A granted probe must be released: the third case is the very combination registered
        // after the loop, which would otherwise count as taken.
        if (result.ref) {
            registrar.unregisterHotkey(*result.ref);
        }
    }
    registerAction("region", Shortcut(0x78, "F2", ShortcutModifiers(7)));
    sendKeys("ctrl+alt+shift+F2");
    EXPECT_TRUE(waitForRuns("region", 1));
}

TEST(X11GlobalHotkeyRegistrar, WithoutDisplayEveryRegistrationFails)
{
    const QByteArray display = qgetenv("DISPLAY");
    std::unique_ptr<X11GlobalHotkeyRegistrar> unreachable = std::make_unique<X11GlobalHotkeyRegistrar>(":4242");
    qunsetenv("DISPLAY");  // a Wayland session without X access
    std::unique_ptr<X11GlobalHotkeyRegistrar> unset = std::make_unique<X11GlobalHotkeyRegistrar>();
    // Restored before the first assertion, so a failure cannot leave later tests without a
    // display. The second registrar has to be built while the variable is unset.
    qputenv("DISPLAY", display);

    for (X11GlobalHotkeyRegistrar* registrar : {unreachable.get(), unset.get()}) {
        EXPECT_FALSE(registrar->isAvailable());
        HotkeyService service(*registrar);
        for (const Shortcut& shortcut : {Shortcut::defaultRegionCapture, Shortcut::defaultWindowCapture}) {
            try {
                service.registerHotkey("region", shortcut, [] {});
                ADD_FAILURE() << "registration should fail";
            } catch (const HotkeyError& error) {
                // An unreachable server must be told apart from a combination that is taken.
                EXPECT_EQ(error.status(), HotkeyStatusCode::windowSystemUnavailable);
            }
        }
        // Must also cope when no registration succeeded.
        service.unregisterAll();
    }
}

// The key table agrees with the server's own keymap for keys whose symbol is unambiguous.
TEST(X11HotkeyKeyMap, MatchesTheServerKeymap)
{
    const XcbConnection c(xcb_connect(nullptr, nullptr));
    ASSERT_FALSE(xcb_connection_has_error(c.get()));
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(c.get());
    // Declared after the connection, so the symbols are freed before it closes, also when an
    // assertion returns early.
    const auto freeSymbols = qScopeGuard([symbols] { xcb_key_symbols_free(symbols); });
    // Keysyms of Latin-1 characters equal their character codes, so 'a' stands for 0x61; keys such
    // as Tab and the arrows have values from 0xff00 up.
    struct Case {
        quint16 virtualKeyCode;
        xcb_keysym_t keysym;
    } cases[] = {
        {KeyCode::a, 'a'},      {KeyCode::s, 's'},      {KeyCode::z, 'z'},       {KeyCode::b, 'b'},
        {KeyCode::q, 'q'},      {KeyCode::t, 't'},      {0x10, 'y'},             {KeyCode::o, 'o'},
        {KeyCode::l, 'l'},      {KeyCode::m, 'm'},      {KeyCode::digit1, '1'},  {KeyCode::digit5, '5'},
        {KeyCode::digit6, '6'}, {KeyCode::digit9, '9'}, {0x1D, '0'},             {KeyCode::comma, ','},
        {0x1B, '-'},            {0x18, '='},            {0x21, '['},             {0x2C, '/'},
        {0x32, '`'},            {KeyCode::space, ' '},  {KeyCode::tab, 0xff09},  {KeyCode::escape, 0xff1b},
        {0x24, 0xff0d},         {0x33, 0xff08},         {0x75, 0xffff},          {0x73, 0xff50},
        {0x7B, 0xff51},         {0x7E, 0xff52},         {0x7C, 0xff53},          {0x7D, 0xff54},
        {0x7A, 0xffbe},         {0x78, 0xffbf},         {0x6F, 0xffc9},          {0x4C, 0xff8d},
        {0x43, 0xffaa},         {0x4B, 0xffaf},         {0x69, 0xff61},          {0x71, 0xff13},
    };
    for (const Case& cs : cases) {
        const XcbReply<xcb_keycode_t> codes(xcb_key_symbols_get_keycode(symbols, cs.keysym));
        ASSERT_NE(codes, nullptr) << cs.keysym;
        bool found = false;
        // A keysym can sit on several keycodes, so the list, which ends in XCB_NO_SYMBOL, is
        // searched for the table's one. An unmapped key gives an empty optional, which equals no
        // keycode.
        for (const xcb_keycode_t* k = codes.get(); *k != XCB_NO_SYMBOL; ++k) {
            found = found || *k == X11HotkeyKeyMap::x11KeyCode(cs.virtualKeyCode);
        }
        EXPECT_TRUE(found) << "virtual key " << cs.virtualKeyCode << " keysym " << std::hex << cs.keysym;
    }

    // The round trip also shows that no two virtual keys share an X keycode, as the way back could
    // return just one of them.
    for (const auto& entry : X11HotkeyKeyMap::entries()) {
        const auto x11 = X11HotkeyKeyMap::x11KeyCode(entry.virtualKeyCode);
        ASSERT_TRUE(x11);
        EXPECT_EQ(X11HotkeyKeyMap::virtualKeyCode(*x11), entry.virtualKeyCode);
    }
    // Codes outside the table must give an empty result. 0x100 does not fit in a byte, and cut to
    // eight bits it would be looked up as 0x00.
    for (quint16 unmapped : {0x36, 0x37, 0x38, 0x39, 0x3A, 0x3B, 0x3F, 0x47, 0x100}) {
        EXPECT_FALSE(X11HotkeyKeyMap::x11KeyCode(unmapped)) << unmapped;
    }
}

} // namespace
} // namespace tavrinox
