#pragma once

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QtGlobal>

#include "core/json/JsonDecoding.h"
#include "core/shortcuts/KeyCode.h"
#include "core/shortcuts/ShortcutModifiers.h"

namespace tavrinox {

// A global shortcut: one key, what is shown for it, and the modifiers that must be held.
// The label takes part in equality, so the same key with another label is another shortcut.
struct Shortcut {
    quint16 keyCode = 0;
    QString keyLabel;
    ShortcutModifiers modifiers;

    Shortcut() = default;
    Shortcut(quint16 keyCode, QString keyLabel, ShortcutModifiers modifiers)
        : keyCode(keyCode), keyLabel(std::move(keyLabel)), modifiers(modifiers)
    {
    }

    // Control + Command with S, X, C and B.
    static const Shortcut defaultRegionCapture;
    static const Shortcut defaultWindowCapture;
    static const Shortcut defaultFullDisplayCapture;
    static const Shortcut defaultColorPicker;

    // The one shown form of a shortcut (stored values keep `keyLabel` as it is): the modifier
    // names, then the key, as key caps show them one a cap...
    QStringList displayKeys() const;
    // ...and as running text shows them, joined with "+", e.g. "Ctrl+Super+S".
    QString displayString() const;
    // Arrow keys as arrows, "Escape" as "Esc", "Return" as "Enter" and "Delete" (the key above
    // Enter, code 51) as "Backspace" (exact, case-sensitive); other labels unchanged.
    static QString displayKeyLabel(const QString& keyLabel);

    // {"keyCode", "keyLabel", "modifiers"}; all three required when reading, the key code in
    // 0...65535.
    QJsonObject toJson() const;
    static Shortcut fromJson(const JsonValueReader& value);

    friend bool operator==(const Shortcut&, const Shortcut&) = default;
};

size_t qHash(const Shortcut& shortcut, size_t seed = 0);

// Action identifier to shortcut.
using ShortcutMap = QMap<QString, Shortcut>;

} // namespace tavrinox
