#pragma once

#include <QString>
#include <QtGlobal>

namespace tavrinox {

// The signature that tags one owner's hot keys ("SHOT", "PROB", "OVLY"): the 32-bit code of a
// four-letter text, first character in the highest byte ("SHOT" is 0x53484F54). Only the first four Unicode scalars count; the empty text gives 0.
quint32 hotkeySignature(const QString& text);

} // namespace tavrinox
