#include "platform/linux/X11HotkeyKeyMap.h"

#include <xcb/xproto.h>



#include "platform/GlobalHotkeyRegistrar.h"
#include "platform/HotkeyKeyCodes.h"

namespace tavrinox::X11HotkeyKeyMap {

namespace {

constexpr quint8 kEvdevToX11 = 8;

// virtual key code -> evdev code of the key at the same position
constexpr Entry kEntries[] = {
    // letters
    {0x00, 30},  // A
    {0x01, 31},  // S
    {0x02, 32},  // D
    {0x03, 33},  // F
    {0x04, 35},  // H
    {0x05, 34},  // G
    {0x06, 44},  // Z
    {0x07, 45},  // X
    {0x08, 46},  // C
    {0x09, 47},  // V
    {0x0B, 48},  // B
    {0x0C, 16},  // Q
    {0x0D, 17},  // W
    {0x0E, 18},  // E
    {0x0F, 19},  // R
    {0x10, 21},  // Y
    {0x11, 20},  // T
    {0x1F, 24},  // O
    {0x20, 22},  // U
    {0x22, 23},  // I
    {0x23, 25},  // P
    {0x25, 38},  // L
    {0x26, 36},  // J
    {0x28, 37},  // K
    {0x2D, 49},  // N
    {0x2E, 50},  // M
    // digit row
    {0x12, 2},   // 1
    {0x13, 3},   // 2
    {0x14, 4},   // 3
    {0x15, 5},   // 4
    {0x17, 6},   // 5
    {0x16, 7},   // 6
    {0x1A, 8},   // 7
    {0x1C, 9},   // 8
    {0x19, 10},  // 9
    {0x1D, 11},  // 0
    {0x1B, 12},  // minus
    {0x18, 13},  // equal
    // punctuation
    {0x21, 26},  // left bracket
    {0x1E, 27},  // right bracket
    {0x29, 39},  // semicolon
    {0x27, 40},  // quote
    {0x32, 41},  // grave (left of 1 on ANSI)
    {0x2A, 43},  // backslash
    {0x2B, 51},  // comma
    {0x2F, 52},  // period
    {0x2C, 53},  // slash
    {0x0A, 86},  // ISO key next to left shift
    // editing and whitespace
    {0x24, 28},   // return
    {0x30, 15},   // tab
    {0x31, 57},   // space
    {0x33, 14},   // delete (backspace)
    {0x35, 1},    // escape
    {0x75, 111},  // forward delete
    {0x72, 110},  // help (insert on PC keyboards)
    {0x73, 102},  // home
    {0x77, 107},  // end
    {0x74, 104},  // page up
    {0x79, 109},  // page down
    {0x7B, 105},  // left
    {0x7C, 106},  // right
    {0x7D, 108},  // down
    {0x7E, 103},  // up
    {0x6E, 127},  // context menu
    // function keys
    {0x7A, 59},   // F1
    {0x78, 60},   // F2
    {0x63, 61},   // F3
    {0x76, 62},   // F4
    {0x60, 63},   // F5
    {0x61, 64},   // F6
    {0x62, 65},   // F7
    {0x64, 66},   // F8
    {0x65, 67},   // F9
    {0x6D, 68},   // F10
    {0x67, 87},   // F11
    {0x6F, 88},   // F12
    {0x69, 99},   // F13 (print screen on PC keyboards)
    {0x6B, 70},   // F14 (scroll lock)
    {0x71, 119},  // F15 (pause)
    {0x6A, 186},  // F16
    {0x40, 187},  // F17
    {0x4F, 188},  // F18
    {0x50, 189},  // F19
    {0x5A, 190},  // F20
    // keypad
    {0x52, 82},   // 0
    {0x53, 79},   // 1
    {0x54, 80},   // 2
    {0x55, 81},   // 3
    {0x56, 75},   // 4
    {0x57, 76},   // 5
    {0x58, 77},   // 6
    {0x59, 71},   // 7
    {0x5B, 72},   // 8
    {0x5C, 73},   // 9
    {0x41, 83},   // decimal
    {0x43, 55},   // multiply
    {0x45, 78},   // plus
    {0x4B, 98},   // divide
    {0x4E, 74},   // minus
    {0x4C, 96},   // enter
    {0x51, 117},  // equals
    // media
    {0x48, 115},  // volume up
    {0x49, 114},  // volume down
    {0x4A, 113},  // mute
    // JIS
    {0x5D, 124},  // yen
    {0x5E, 89},   // underscore (ro)
    {0x5F, 95},   // keypad comma
    {0x66, 123},  // eisu
    {0x68, 122},  // kana
};

} // namespace

std::span<const Entry> entries() { return kEntries; }

std::optional<quint8> x11KeyCode(quint16 virtualKeyCode)
{
    for (const Entry& e : kEntries) {
        if (e.virtualKeyCode == virtualKeyCode) {
            return quint8(e.evdevCode + kEvdevToX11);
        }
    }
    return std::nullopt;
}

std::optional<quint16> virtualKeyCode(quint8 x11KeyCode)
{
    for (const Entry& e : kEntries) {
        if (e.evdevCode + kEvdevToX11 == x11KeyCode) {
            return e.virtualKeyCode;
        }
    }
    return std::nullopt;
}

quint16 x11ModifierState(quint32 modifierMask)
{
    quint16 state = 0;
    if (modifierMask & HotkeyModifierMask::control) {
        state |= XCB_MOD_MASK_CONTROL;
    }
    if (modifierMask & HotkeyModifierMask::option) {
        state |= XCB_MOD_MASK_1;
    }
    if (modifierMask & HotkeyModifierMask::shift) {
        state |= XCB_MOD_MASK_SHIFT;
    }
    if (modifierMask & HotkeyModifierMask::command) {
        state |= XCB_MOD_MASK_4;
    }
    return state;
}

quint32 modifierMask(quint16 x11State)
{
    quint32 mask = 0;
    if (x11State & XCB_MOD_MASK_CONTROL) {
        mask |= HotkeyModifierMask::control;
    }
    if (x11State & XCB_MOD_MASK_1) {
        mask |= HotkeyModifierMask::option;
    }
    if (x11State & XCB_MOD_MASK_SHIFT) {
        mask |= HotkeyModifierMask::shift;
    }
    if (x11State & XCB_MOD_MASK_4) {
        mask |= HotkeyModifierMask::command;
    }
    return mask;
}

} // namespace tavrinox::X11HotkeyKeyMap

namespace tavrinox {

// X11 and XKB report the server key code (evdev code + 8) as the native scan code.
std::optional<quint16> virtualKeyCodeForNativeScanCode(quint32 nativeScanCode)
{
    if (nativeScanCode == 0 || nativeScanCode > 0xFF) {
        return std::nullopt;
    }
    return X11HotkeyKeyMap::virtualKeyCode(quint8(nativeScanCode));
}

} // namespace tavrinox
