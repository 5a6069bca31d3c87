/*
 * Builds a storable shortcut from a Qt key event in three steps: find the key code, choose a
 * label, collect the modifiers. The code comes first and decides the outcome, since a press
 * without one yields no shortcut and no label is made for it. The native scan code is preferred,
 * and a fixed table stands in when the event carries none. Nothing is kept between presses.
 */
#include "app/foundation/shortcuts/RecordedKey.h"

#include <QKeyEvent>
#include <QKeySequence>

#include "platform/HotkeyKeyCodes.h"

namespace tavrinox::RecordedKey {

namespace {

// Pressing Control on the way to Control+C is an event of its own. This test stops it before the
// scan code lookup, so it does not become a shortcut by itself.
bool isModifierOrLockKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
        return true;
    default:
        return false;
    }
}

// Where no scan code is given (offscreen and other platforms without one): keys of a US layout.
std::optional<quint16> keyCodeOfQtKey(int key)
{
    // The index is the distance from Key_A, so the entries must stay in alphabetical order: Key_C
    // is index 2 and gives 0x08.
    static constexpr quint16 letters[26] = {
        0x00, 0x0B, 0x08, 0x02, 0x0E, 0x03, 0x05, 0x04, 0x22, 0x26, 0x28, 0x25, 0x2E,  // A-M
        0x2D, 0x1F, 0x23, 0x0C, 0x0F, 0x01, 0x11, 0x20, 0x09, 0x0D, 0x07, 0x10, 0x06,  // N-Z
    };
    // Indexed by the digit, starting at 0. The codes do not rise with the digits (5 gives 0x17, 6
    // gives 0x16), so sorting them would break the mapping.
    static constexpr quint16 digits[10] = {0x1D, 0x12, 0x13, 0x14, 0x15, 0x17, 0x16, 0x1A, 0x1C, 0x19};
    static constexpr quint16 functionKeys[12] = {0x7A, 0x78, 0x63, 0x76, 0x60, 0x61,
                                                 0x62, 0x64, 0x65, 0x6D, 0x67, 0x6F};
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        return letters[key - Qt::Key_A];
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        return digits[key - Qt::Key_0];
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
        return functionKeys[key - Qt::Key_F1];
    }
    switch (key) {
    case Qt::Key_Return: return 0x24;
    case Qt::Key_Enter: return 0x4C;
    // Qt reports Shift+Tab as Backtab, yet it is the same physical key and needs the same code.
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 0x30;
    case Qt::Key_Space: return 0x31;
    case Qt::Key_Backspace: return 0x33;
    case Qt::Key_Escape: return 0x35;
    case Qt::Key_Delete: return 0x75;
    case Qt::Key_Insert: return 0x72;
    case Qt::Key_Home: return 0x73;
    case Qt::Key_End: return 0x77;
    case Qt::Key_PageUp: return 0x74;
    case Qt::Key_PageDown: return 0x79;
    case Qt::Key_Left: return 0x7B;
    case Qt::Key_Right: return 0x7C;
    case Qt::Key_Down: return 0x7D;
    case Qt::Key_Up: return 0x7E;
    case Qt::Key_Minus: return 0x1B;
    case Qt::Key_Equal: return 0x18;
    case Qt::Key_BracketLeft: return 0x21;
    case Qt::Key_BracketRight: return 0x1E;
    case Qt::Key_Semicolon: return 0x29;
    case Qt::Key_Apostrophe: return 0x27;
    case Qt::Key_QuoteLeft: return 0x32;
    case Qt::Key_Backslash: return 0x2A;
    case Qt::Key_Comma: return 0x2B;
    case Qt::Key_Period: return 0x2F;
    case Qt::Key_Slash: return 0x2C;
    default: return std::nullopt;
    }
}

bool isPrintable(const QString& text)
{
    // The loop below would let an empty text pass, and the label would then be blank.
    if (text.isEmpty()) {
        return false;
    }
    for (const QChar c : text) {
        if (!c.isPrint()) {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<quint16> keyCode(const QKeyEvent& event)
{
    if (isModifierOrLockKey(event.key())) {
        return std::nullopt;
    }
    const quint32 scanCode = event.nativeScanCode();
    // A scan code that is present settles the result. The US table is not tried after it, because
    // on another layout it could name a different position.
    if (scanCode != 0) {
        return virtualKeyCodeForNativeScanCode(scanCode);
    }
    return keyCodeOfQtKey(event.key());
}

QString keyLabel(quint16 keyCode, const QKeyEvent& event)
{
    // These are decimal forms of codes in the table above, such as 36 for 0x24. Deciding by code
    // keeps the labels independent of the event's key, so Backtab is still labelled Tab.
    switch (keyCode) {
    case 36: return QStringLiteral("Return");
    case 48: return QStringLiteral("Tab");
    case 49: return QStringLiteral("Space");
    case 51: return QStringLiteral("Delete");
    case 53: return QStringLiteral("Escape");
    case 123: return QStringLiteral("Left Arrow");
    case 124: return QStringLiteral("Right Arrow");
    case 125: return QStringLiteral("Down Arrow");
    case 126: return QStringLiteral("Up Arrow");
    default: break;
    }
    const int key = event.key();
    // Qt's key for a character key is the character itself; Control and the like do not
    // change it, unlike the event's text.
    if (key > 0x20 && key < Qt::Key_Escape) {
        const QString character = QString::fromUcs4(reinterpret_cast<const char32_t*>(&key), 1);
        if (isPrintable(character)) {
            return character.toUpper();
        }
    }
    // A space counts as printable, so it is excluded here; otherwise the label would be invisible.
    if (isPrintable(event.text()) && event.text() != QStringLiteral(" ")) {
        return event.text().toUpper();
    }
    if (key != 0 && key != Qt::Key_unknown) {
        const QString name = QKeySequence(key).toString(QKeySequence::NativeText);
        if (!name.isEmpty()) {
            return name;
        }
    }
    return QStringLiteral("Key ") + QString::number(keyCode);
}

// Flags outside these four, such as the keypad flag, are dropped: Control with a keypad key gives
// control alone.
ShortcutModifiers modifiers(Qt::KeyboardModifiers modifiers)
{
    ShortcutModifiers result;
    if (modifiers & Qt::ControlModifier) {
        result.insert(ShortcutModifiers::control);
    }
    if (modifiers & Qt::AltModifier) {
        result.insert(ShortcutModifiers::option);
    }
    if (modifiers & Qt::ShiftModifier) {
        result.insert(ShortcutModifiers::shift);
    }
    if (modifiers & Qt::MetaModifier) {
        result.insert(ShortcutModifiers::command);
    }
    return result;
}

std::optional<Shortcut> shortcut(const QKeyEvent& event)
{
    const auto code = keyCode(event);
    if (!code) {
        return std::nullopt;
    }
    return Shortcut(*code, keyLabel(*code, event), modifiers(event.modifiers()));
}

} // namespace tavrinox::RecordedKey
