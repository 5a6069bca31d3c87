#pragma once

// Stored shortcuts carry virtual key codes of physical key positions (ANSI layout). On X11 the
// same position is the evdev scan code plus 8, which the server's keycodes follow; so the
// mapping does not depend on the keyboard layout, and stored shortcuts keep their key.

#include <QtGlobal>

#include <optional>
#include <span>

namespace tavrinox::X11HotkeyKeyMap {

struct Entry {
    quint16 virtualKeyCode;
    quint8 evdevCode;
};

// Every mapped key. Modifier keys, Caps Lock, the keypad Clear key (Num Lock on PC keyboards)
// and Fn have no entry: they toggle or are modifier state, never the key of a hot key.
std::span<const Entry> entries();

std::optional<quint8> x11KeyCode(quint16 virtualKeyCode);
std::optional<quint16> virtualKeyCode(quint8 x11KeyCode);

// Modifier mask bits to X11 modifier state: control to Control, option to Mod1 (Alt),
// shift to Shift, command to Mod4 (Super). Other bits are dropped.
quint16 x11ModifierState(quint32 modifierMask);
// Back from an event's state; Caps Lock, Num Lock and every other bit are ignored.
quint32 modifierMask(quint16 x11State);

} // namespace tavrinox::X11HotkeyKeyMap
