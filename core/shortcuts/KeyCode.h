#pragma once

#include <QtGlobal>

namespace tavrinox {

// Named virtual key codes: physical key positions of the ANSI layout, as stored in shortcuts.
namespace KeyCode {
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
} // namespace KeyCode

} // namespace tavrinox
