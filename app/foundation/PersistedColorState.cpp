/*
 * Converts the colour state to and from JSON, with each sample handled by ColorSample's own
 * conversion and kept in list order. The selected sample is left out when there is none, while the
 * recent list is written even when empty, because reading requires it.
 */
#include "app/foundation/PersistedColorState.h"

#include <QJsonArray>

namespace tavrinox {

QJsonObject PersistedColorState::toJson() const
{
    QJsonObject object;
    if (selectedSample) {
        object.insert(QStringLiteral("selectedSample"), selectedSample->toJson());
    }
    QJsonArray recent;
    for (const ColorSample& sample : recentSamples) {
        recent.append(sample.toJson());
    }
    object.insert(QStringLiteral("recentSamples"), recent);
    return object;
}

PersistedColorState PersistedColorState::fromJson(const JsonValueReader& value)
{
    const JsonObjectReader object(value);
    PersistedColorState state;
    if (const auto selected = object.optional(QStringLiteral("selectedSample"))) {
        state.selectedSample = ColorSample::fromJson(*selected);
    }
    const JsonValueReader recent = object.required(QStringLiteral("recentSamples"));
    const QJsonArray array = recent.toArray();
    for (qsizetype i = 0; i < array.size(); ++i) {
        // The index joins the path, so the third sample is read under "._2".
        state.recentSamples.append(
            ColorSample::fromJson(JsonValueReader(array.at(i), recent.path() + QStringLiteral("._") + QString::number(i))));
    }
    return state;
}

} // namespace tavrinox
