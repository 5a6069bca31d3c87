/*
 * Turns key presses into shortcuts in two stages: bare events go through RecordedKey::shortcut,
 * then a ShortcutRecorderView in a shown window receives them as typing. The fixture clicks the
 * button, waits until the key capture has the focus, sends events to the focused widget and
 * collects what the recorder's two signals report. The recorder only announces a shortcut, so its
 * title changes when the host calls setShortcut.
 */
#include "app/foundation/shortcuts/ShortcutRecorderView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "app/foundation/shortcuts/RecordedKey.h"
#include "tests/support/QtPrinters.h"

namespace tavrinox {
namespace {

const ShortcutModifiers kAll{ShortcutModifiers::control, ShortcutModifiers::option, ShortcutModifiers::shift,
                             ShortcutModifiers::command};

// The two zeros are the native virtual key and native modifiers, so the result can rest only on
// the Qt key, the Qt modifiers, the scan code and the text.
QKeyEvent keyEvent(int key, Qt::KeyboardModifiers modifiers, quint32 scanCode, const QString& text = {})
{
    return QKeyEvent(QEvent::KeyPress, key, modifiers, scanCode, 0, 0, text);
}

TEST(RecordedKey, ShortcutsOfKeyPresses)
{
    // A scan code decides the key code even where the layout moves the letter: scan code 29 with
    // Qt::Key_Z gives 0x10, labelled Z. With scan code 0 the Qt key decides instead, so Qt::Key_B
    // gives 0x0B. With neither text nor a known key, the label falls back to the decimal key code,
    // so 0x5D reads Key 93.
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        quint32 scanCode;  // X11 key code; 0 where the platform gives none
        const char* text;
        // Empty where the press must give no shortcut; the label and modifiers of such a row are
        // not compared.
        std::optional<quint16> keyCode;
        const char* label;
        // Sum of modifier bits: Control 1, Alt 2, Shift 4, Meta 8, so Control with Meta is 9 and
        // all four are 15.
        qint64 shortcutModifiers;
    } cases[] = {
        {"K with all modifiers", Qt::Key_K, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier,
         45, "\x0b", 0x28, "K", 15},
        {"plain s", Qt::Key_S, Qt::NoModifier, 39, "s", 0x01, "S", 0},
        {"layout moves the letter, not the position", Qt::Key_Z, Qt::ControlModifier, 29, "z", 0x10, "Z", 1},
        {"return", Qt::Key_Return, Qt::NoModifier, 36, "\r", 36, "Return", 0},
        {"tab", Qt::Key_Tab, Qt::NoModifier, 23, "\t", 48, "Tab", 0},
        {"space", Qt::Key_Space, Qt::ShiftModifier, 65, " ", 49, "Space", 4},
        {"backspace is Delete", Qt::Key_Backspace, Qt::NoModifier, 22, "\b", 51, "Delete", 0},
        {"escape", Qt::Key_Escape, Qt::NoModifier, 9, "\x1b", 53, "Escape", 0},
        {"arrows", Qt::Key_Left, Qt::AltModifier, 113, "", 123, "Left Arrow", 2},
        {"up", Qt::Key_Up, Qt::NoModifier, 111, "", 126, "Up Arrow", 0},
        {"function key by name", Qt::Key_F5, Qt::NoModifier, 71, "", 0x60, "F5", 0},
        {"shifted digit keeps its character", Qt::Key_Exclam, Qt::ShiftModifier, 10, "!", 0x12, "!", 4},
        {"no characters", 0, Qt::NoModifier, 132, "", 0x5D, "Key 93", 0},
        {"offscreen letter", Qt::Key_B, Qt::ControlModifier | Qt::MetaModifier, 0, "", 0x0B, "B", 9},
        {"offscreen digit", Qt::Key_7, Qt::NoModifier, 0, "7", 0x1A, "7", 0},
        {"modifier alone", Qt::Key_Shift, Qt::ShiftModifier, 50, "", std::nullopt, "", 0},
        {"caps lock", Qt::Key_CapsLock, Qt::NoModifier, 66, "", std::nullopt, "", 0},
        {"unmapped scan code", Qt::Key_Launch0, Qt::NoModifier, 148, "", std::nullopt, "", 0},
    };
    for (const Case& c : cases) {
        const QKeyEvent event = keyEvent(c.key, c.modifiers, c.scanCode, QString::fromLatin1(c.text));
        const auto recorded = RecordedKey::shortcut(event);
        ASSERT_EQ(recorded.has_value(), c.keyCode.has_value()) << c.name;
        if (!recorded) {
            continue;
        }
        EXPECT_EQ(recorded->keyCode, *c.keyCode) << c.name;
        EXPECT_EQ(recorded->keyLabel, QString::fromLatin1(c.label)) << c.name;
        EXPECT_EQ(recorded->modifiers.rawValue(), c.shortcutModifiers) << c.name;
    }
}

// The lists are destroyed before window, whose destructor then deletes the recorder. A test
// therefore has to end with recording stopped, since deleting a recorder that still records emits
// recordingChanged into a list that is gone.
struct RecorderFixture : ::testing::Test {
    QWidget window;
    ShortcutRecorderView* recorder = new ShortcutRecorderView();
    QLineEdit* other = new QLineEdit();
    QList<Shortcut> changes;
    QList<bool> recordingChanges;

