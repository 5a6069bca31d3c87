/*
 * Converts shortcut conflicts to and from JSON and decides whether a candidate shortcut may be
 * used. The rawValue overloads hold the only spelling of each enum case: toJson writes that text,
 * and the FromRawValue lookups search for it by calling rawValue again, so both directions stay in
 * step. fromJson runs those lookups and turns a failed one into a DecodingError carrying the path
 * of the offending field.
 */
#include "core/shortcuts/ShortcutConflict.h"

#include <algorithm>

namespace tavrinox {

QString rawValue(ShortcutConflictSeverity severity)
{
    switch (severity) {
    case ShortcutConflictSeverity::blocking:
        return QStringLiteral("blocking");
    case ShortcutConflictSeverity::warning:
        return QStringLiteral("warning");
    }
    // Reached only for a value outside the enumerators, such as a bad cast; the result is then a
    // null string.
    return {};
}

QString rawValue(ShortcutConflictKind kind)
{
    switch (kind) {
    case ShortcutConflictKind::duplicate:
        return QStringLiteral("duplicate");
    case ShortcutConflictKind::reserved:
        return QStringLiteral("reserved");
    case ShortcutConflictKind::missingModifier:
        return QStringLiteral("missingModifier");
    case ShortcutConflictKind::controlOnly:
        return QStringLiteral("controlOnly");
    }
    return {};
}

std::optional<ShortcutConflictSeverity> shortcutConflictSeverityFromRawValue(const QString& raw)
{
    // A new case must be added to this list as well as to rawValue, or it will be written but
    // rejected on reading. The comparison is case-sensitive, so "Blocking" finds nothing.
    for (auto severity : {ShortcutConflictSeverity::blocking, ShortcutConflictSeverity::warning}) {
        if (rawValue(severity) == raw) {
            return severity;
        }
    }
    return std::nullopt;
}

std::optional<ShortcutConflictKind> shortcutConflictKindFromRawValue(const QString& raw)
{
    for (auto kind : {ShortcutConflictKind::duplicate, ShortcutConflictKind::reserved,
                      ShortcutConflictKind::missingModifier, ShortcutConflictKind::controlOnly}) {
        if (rawValue(kind) == raw) {
            return kind;
        }
    }
    return std::nullopt;
}

QJsonObject ShortcutConflict::toJson() const
{
    return QJsonObject{
        {QStringLiteral("severity"), rawValue(severity)},
        {QStringLiteral("kind"), rawValue(kind)},
        {QStringLiteral("message"), message},
    };
}

namespace {

QString cannotInitialize(const QString& type, const QString& raw)
{
    // The two-argument arg fills both places in one pass, so a "%1" inside raw stays as it is.
    return QStringLiteral("Cannot initialize %1 from invalid String value %2").arg(type, raw);
}

} // namespace

ShortcutConflict ShortcutConflict::fromJson(const JsonValueReader& value)
{
    const JsonObjectReader object(value);
    // The reader is kept, not just its text, because the error below needs its path. Severity is
    // checked before kind, so if both are invalid only severity is reported.
    const JsonValueReader severityValue = object.required(QStringLiteral("severity"));
    const QString severityRaw = severityValue.toString();
    const auto severity = shortcutConflictSeverityFromRawValue(severityRaw);
    if (!severity) {
        throw DecodingError::dataCorrupted(cannotInitialize(QStringLiteral("ShortcutConflictSeverity"), severityRaw),
                                           severityValue.path());
    }
    const JsonValueReader kindValue = object.required(QStringLiteral("kind"));
    const QString kindRaw = kindValue.toString();
    const auto kind = shortcutConflictKindFromRawValue(kindRaw);
    if (!kind) {
        throw DecodingError::dataCorrupted(cannotInitialize(QStringLiteral("ShortcutConflictKind"), kindRaw),
                                           kindValue.path());
    }
    return ShortcutConflict{*severity, *kind, object.requiredString(QStringLiteral("message"))};
}

bool ShortcutConflictReport::isUsable() const
{
    // An empty list is usable, and so is one holding only warnings, such as a single controlOnly
    // entry.
    return std::none_of(conflicts.cbegin(), conflicts.cend(), [](const ShortcutConflict& c) {
        return c.severity == ShortcutConflictSeverity::blocking;
    });
}

} // namespace tavrinox
