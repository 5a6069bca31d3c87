#pragma once

// What the colour picker's keys mean. Ctrl stands where the picker's shortcut key is Command on
// other desktops, and Alt where it is Option.

#include "core/color/ColorModel.h"

#include <Qt>

namespace tavrinox {

enum class ColorPickerKeyCommand { cancel, confirm, unhandled };

// Return, keypad Enter and Space confirm whatever else is held; C confirms only with Ctrl;
// Escape cancels.
ColorPickerKeyCommand colorPickerKeyCommand(int key, Qt::KeyboardModifiers modifiers);

// The encoding after `encoding` in allColorEncodings, wrapping round.
ColorEncoding nextEncoding(ColorEncoding encoding);

// What a change of the held modifiers asks for. Only modifiers absent from `previous` count, so
// a held key acts once and modifiers held since the pick began do nothing; Alt wins over Shift.
enum class ColorPickerModifierCommand { none, switchEncoding, confirm };
ColorPickerModifierCommand colorPickerModifierCommand(Qt::KeyboardModifiers previous, Qt::KeyboardModifiers now);

} // namespace tavrinox