    void SetUp() override
    {
        // Adding the widgets to the window's layout makes the window their parent, so it deletes
        // them and the fixture does not.
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(recorder);
        layout->addWidget(other);
        recorder->setRecordingTitle(QStringLiteral("Type shortcut"));
        recorder->setEmptyTitle(QStringLiteral("None"));
        QObject::connect(recorder, &ShortcutRecorderView::shortcutRecorded,
                         [this](const Shortcut& shortcut) { changes.append(shortcut); });
        QObject::connect(recorder, &ShortcutRecorderView::recordingChanged,
                         [this](bool recording) { recordingChanges.append(recording); });
        window.show();
        // A widget has the keyboard focus only while its window is active, and startRecording
        // waits for that focus. If activation fails, the test body is skipped.
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    void startRecording()
    {
        QTest::mouseClick(recorder->button(), Qt::LeftButton);
        // Focus may arrive after the click, hence the wait of up to one second. A failure here
        // leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(QTest::qWaitFor([&] { return recorder->keyCapture()->hasFocus(); }, 1000));
    }
    void press(int key, Qt::KeyboardModifiers modifiers, quint32 scanCode, const QString& text = {})
    {
        QKeyEvent event = keyEvent(key, modifiers, scanCode, text);
        // Delivered to whatever holds the focus, so startRecording has to come first. sendEvent
        // returns after the handling, so results can be checked at once.
        QApplication::sendEvent(QApplication::focusWidget(), &event);
    }
};

TEST_F(RecorderFixture, RecordsAKeyWithAllFourModifiers)
{
    EXPECT_EQ(recorder->title(), QStringLiteral("None"));
    startRecording();
    EXPECT_TRUE(recorder->isRecording());
    EXPECT_EQ(recorder->button()->text(), QStringLiteral("Type shortcut"));

    const auto all = Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier;
    press(Qt::Key_Control, Qt::ControlModifier, 37);  // modifiers alone are waited past
    press(Qt::Key_K, all, 45);
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes.first(), Shortcut(0x28, QStringLiteral("K"), kAll));
    EXPECT_FALSE(recorder->isRecording());
    EXPECT_EQ(recordingChanges, (QList<bool>{true, false}));

