/*
 * Pins down how keys and modifier changes map to picker commands, without a widget or an event
 * loop. Key presses, the encoding cycle and modifier changes each have their own function and
 * test. The modifier function takes both the previous and the current state, since its answer
 * depends on what changed and not on what is held.
 */
#include "app/color/ColorPickerKeyboardInput.h"

#include <gtest/gtest.h>

using namespace tavrinox;

TEST(ColorPickerKeyboardInput, KeysToCommands)
{
    // C confirms only together with Control, while Return, Space and Escape keep their command
    // with the extra modifiers tried here.
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        ColorPickerKeyCommand command;
    } cases[] = {
        {Qt::Key_Return, Qt::NoModifier, ColorPickerKeyCommand::confirm},
        {Qt::Key_Return, Qt::ShiftModifier | Qt::ControlModifier, ColorPickerKeyCommand::confirm},
        {Qt::Key_Enter, Qt::KeypadModifier, ColorPickerKeyCommand::confirm},
        {Qt::Key_Space, Qt::NoModifier, ColorPickerKeyCommand::confirm},
        {Qt::Key_Space, Qt::AltModifier, ColorPickerKeyCommand::confirm},
        {Qt::Key_C, Qt::ControlModifier, ColorPickerKeyCommand::confirm},
        {Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, ColorPickerKeyCommand::confirm},
        {Qt::Key_C, Qt::NoModifier, ColorPickerKeyCommand::unhandled},
        {Qt::Key_C, Qt::MetaModifier, ColorPickerKeyCommand::unhandled},
        {Qt::Key_Escape, Qt::NoModifier, ColorPickerKeyCommand::cancel},
        {Qt::Key_Escape, Qt::ShiftModifier, ColorPickerKeyCommand::cancel},
        {Qt::Key_A, Qt::NoModifier, ColorPickerKeyCommand::unhandled},
        {Qt::Key_Tab, Qt::NoModifier, ColorPickerKeyCommand::unhandled},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(colorPickerKeyCommand(c.key, c.modifiers), c.command) << c.key << " " << c.modifiers.toInt();
    }
}

TEST(ColorPickerKeyboardInput, EncodingCycleReturnsAfterFiveSteps)
{
    EXPECT_EQ(nextEncoding(ColorEncoding::native), ColorEncoding::genericRGB);
    EXPECT_EQ(nextEncoding(ColorEncoding::genericRGB), ColorEncoding::sRGB);
    EXPECT_EQ(nextEncoding(ColorEncoding::sRGB), ColorEncoding::adobeRGB1998);
    EXPECT_EQ(nextEncoding(ColorEncoding::adobeRGB1998), ColorEncoding::displayP3);
    EXPECT_EQ(nextEncoding(ColorEncoding::displayP3), ColorEncoding::native);
    // The lines above fix the order; this loop ties it to the list of encodings. An encoding added
    // to allColorEncodings needs a place in the cycle and the count of 5 raised.
    for (const ColorEncoding start : allColorEncodings) {
        ColorEncoding e = start;
        for (int i = 0; i < 5; ++i) {
            e = nextEncoding(e);
        }
        EXPECT_EQ(e, start);
    }
}

TEST(ColorPickerKeyboardInput, OnlyNewlyPressedModifiersCount)
{
    using M = ColorPickerModifierCommand;
    // A command comes from bits set in now but not in previous. Going from Shift to Shift and Alt
    // adds only Alt and switches the encoding; going from Alt to Alt and Shift adds only Shift and
    // confirms. Control has no command of its own.
    const struct {
        Qt::KeyboardModifiers previous;
        Qt::KeyboardModifiers now;
        M command;
    } cases[] = {
        {Qt::NoModifier, Qt::AltModifier, M::switchEncoding},
        {Qt::NoModifier, Qt::ShiftModifier, M::confirm},
        // Pressed together: only the switch.
        {Qt::NoModifier, Qt::AltModifier | Qt::ShiftModifier, M::switchEncoding},
        // Held already (from the shortcut, or a repeat): nothing.
        {Qt::AltModifier, Qt::AltModifier, M::none},
        {Qt::ShiftModifier | Qt::ControlModifier, Qt::ShiftModifier | Qt::ControlModifier, M::none},
        {Qt::ShiftModifier, Qt::ShiftModifier | Qt::AltModifier, M::switchEncoding},
        {Qt::AltModifier, Qt::AltModifier | Qt::ShiftModifier, M::confirm},
        // Releases do nothing.
        {Qt::AltModifier | Qt::ShiftModifier, Qt::NoModifier, M::none},
        {Qt::NoModifier, Qt::ControlModifier, M::none},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(colorPickerModifierCommand(c.previous, c.now), c.command)
            << c.previous.toInt() << " -> " << c.now.toInt();
    }
}
