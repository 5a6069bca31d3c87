/*
 * Supplies the built-in shortcuts, turns a shortcut into text for display, and moves it to and
 * from JSON. Display text is derived on demand from the modifiers and the stored label, and never
 * goes back into the stored form. Reading checks the key code's range before narrowing it, and
 * hashing covers the same fields as equality.
 */
#include "core/shortcuts/Shortcut.h"

#include <QHashFunctions>
#include <QVariant>

namespace tavrinox {

// These four are built during static initialisation, so initialisers of statics in other source
// files must not rely on them. The label counts in comparisons, so a recorded shortcut equals a
// default only if its label matches too.
const Shortcut Shortcut::defaultRegionCapture{KeyCode::s, QStringLiteral("S"),
                                              ShortcutModifiers{ShortcutModifiers::control, ShortcutModifiers::command}};
const Shortcut Shortcut::defaultWindowCapture{KeyCode::x, QStringLiteral("X"),
                                              ShortcutModifiers{ShortcutModifiers::control, ShortcutModifiers::command}};
const Shortcut Shortcut::defaultFullDisplayCapture{KeyCode::c, QStringLiteral("C"),
                                                   ShortcutModifiers{ShortcutModifiers::control, ShortcutModifiers::command}};
const Shortcut Shortcut::defaultColorPicker{KeyCode::b, QStringLiteral("B"),
                                            ShortcutModifiers{ShortcutModifiers::control, ShortcutModifiers::command}};

QStringList ShortcutModifiers::displayNames() const
{
    // The order is fixed by these checks, whatever order the modifiers were given in. Bits outside
    // the four tested add no name.
    QStringList names;
    if (contains(control)) {
        names.append(QStringLiteral("Ctrl"));
    }
    if (contains(option)) {
        names.append(QStringLiteral("Alt"));
    }
    if (contains(shift)) {
        names.append(QStringLiteral("Shift"));
    }
    if (contains(command)) {
        names.append(QStringLiteral("Super"));
    }
    return names;
}

ShortcutModifiers ShortcutModifiers::fromJson(const JsonValueReader& value)
{
    // Whole numbers that fit 64 bits are read exactly: a detour through a double would drop
    // unknown high bits, which must survive a round trip.
    const QVariant number = value.value().toVariant();
    // For example, 9007199254740993 (2^53 + 1) would come back from a double as 9007199254740992.
    if (number.typeId() == QMetaType::LongLong) {
        return ShortcutModifiers(number.toLongLong());
    }
    return ShortcutModifiers(value.toInteger());
}

QString Shortcut::displayKeyLabel(const QString& keyLabel)
{
    if (keyLabel == QLatin1String("Left Arrow")) {
        return QStringLiteral("\u2190");
    }
    if (keyLabel == QLatin1String("Right Arrow")) {
        return QStringLiteral("\u2192");
    }
    if (keyLabel == QLatin1String("Up Arrow")) {
        return QStringLiteral("\u2191");
    }
    if (keyLabel == QLatin1String("Down Arrow")) {
        return QStringLiteral("\u2193");
    }
    if (keyLabel == QLatin1String("Escape")) {
        return QStringLiteral("Esc");
    }
    // The stored names of the other platform's keyboards, as PC keyboards print them.
    if (keyLabel == QLatin1String("Return")) {
        return QStringLiteral("Enter");
    }
    if (keyLabel == QLatin1String("Delete")) {
        return QStringLiteral("Backspace");
    }
    return keyLabel;
}

// The key goes last, after the modifiers; without modifiers the list holds just the key.
QStringList Shortcut::displayKeys() const { return modifiers.displayNames() << displayKeyLabel(keyLabel); }

// Meant for reading only: a key labelled "+" gives "Ctrl++", which cannot be split back reliably.
QString Shortcut::displayString() const { return displayKeys().join(QLatin1Char('+')); }

QJsonObject Shortcut::toJson() const
{
    // Writes the raw label rather than its display form, so "Left Arrow" is stored as words and
    // reads back equal.
    return QJsonObject{
        {QStringLiteral("keyCode"), int(keyCode)},
        {QStringLiteral("keyLabel"), keyLabel},
        {QStringLiteral("modifiers"), modifiers.toJson()},
    };
}

Shortcut Shortcut::fromJson(const JsonValueReader& value)
{
    const JsonObjectReader object(value);
    const JsonValueReader code = object.required(QStringLiteral("keyCode"));
    const qint64 keyCode = code.toInteger();
    // Tested while still 64 bits wide: a cast alone would turn 65537 into 1, the code of the S
    // key.
    if (keyCode < 0 || keyCode > 65535) {
        throw DecodingError::dataCorrupted(
            QStringLiteral("Parsed JSON number <%1> does not fit in UInt16.").arg(keyCode), code.path());
    }
    const QString keyLabel = object.requiredString(QStringLiteral("keyLabel"));
    const ShortcutModifiers modifiers = ShortcutModifiers::fromJson(object.required(QStringLiteral("modifiers")));
    return Shortcut(quint16(keyCode), keyLabel, modifiers);
}

size_t qHash(const Shortcut& shortcut, size_t seed)
{
    // Equal shortcuts must hash alike, so a field added to the struct's equality may be added
    // here, but nothing that equality ignores.
    return qHashMulti(seed, shortcut.keyCode, shortcut.keyLabel, shortcut.modifiers.rawValue());
}

} // namespace tavrinox
