/*
 * Checks how key presses become overlay commands, and how those commands are announced. Tables of
 * keys are turned into Qt key events and given to a fresh coordinator for each row, so no state
 * passes from one row to the next. The first table goes through handleKeyEvent(), which also
 * records the command and raises a request number; the second asks command() for the translation
 * alone, with a keyboard layout that counts its readings. The last test listens to the signal that
 * follows a recorded command.
 */
#include "app/annotation/AnnotationOverlayKeyboardCoordinator.h"

#include <gtest/gtest.h>

#include <QKeyEvent>

using namespace tavrinox;
using Kind = AnnotationOverlayKeyCommand::Kind;
using Command = std::optional<AnnotationOverlayKeyCommand>;

namespace {

// Holds plain values so that the tables stay readable; the Qt event is built from them when a row
// runs.
struct Key {
    int key;
    Qt::KeyboardModifiers modifiers = {};
    QString text = {};
    quint32 scanCode = 0;

    // The native virtual key and native modifiers are passed as 0, so of the native values just
    // the scan code can influence the outcome.
    QKeyEvent event() const { return QKeyEvent(QEvent::KeyPress, key, modifiers, scanCode, 0, 0, text); }
};

Key press(int key, Qt::KeyboardModifiers modifiers = {}, const QString& text = {}, quint32 scanCode = 0)
{
    return Key{key, modifiers, text, scanCode};
}

// Returns an optional, so a table row can hold either a command or nullopt for a key that is left
// alone.
Command of(Kind kind) { return AnnotationOverlayKeyCommand::of(kind); }

// A layout that counts how often it is read.
struct CountingLayout final : KeyboardLayout {
    // The answer has three states: true for a layout that types a Latin z, false for one that
    // doesn't, and nullopt when this isn't known.
    explicit CountingLayout(std::optional<bool> answer) : answer(answer) {}
    std::optional<bool> typesLatinZ() const override
    {
        ++asked;
        return answer;
    }
    std::optional<bool> answer;
    // Mutable because the reading it counts happens in a const method.
    mutable int asked = 0;
};

} // namespace

TEST(AnnotationOverlayKeyboardCoordinator, KeyTable)
{
    struct Case { const char* name; Key key; bool textEditing; Command expected; };
    // With Ctrl+Z, Alt makes no difference and Shift turns undo into redo, while Return accepts
    // neither Shift nor Ctrl. Shift makes a nudge ten times as long, from -1 to -10; Ctrl leaves
    // it at -1. While typing, Escape still gives a command, but Backspace and Right don't.
    const Case cases[] = {
        {"Escape", press(Qt::Key_Escape), false, of(Kind::escape)},
        {"Escape while typing", press(Qt::Key_Escape), true, of(Kind::escape)},
        {"Delete while typing", press(Qt::Key_Backspace), true, std::nullopt},
        {"Return", press(Qt::Key_Return), false, of(Kind::copy)},
        {"keypad Enter", press(Qt::Key_Enter, Qt::KeypadModifier), false, of(Kind::copy)},
        {"Shift+Return", press(Qt::Key_Return, Qt::ShiftModifier), false, std::nullopt},
        {"Ctrl+Return", press(Qt::Key_Return, Qt::ControlModifier), false, std::nullopt},
        {"Ctrl+Z", press(Qt::Key_Z, Qt::ControlModifier), false, of(Kind::undo)},
        {"Ctrl+Shift+Z", press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier), false, of(Kind::redo)},
        {"Ctrl+Alt+Z", press(Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier), false, of(Kind::undo)},
        {"Meta+Z", press(Qt::Key_Z, Qt::MetaModifier), false, std::nullopt},
        {"Z alone", press(Qt::Key_Z, {}, QStringLiteral("z")), false, std::nullopt},
        {"Ctrl+Backspace", press(Qt::Key_Backspace, Qt::ControlModifier), false, of(Kind::deleteSelection)},
        {"forward Delete", press(Qt::Key_Delete), false, of(Kind::deleteSelection)},
        {"Left", press(Qt::Key_Left), false, AnnotationOverlayKeyCommand::nudge(-1, 0)},
        {"Shift+Left", press(Qt::Key_Left, Qt::ShiftModifier), false, AnnotationOverlayKeyCommand::nudge(-10, 0)},
        {"Ctrl+Left", press(Qt::Key_Left, Qt::ControlModifier), false, AnnotationOverlayKeyCommand::nudge(-1, 0)},
        {"Alt+Up", press(Qt::Key_Up, Qt::AltModifier), false, AnnotationOverlayKeyCommand::nudge(0, -1)},
        {"Down", press(Qt::Key_Down), false, AnnotationOverlayKeyCommand::nudge(0, 1)},
        {"Right while typing", press(Qt::Key_Right), true, std::nullopt},
        {"A", press(Qt::Key_A, {}, QStringLiteral("a")), false, std::nullopt},
    };
    for (const Case& c : cases) {
        AnnotationOverlayKeyboardCoordinator coordinator;
        // The rows of this table carry scan code 0, which never equals 52, so they are decided by
        // the Qt key and modifiers.
        coordinator.setZKeyNativeScanCode(52);
        coordinator.setTextEditing(c.textEditing);
        const bool handled = coordinator.handleKeyEvent(c.key.event());
        // The return value has to agree with the table: a key without a command is reported as not
        // handled, so that others may use it.
        EXPECT_EQ(handled, c.expected.has_value()) << c.name;
        EXPECT_EQ(coordinator.latestCommand(), c.expected) << c.name;
        // The number starts at 0 in a new coordinator, and one handled key takes it to 1. An
        // unhandled key must leave it alone.
        EXPECT_EQ(coordinator.commandRequest(), handled ? 1 : 0) << c.name;
    }
}

