#include "app/foundation/hotkeys/HotkeySignature.h"

#include <QList>

namespace tavrinox {

quint32 hotkeySignature(const QString& text)
{
    const QList<uint> scalars = text.toUcs4();
    quint64 value = 0;
    for (qsizetype i = 0; i < scalars.size() && i < 4; ++i) {
        value = value * 256 + scalars[i];
    }
    // Codes are only built from ASCII letters; anything wider is a programming error.
    Q_ASSERT_X(value <= 0xFFFFFFFFu, "hotkeySignature", "code does not fit in 32 bits");
    return quint32(value);
}

} // namespace tavrinox
