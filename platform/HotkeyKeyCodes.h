#pragma once

// The stored key code (a physical key position) of a key the window system reports by its
// native scan code. Defined by the platform layer in use.

#include <QtGlobal>

#include <optional>

namespace tavrinox {

// None for codes outside the table (modifiers, lock keys, unknown keys).
std::optional<quint16> virtualKeyCodeForNativeScanCode(quint32 nativeScanCode);

} // namespace tavrinox
