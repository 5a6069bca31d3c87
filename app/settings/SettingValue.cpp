/*
 * Decodes stored variants into typed settings by checking the stored type first, because
 * QVariant's own conversions would also turn text such as "1" into a number. A mismatch gives no
 * value, which keeps it apart from a stored false or zero.
 */
#include "app/settings/SettingValue.h"

#include "app/foundation/AppSettingsStore.h"
#include "app/output/CaptureAction.h"
#include "core/navigation/AppNavigation.h"

namespace tavrinox {

std::optional<bool> SettingValue<bool>::decode(const QVariant& stored)
{
    return stored.typeId() == QMetaType::Bool ? std::optional<bool>(stored.toBool()) : std::nullopt;
}

std::optional<double> SettingValue<double>::decode(const QVariant& stored)
{
    // Whole numbers count as well, so an integer 1 gives 1.0; bool and text are refused.
    switch (stored.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        return stored.toDouble();
    default:
        return std::nullopt;
    }
}

std::optional<QString> SettingValue<Text>::decode(const QVariant& stored)
{
    return stored.typeId() == QMetaType::QString ? std::optional<QString>(stored.toString()) : std::nullopt;
}

std::optional<QByteArray> SettingValue<Data>::decode(const QVariant& stored)
{
    return stored.typeId() == QMetaType::QByteArray ? std::optional<QByteArray>(stored.toByteArray()) : std::nullopt;
}

bool isCaptureMethod(const QString& raw) { return captureActionFromRawValue(raw).has_value(); }

bool isNavigationSection(const QString& raw) { return appNavigationSectionFromRawValue(raw).has_value(); }

// The outer optional tells whether the value was readable, the inner one whether there is a delay.
std::optional<std::optional<int>> SettingValue<CaptureDelay>::decode(const QVariant& stored)
{
    const std::optional<QString> text = SettingValue<Text>::decode(stored);
    if (!text) {
        return std::nullopt;
    }
    if (*text == QLatin1String("none")) {
        // An empty inner value, meaning no delay; returning std::nullopt here would mean
        // unreadable instead.
        return std::optional<int>();
    }
    if (const std::optional<int> seconds = AppSettingsStore::captureDelayFromText(*text)) {
        return seconds;
    }
    return std::nullopt;
}

QVariant SettingValue<CaptureDelay>::encode(std::optional<int> seconds)
{
    return seconds ? QString::number(*seconds) : QStringLiteral("none");
}

} // namespace tavrinox
