/*
 * Drives the Escape monitor against a fake hotkey registrar, so a press can arrive by two paths:
 * as a global hotkey through the registrar, or as a Qt key event sent to a widget of the
 * application. On both paths the start() callback runs in a later event loop turn, so the tests
 * press first, check that nothing has run, call runMainThreadTurn() and only then expect a count.
 * Stopping or destroying the monitor must leave the registrar with no registration and no press
 * handler.
 */
#include "app/capture/overlay/OverlayEscapeKeyMonitor.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QShortcut>
#include <QTest>

#include <gtest/gtest.h>

#include "app/foundation/hotkeys/HotkeyService.h"
#include "core/shortcuts/KeyCode.h"
#include "platform/fake/FakeGlobalHotkeyRegistrar.h"
#include "tests/support/QtPrinters.h"

namespace tavrinox {
namespace {

// The signature half of the monitor's hotkey identifier. Presses are claimed by this half alone,
// whatever number follows it.
constexpr quint32 kOvly = 0x4F564C59;

struct MonitorFixture : ::testing::Test {
    FakeGlobalHotkeyRegistrar registrar;
    // Declared after the registrar, so it is destroyed first: a started monitor releases its
    // hotkey on destruction and needs the registrar alive for that.
    OverlayEscapeKeyMonitor monitor{registrar};
    int escapes = 0;
    int otherEscapes = 0;

    void start() { monitor.start([this] { ++escapes; }); }
    static void runMainThreadTurn() { QCoreApplication::processEvents(); }
};

TEST_F(MonitorFixture, StartingRegistersOneEscapeHotKeyUnderItsSignature)
{
    start();
    monitor.start([this] { ++otherEscapes; });  // replaces the first registration
    EXPECT_TRUE(monitor.hasHotkey());
    EXPECT_TRUE(monitor.hasEventHandler());
    // One registration and one handler after two starts: the second start released the first pair
    // instead of adding to it.
    EXPECT_EQ(registrar.registrationCount(), 1);
    EXPECT_EQ(registrar.pressHandlerCount(), 1);
    EXPECT_EQ(registrar.heldIdentifier(KeyCode::escape, 0), (HotkeyIdentifier{kOvly, 1}));

    EXPECT_EQ(registrar.press(KeyCode::escape, 0), HotkeyStatusCode::noError);
    EXPECT_EQ(otherEscapes, 0);  // never inside the event handler
    runMainThreadTurn();
    EXPECT_EQ(otherEscapes, 1);
    EXPECT_EQ(escapes, 0);
}

TEST_F(MonitorFixture, StopReleasesEverythingAndIsSafeToRepeat)
{
    monitor.stop();  // never started
    start();
    // Leaves a callback waiting for the next turn, which the stop() below has to drop.
    registrar.press(KeyCode::escape, 0);
    monitor.stop();
    monitor.stop();
    runMainThreadTurn();
    EXPECT_EQ(escapes, 0);  // a press whose turn came after stop()
    EXPECT_FALSE(monitor.isStarted());
    EXPECT_EQ(registrar.registrationCount(), 0);
    EXPECT_EQ(registrar.pressHandlerCount(), 0);
    EXPECT_TRUE(registrar.acquired().isEmpty());
}

TEST_F(MonitorFixture, DestroyingAStartedMonitorReleasesItsHotKey)
{
    {
        // The fixture's own monitor is never started here, so the counts below come from this one
        // alone.
        OverlayEscapeKeyMonitor other(registrar);
        other.start([] {});
        EXPECT_EQ(registrar.registrationCount(), 1);
    }
    EXPECT_EQ(registrar.registrationCount(), 0);
    EXPECT_EQ(registrar.pressHandlerCount(), 0);
    EXPECT_EQ(registrar.deliver(HotkeyPressEvent{HotkeyIdentifier{kOvly, 1}}), HotkeyStatusCode::eventNotHandled);
}

TEST_F(MonitorFixture, WithoutTheHotKeyTheLocalPathStillWorks)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
    } cases[] = {
        {"taken by another program", [this] { registrar.holdByOtherProgram(KeyCode::escape, 0); }},
        {"no window system", [this] { registrar.setAvailable(false); }},
    };
    for (const Case& c : cases) {
        c.arrange();
        // Both cases share the fixture's counter, so it starts from zero each time.
        escapes = 0;
        start();
        EXPECT_FALSE(monitor.hasHotkey()) << c.name;
        EXPECT_FALSE(monitor.hasEventHandler()) << c.name;
        EXPECT_EQ(registrar.pressHandlerCount(), 0) << c.name;
        EXPECT_TRUE(monitor.isStarted()) << c.name;

        QWidget window;
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // The window has no tie to the monitor and is never shown, so the press can be noticed
        // only by something that watches the events of the whole application.
        QApplication::sendEvent(&window, &escape);
        runMainThreadTurn();
        EXPECT_EQ(escapes, 1) << c.name;
        monitor.stop();
        registrar.setAvailable(true);
    }
}

