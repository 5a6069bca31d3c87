#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

#include "core/json/JsonDecoding.h"
#include "core/shortcuts/Shortcut.h"

namespace tavrinox {

enum class ShortcutConflictSeverity { blocking, warning };
enum class ShortcutConflictKind { duplicate, reserved, missingModifier, controlOnly };

QString rawValue(ShortcutConflictSeverity severity);
QString rawValue(ShortcutConflictKind kind);
// No value for any text other than a case name.
std::optional<ShortcutConflictSeverity> shortcutConflictSeverityFromRawValue(const QString& raw);
std::optional<ShortcutConflictKind> shortcutConflictKindFromRawValue(const QString& raw);

struct ShortcutConflict {
    ShortcutConflictSeverity severity = ShortcutConflictSeverity::warning;
    ShortcutConflictKind kind = ShortcutConflictKind::reserved;
    QString message;  // English

    // {"severity", "kind", "message"}, all required when reading.
    QJsonObject toJson() const;
    static ShortcutConflict fromJson(const JsonValueReader& value);

    friend bool operator==(const ShortcutConflict&, const ShortcutConflict&) = default;
};

// The conflicts of one candidate shortcut, in the order they were found.
struct ShortcutConflictReport {
    Shortcut shortcut;
    QList<ShortcutConflict> conflicts;

    // True when no conflict is blocking.
    bool isUsable() const;

    friend bool operator==(const ShortcutConflictReport&, const ShortcutConflictReport&) = default;
};

} // namespace tavrinox
