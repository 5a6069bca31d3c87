/*
 * Gives names to the 16-bit key numbers that shortcuts carry, so that code can write a key's name
 * in place of its number. The numbers follow neither the alphabet nor the order of the digits, so
 * a key has to be looked up by name and cannot be computed from a neighbour. Changing a value
 * would make shortcuts already saved with it point at another key.
 */
#pragma once

#include <QtGlobal>

namespace tavrinox {

// Named virtual key codes: physical key positions of the ANSI layout, as stored in shortcuts.
namespace KeyCode {
// Zero is a real key here, so a key code of 0 cannot serve as a mark for "no key"; a
// default-constructed Shortcut carries this same number.
inline constexpr quint16 a = 0;
inline constexpr quint16 s = 1;
inline constexpr quint16 d = 2;
inline constexpr quint16 f = 3;
inline constexpr quint16 h = 4;
inline constexpr quint16 g = 5;
inline constexpr quint16 z = 6;
inline constexpr quint16 x = 7;
inline constexpr quint16 c = 8;
inline constexpr quint16 v = 9;
inline constexpr quint16 b = 11;
inline constexpr quint16 q = 12;
inline constexpr quint16 w = 13;
inline constexpr quint16 e = 14;
inline constexpr quint16 r = 15;
inline constexpr quint16 t = 17;
// Adding a digit to digit1 does not work: 5 is 23 while 6 is 22, and 9 is 25, below both 7 and 8.
inline constexpr quint16 digit1 = 18;
inline constexpr quint16 digit2 = 19;
inline constexpr quint16 digit3 = 20;
inline constexpr quint16 digit4 = 21;
inline constexpr quint16 digit5 = 23;
inline constexpr quint16 digit6 = 22;
inline constexpr quint16 digit7 = 26;
inline constexpr quint16 digit8 = 28;
inline constexpr quint16 digit9 = 25;
inline constexpr quint16 o = 31;
inline constexpr quint16 u = 32;
inline constexpr quint16 i = 34;
inline constexpr quint16 p = 35;
inline constexpr quint16 l = 37;
inline constexpr quint16 j = 38;
inline constexpr quint16 k = 40;
inline constexpr quint16 n = 45;
inline constexpr quint16 m = 46;
inline constexpr quint16 space = 49;
inline constexpr quint16 tab = 48;
inline constexpr quint16 escape = 53;
inline constexpr quint16 comma = 43;
inline constexpr quint16 period = 47;
inline constexpr quint16 equal = 24;
inline constexpr quint16 minus = 27;
inline constexpr quint16 grave = 50;  // the key above Tab
// Distinct from the key labelled "Delete", which has code 51 and is shown as "Backspace".
inline constexpr quint16 forwardDelete = 117;
inline constexpr quint16 insert = 114;  // Help on Apple keyboards
inline constexpr quint16 home = 115;
inline constexpr quint16 end = 119;
inline constexpr quint16 pageUp = 116;
inline constexpr quint16 pageDown = 121;
inline constexpr quint16 leftArrow = 123;
inline constexpr quint16 rightArrow = 124;
inline constexpr quint16 downArrow = 125;
inline constexpr quint16 upArrow = 126;
inline constexpr quint16 printScreen = 105;  // F13 on Apple keyboards
// Function keys are out of order too, so a range test from f1 to f12 would fail: f1 is 122 and f12
// is 111.
inline constexpr quint16 f1 = 122;
inline constexpr quint16 f2 = 120;
inline constexpr quint16 f3 = 99;
inline constexpr quint16 f4 = 118;
inline constexpr quint16 f5 = 96;
inline constexpr quint16 f6 = 97;
inline constexpr quint16 f7 = 98;
inline constexpr quint16 f8 = 100;
inline constexpr quint16 f9 = 101;
inline constexpr quint16 f10 = 109;
inline constexpr quint16 f11 = 103;
inline constexpr quint16 f12 = 111;
inline constexpr quint16 keypad1 = 83;
inline constexpr quint16 keypad2 = 84;
inline constexpr quint16 keypad3 = 85;
inline constexpr quint16 keypad4 = 86;
inline constexpr quint16 keypad5 = 87;
inline constexpr quint16 keypad6 = 88;
inline constexpr quint16 keypad7 = 89;
// The keypad run breaks here: 7 is 89 but 8 is 91.
inline constexpr quint16 keypad8 = 91;
inline constexpr quint16 keypad9 = 92;
inline constexpr quint16 volumeUp = 72;
inline constexpr quint16 volumeDown = 73;
inline constexpr quint16 mute = 74;
} // namespace KeyCode

} // namespace tavrinox
