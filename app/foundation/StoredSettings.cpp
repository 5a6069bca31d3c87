/*
 * Reads settings by the type they were stored with, before any conversion. Each function fetches
 * the QVariant and gives none when the key is absent or the type differs, so callers can supply
 * the default with value_or.
 */
#include "app/foundation/StoredSettings.h"

#include "platform/UserDefaults.h"

namespace tavrinox {

std::optional<bool> storedBool(const UserDefaults& defaults, const QString& key)
{
    const std::optional<QVariant> value = defaults.object(key);
    if (!value || value->typeId() != QMetaType::Bool) {
        return std::nullopt;
    }
    return value->toBool();
}

std::optional<double> storedNumber(const UserDefaults& defaults, const QString& key)
{
    const std::optional<QVariant> value = defaults.object(key);
    if (!value) {
        return std::nullopt;
    }
    switch (value->typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        return value->toDouble();
    default:
        return std::nullopt;
    }
}

std::optional<QString> storedString(const UserDefaults& defaults, const QString& key)
{
    const std::optional<QVariant> value = defaults.object(key);
    if (!value || value->typeId() != QMetaType::QString) {
        return std::nullopt;
    }
    return value->toString();
}

} // namespace tavrinox
