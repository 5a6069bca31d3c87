#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

#include "core/shortcuts/Shortcut.h"

class QKeyEvent;

namespace tavrinox {

// Turning a key press into the stored form of a shortcut: the virtual key code of the key's
// physical position, its label and the held modifiers.
namespace RecordedKey {

// The stored key code of the pressed key: from the native scan code where the window system
// gives one (X11 and XKB key codes are evdev + 8), else from the key on a US layout. None for
// modifier and lock keys and for keys that have no stored code.
std::optional<quint16> keyCode(const QKeyEvent& event);
// Return, Tab, Space, Delete, Escape and the arrows by name; any other key by its character
// upper-cased, a named key (F5, Home, ...) by its name, else "Key " + the key code.
QString keyLabel(quint16 keyCode, const QKeyEvent& event);
// Control → control, Alt → option, Shift → shift, Meta (Super) → command.
ShortcutModifiers modifiers(Qt::KeyboardModifiers modifiers);
// The shortcut of a press, or none when the key cannot be a shortcut's key.
std::optional<Shortcut> shortcut(const QKeyEvent& event);

} // namespace RecordedKey

} // namespace tavrinox