// The key in the Z position (X11 code 52) undoes only on a layout that types no Latin z
// anywhere; on German and French keyboards it types y and w, and the key that types z undoes.
TEST(AnnotationOverlayKeyboardCoordinator, UndoKeyOnOtherLayouts)
{
    struct Case { const char* name; Key key; std::optional<bool> latinZ; Command expected; };
    // Key 0x42F at code 52 undoes when the layout answers false, and does nothing when the answer
    // is unknown. Key 0x427 at code 53 does nothing even with false, as it isn't in the Z
    // position. With true, Qt::Key_Z undoes from code 29 or 25, while code 52 itself gives
    // nothing.
    const Case cases[] = {
        {"German Ctrl+Z", press(Qt::Key_Z, Qt::ControlModifier, {}, 29), true, of(Kind::undo)},
        {"German Ctrl+Y", press(Qt::Key_Y, Qt::ControlModifier, {}, 52), true, std::nullopt},
        {"French Ctrl+Z", press(Qt::Key_Z, Qt::ControlModifier, {}, 25), true, of(Kind::undo)},
        {"French Ctrl+W", press(Qt::Key_W, Qt::ControlModifier, {}, 52), true, std::nullopt},
        {"French Ctrl+Shift+W", press(Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier, {}, 52), true,
         std::nullopt},
        {"Russian Ctrl+Ya", press(0x42F, Qt::ControlModifier, {}, 52), false, of(Kind::undo)},
        {"Russian Ctrl+Shift+Ya", press(0x42F, Qt::ControlModifier | Qt::ShiftModifier, {}, 52), false,
         of(Kind::redo)},
        {"Russian Ctrl+Che", press(0x427, Qt::ControlModifier, {}, 53), false, std::nullopt},
        {"Russian Ya alone", press(0x42F, {}, QStringLiteral("я"), 52), false, std::nullopt},
        {"layout unknown, Ctrl at the Z position", press(0x42F, Qt::ControlModifier, {}, 52), std::nullopt,
         std::nullopt},
    };
    for (const Case& c : cases) {
        AnnotationOverlayKeyboardCoordinator coordinator;
        coordinator.setZKeyNativeScanCode(52);
        auto layout = std::make_shared<CountingLayout>(c.latinZ);
        coordinator.setKeyboardLayout(layout);
        EXPECT_EQ(coordinator.command(c.key.event()), c.expected) << c.name;
        // One key press may read the layout once at most; zero is fine for keys that can be
        // decided without it.
        EXPECT_LE(layout->asked, 1) << c.name;
    }
}

TEST(AnnotationOverlayKeyboardCoordinator, RepeatedCommandsAreAnnouncedEachTime)
{
    AnnotationOverlayKeyboardCoordinator coordinator;
    int announced = 0;
    // The request number and the latest command must be updated before the signal goes out, since
    // a listener reads both from inside its slot.
    QObject::connect(&coordinator, &AnnotationOverlayKeyboardCoordinator::commandRequested, [&](int request) {
        ++announced;
        EXPECT_EQ(request, coordinator.commandRequest());
        EXPECT_EQ(coordinator.latestCommand(), AnnotationOverlayKeyCommand::nudge(-1, 0));
    });
    coordinator.handleKeyEvent(press(Qt::Key_Left).event());
    // The same command again leaves latestCommand() equal to what it was, so the rising number is
    // what tells a listener about the second press.
    coordinator.handleKeyEvent(press(Qt::Key_Left).event());
    EXPECT_EQ(announced, 2);
}