TEST_F(MonitorFixture, PressesOfOtherOwnersPassOn)
{
    HotkeyService service(registrar);
    int shots = 0;
    service.registerHotkey(QStringLiteral("region"), Shortcut::defaultRegionCapture, [&] { ++shots; });
    start();  // the newest handler sees every press first

    EXPECT_EQ(registrar.press(KeyCode::s, 0x1100), HotkeyStatusCode::noError);
    // An identifier that neither the service nor the monitor owns: both decline it, and the
    // registrar reports it as unhandled.
    EXPECT_EQ(registrar.deliver(HotkeyPressEvent{HotkeyIdentifier{0x53484F54, 99}}), HotkeyStatusCode::eventNotHandled);
    EXPECT_EQ(registrar.deliver(HotkeyPressEvent{}), HotkeyStatusCode::parameterNotFound);
    runMainThreadTurn();
    EXPECT_EQ(shots, 1);
    EXPECT_EQ(escapes, 0);

    // Only the signature counts.
    EXPECT_EQ(registrar.deliver(HotkeyPressEvent{HotkeyIdentifier{kOvly, 7}}), HotkeyStatusCode::noError);
    runMainThreadTurn();
    EXPECT_EQ(escapes, 1);
}

TEST_F(MonitorFixture, EscapeInsideTheApplicationIsSwallowedOtherKeysPass)
{
    QLineEdit field;
    field.show();
    int shortcutRuns = 0;
    QShortcut escapeShortcut(QKeySequence(Qt::Key_Escape), &field);
    QObject::connect(&escapeShortcut, &QShortcut::activated, [&] { ++shortcutRuns; });
    QApplication::setActiveWindow(&field);
    // A shortcut fires only in an active window. Without this check, zero shortcut runs would not
    // prove that the monitor swallowed the key.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&field));
    start();

    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        // The running total once this key's turn is over, not the count for this key alone.
        int escapes;
    } cases[] = {
        {Qt::Key_Escape, Qt::NoModifier, 1},
        {Qt::Key_Escape, Qt::ShiftModifier | Qt::ControlModifier, 2},
        {Qt::Key_A, Qt::NoModifier, 2},
    };
    for (const Case& c : cases) {
        QTest::keyClick(&field, c.key, c.modifiers);
        // Before the turn, an Escape is still one short of its total: the second row expects 2 - 1
        // = 1. The A key adds nothing, so its row expects 2 both before and after.
        EXPECT_EQ(escapes, c.escapes - (c.key == Qt::Key_Escape ? 1 : 0)) << "runs in a later turn";
        runMainThreadTurn();
        EXPECT_EQ(escapes, c.escapes);
    }
    EXPECT_EQ(field.text(), QStringLiteral("a"));
    EXPECT_EQ(shortcutRuns, 0);

    monitor.stop();
    // The counterpart to the swallowed presses: once stopped, the same key reaches the shortcut
    // and the count stays at 2.
    QTest::keyClick(&field, Qt::Key_Escape);
    runMainThreadTurn();
    EXPECT_EQ(escapes, 2);
    EXPECT_EQ(shortcutRuns, 1);
}

} // namespace
} // namespace tavrinox