    // The recorder stores nothing; the host sets the shortcut back.
    EXPECT_EQ(recorder->title(), QStringLiteral("None"));
    recorder->setShortcut(changes.first());
    EXPECT_EQ(recorder->button()->text(), QString::fromUtf8("Ctrl+Alt+Shift+Super+K"));
    EXPECT_EQ(recorder->button()->toolTip(), QString::fromUtf8("Ctrl+Alt+Shift+Super+K"));
}

TEST_F(RecorderFixture, EscapeCancelsAndPlainKeysRecord)
{
    startRecording();
    press(Qt::Key_Escape, Qt::NoModifier, 9);
    // RecordedKey does map Escape, to key code 53, so it is the recorder that takes it as a
    // cancel.
    EXPECT_TRUE(changes.isEmpty());
    EXPECT_FALSE(recorder->isRecording());
    EXPECT_FALSE(recorder->keyCapture()->hasFocus());
    EXPECT_EQ(recordingChanges, (QList<bool>{true, false}));

    startRecording();
    press(Qt::Key_S, Qt::NoModifier, 39, QStringLiteral("s"));
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes.first(), Shortcut(0x01, QStringLiteral("S"), {}));

    startRecording();
    press(Qt::Key_Backspace, Qt::NoModifier, 22);
    ASSERT_EQ(changes.size(), 2);
    EXPECT_EQ(changes.last().keyLabel, QStringLiteral("Delete"));

    // Tab is recorded, not used to move the focus.
    startRecording();
    press(Qt::Key_Tab, Qt::NoModifier, 23);
    ASSERT_EQ(changes.size(), 3);
    EXPECT_EQ(changes.last(), Shortcut(48, QStringLiteral("Tab"), {}));
}

TEST_F(RecorderFixture, FocusMovingElsewhereOrHidingStopsRecordingWithoutAShortcut)
{
    startRecording();
    other->setFocus(Qt::MouseFocusReason);
    EXPECT_FALSE(recorder->isRecording());
    EXPECT_EQ(recordingChanges, (QList<bool>{true, false}));

    startRecording();
    window.hide();
    EXPECT_FALSE(recorder->isRecording());
    EXPECT_TRUE(changes.isEmpty());
    // The list is not cleared between the two recordings, so each start and stop adds its own
    // pair.
    EXPECT_EQ(recordingChanges, (QList<bool>{true, false, true, false}));
}

TEST_F(RecorderFixture, DeletingTheRecorderWhileRecordingReportsTheStop)
{
    // The host re-arms the global hot keys only when it hears that recording stopped.
    startRecording();
    // Deleting a child also takes it out of its parent, so the window does not delete it a second
    // time.
    delete recorder;
    EXPECT_EQ(recordingChanges, (QList<bool>{true, false}));
    EXPECT_TRUE(changes.isEmpty());
}

TEST_F(RecorderFixture, TitlesAndAccessibility)
{
    const Shortcut shortcut(0x01, QStringLiteral("S"), {ShortcutModifiers::control, ShortcutModifiers::command});
    recorder->setShortcut(shortcut);
    EXPECT_EQ(recorder->title(), QString::fromUtf8("Ctrl+Super+S"));
    EXPECT_EQ(recorder->button()->accessibleName(), QString::fromUtf8("Ctrl+Super+S"));

    recorder->setIdleTitle(QStringLiteral("Change"));
    recorder->setAccessibilityTitle(QStringLiteral("Region shortcut"));
    recorder->setAccessibilityHint(QStringLiteral("Click, then type"));
    // An idle title replaces the shortcut on the button only; the accessibility value still gives
    // the shortcut.
    EXPECT_EQ(recorder->button()->text(), QStringLiteral("Change"));
    EXPECT_EQ(recorder->accessibilityValue(), QString::fromUtf8("Ctrl+Super+S"));
    EXPECT_EQ(recorder->button()->accessibleName(), QStringLiteral("Region shortcut"));
    EXPECT_EQ(recorder->button()->accessibleDescription(), QStringLiteral("Click, then type"));

    recorder->setForceRecording(true);
    // Forcing changes what the button shows, not the state: no recording starts and no signal is
    // sent.
    EXPECT_FALSE(recorder->isRecording());
    EXPECT_EQ(recorder->button()->text(), QStringLiteral("Type shortcut"));
    EXPECT_EQ(recorder->button()->toolTip(), QStringLiteral("Type shortcut"));
    EXPECT_TRUE(recordingChanges.isEmpty());
}

} // namespace
} // namespace tavrinox
