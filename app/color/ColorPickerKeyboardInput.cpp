/*
 * Translates keys, modifier changes and the current encoding into the picker's next step. The
 * functions keep no state, so the caller has to remember the modifiers it passes as `previous`.
 */
#include "app/color/ColorPickerKeyboardInput.h"

#include <algorithm>

namespace tavrinox {

ColorPickerKeyCommand colorPickerKeyCommand(int key, Qt::KeyboardModifiers modifiers)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        return ColorPickerKeyCommand::confirm;
    case Qt::Key_C:
        return modifiers.testFlag(Qt::ControlModifier) ? ColorPickerKeyCommand::confirm
                                                       : ColorPickerKeyCommand::unhandled;
    case Qt::Key_Escape:
        return ColorPickerKeyCommand::cancel;
    default:
        return ColorPickerKeyCommand::unhandled;
    }
}

ColorEncoding nextEncoding(ColorEncoding encoding)
{
    const auto it = std::find(allColorEncodings.begin(), allColorEncodings.end(), encoding);
    // The end test comes first because stepping past the end is not allowed. An encoding missing
    // from the list also restarts at the front.
    if (it == allColorEncodings.end() || std::next(it) == allColorEncodings.end()) {
        return allColorEncodings.front();
    }
    return *std::next(it);
}

ColorPickerModifierCommand colorPickerModifierCommand(Qt::KeyboardModifiers previous, Qt::KeyboardModifiers now)
{
    // Shift held and Alt added leaves just Alt; letting go of a key leaves nothing.
    const Qt::KeyboardModifiers pressed = now & ~previous;
    if (pressed.testFlag(Qt::AltModifier)) {
        return ColorPickerModifierCommand::switchEncoding;
    }
    if (pressed.testFlag(Qt::ShiftModifier)) {
        return ColorPickerModifierCommand::confirm;
    }
    return ColorPickerModifierCommand::none;
}

} // namespace tavrinox
