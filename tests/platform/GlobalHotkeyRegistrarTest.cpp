/*
 * Tests the registrar's bookkeeping on a fake window system that counts what is acquired and
 * released. The counts show whether a refusal came from the registrar's own table or from the
 * window system. The tests follow a combination from registering through refusal and release to
 * the handlers that hear its press.
 */
#include "platform/GlobalHotkeyRegistrar.h"

#include <gtest/gtest.h>

#include "app/foundation/hotkeys/HotkeySignature.h"
#include "platform/fake/FakeGlobalHotkeyRegistrar.h"

namespace tavrinox {
namespace {

constexpr quint32 kMask = 0x1100;

HotkeyIdentifier shot(quint32 id) { return {hotkeySignature("SHOT"), id}; }
HotkeyIdentifier probe(quint32 keyCode) { return {hotkeySignature("PROB"), keyCode}; }

TEST(GlobalHotkeyRegistrar, HeldCombinationsAreExclusiveWithoutAskingTheWindowSystem)
{
    FakeGlobalHotkeyRegistrar registrar;
    const auto live = registrar.registerHotkey(1, kMask, shot(1));
    ASSERT_EQ(live.status, HotkeyStatusCode::noError);
    ASSERT_TRUE(live.ref);
    EXPECT_EQ(registrar.acquireCount(), 1);

    // Three ways to ask for the held combination again: under another signature, under the same
    // signature with another id, and with an extra bit that must be ignored, so that 0x1500 still
    // counts as 0x1100.
    struct Case {
        quint32 modifierMask;
        HotkeyIdentifier identifier;
    } cases[] = {{kMask, probe(1)}, {kMask, shot(2)}, {kMask | 0x400, probe(1)}};  // 0x400 is no modifier here
    for (const Case& c : cases) {
        const auto trial = registrar.registerHotkey(1, c.modifierMask, c.identifier);
        EXPECT_EQ(trial.status, HotkeyStatusCode::hotkeyExists);
        EXPECT_FALSE(trial.ref);
    }
    // The count is still 1, so the refusals were decided without a new grab, and no refused trial
    // released or took over the live one.
    EXPECT_EQ(registrar.acquireCount(), 1);
    EXPECT_EQ(registrar.releaseCount(), 0);
    EXPECT_EQ(registrar.heldIdentifier(1, kMask), shot(1));

    // Other combinations probe normally and release only their own grab.
    const auto other = registrar.registerHotkey(1, 0x1200, probe(1));
    ASSERT_EQ(other.status, HotkeyStatusCode::noError);
    EXPECT_EQ(registrar.unregisterHotkey(*other.ref), HotkeyStatusCode::noError);
    EXPECT_TRUE(registrar.acquired().contains({1, kMask}));
    EXPECT_FALSE(registrar.acquired().contains({1, 0x1200}));

    EXPECT_EQ(registrar.unregisterHotkey(*live.ref), HotkeyStatusCode::noError);
    // A reference works once: the second release is refused, and the combination is then free for
    // another identifier.
    EXPECT_EQ(registrar.unregisterHotkey(*live.ref), HotkeyStatusCode::hotkeyInvalid);
    EXPECT_EQ(registrar.registerHotkey(1, kMask, probe(1)).status, HotkeyStatusCode::noError);
}

TEST(GlobalHotkeyRegistrar, RefusalsFromTheWindowSystem)
{
    struct Case {
        const char* name;
        std::function<void(FakeGlobalHotkeyRegistrar&)> setUp;
        HotkeyStatus status;
    } cases[] = {
        {"held by another program", [](auto& r) { r.holdByOtherProgram(1, kMask); }, HotkeyStatusCode::hotkeyExists},
        {"no window system", [](auto& r) { r.setAvailable(false); }, HotkeyStatusCode::windowSystemUnavailable},
        {"other status", [](auto& r) { r.failNextAcquisitions({42}); }, 42},
    };
    // Each case gets a fresh registrar, prepared before the registration is tried. A status
    // without a name of its own, 42 here, must come back unchanged.
    for (const Case& c : cases) {
        FakeGlobalHotkeyRegistrar registrar;
        c.setUp(registrar);
        const auto result = registrar.registerHotkey(1, kMask, shot(1));
        EXPECT_EQ(result.status, c.status) << c.name;
        EXPECT_FALSE(result.ref) << c.name;
        EXPECT_EQ(registrar.registrationCount(), 0) << c.name;
        // A refused registration must leave nothing behind, so a press of the combination finds no
        // one to handle it.
        EXPECT_EQ(registrar.press(1, kMask), HotkeyStatusCode::eventNotHandled) << c.name;
    }
}

TEST(GlobalHotkeyRegistrar, PressGoesDownTheHandlerChainNewestFirst)
{
    FakeGlobalHotkeyRegistrar registrar;
    ASSERT_EQ(registrar.registerHotkey(1, kMask, shot(1)).status, HotkeyStatusCode::noError);
    QStringList order;
    // Builds a handler that notes its name and gives a fixed answer. It keeps a reference to the
    // list, so the list must live as long as presses are sent.
    const auto answering = [&order](const char* name, HotkeyStatus answer) {
        return [&order, name, answer](const HotkeyPressEvent& event) {
            EXPECT_EQ(event.hotkeyID, shot(1));
            order.append(QString::fromLatin1(name));
            return answer;
        };
    };
    registrar.installPressHandler(answering("oldest", HotkeyStatusCode::noError));
    const auto middle = registrar.installPressHandler(answering("middle", HotkeyStatusCode::eventNotHandled));
    registrar.installPressHandler(answering("newest", HotkeyStatusCode::eventNotHandled));

    // The two newer handlers answer eventNotHandled, which sends the press on to the next older
    // one; the oldest takes it, and its noError is the result.
    EXPECT_EQ(registrar.press(1, kMask), HotkeyStatusCode::noError);
    EXPECT_EQ(order, (QStringList{"newest", "middle", "oldest"}));

    order.clear();
    // Taking out a handler in the middle must keep the others linked and in order.
    registrar.removePressHandler(middle);
    registrar.press(1, kMask);
    EXPECT_EQ(order, (QStringList{"newest", "oldest"}));
}

} // namespace
} // namespace tavrinox
