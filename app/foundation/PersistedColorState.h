#pragma once

#include <QJsonObject>
#include <QList>

#include <optional>

#include "core/color/ColorModel.h"
#include "core/json/JsonDecoding.h"

namespace tavrinox {

// The colour picker's remembered colours, stored as JSON under "color.state.v2".
struct PersistedColorState {
    std::optional<ColorSample> selectedSample;
    QList<ColorSample> recentSamples;

    // "selectedSample" is left out when there is none; "recentSamples" is always written.
    QJsonObject toJson() const;
    // A missing or null "selectedSample" is none; "recentSamples" is required. Throws DecodingError.
    static PersistedColorState fromJson(const JsonValueReader& value);

    friend bool operator==(const PersistedColorState&, const PersistedColorState&) = default;
};

} // namespace tavrinox
