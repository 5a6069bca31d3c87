#pragma once

// The settings as typed values, from the settings table (app/foundation/settings/SettingsTable.h):
// `Settings::includeCursor` is the "capture.includeCursor.v1" Boolean, off by default. Each one
// has this one reader and this one writer, whoever reads it: AppSettings (which adds the change
// signals), the capture flows, the output.
//   const bool cursor = readSetting(defaults, Settings::includeCursor);

#include <QString>

#include <optional>

#include "app/foundation/settings/SettingsKeys.h"
#include "app/output/CaptureFileName.h"
#include "app/settings/SettingValue.h"
#include "platform/UserDefaults.h"

namespace tavrinox {

template <typename Value>
struct Setting {
    using Type = typename SettingValue<Value>::Type;
    const QString& key;
    Type fallback;
};

namespace Settings {
#define TAVRINOX_TYPED_SETTING(name, key, Value, fallback, signal) inline const Setting<Value> name{SettingsKeys::name, fallback};
// A key kept by a store with rules of its own reads as its type's empty value when unusable.
#define TAVRINOX_TYPED_STORED(name, key, Value) inline const Setting<Value> name{SettingsKeys::name, {}};
TAVRINOX_SETTINGS(TAVRINOX_TYPED_SETTING, TAVRINOX_TYPED_STORED)
#undef TAVRINOX_TYPED_SETTING
#undef TAVRINOX_TYPED_STORED
} // namespace Settings

// The stored value when it is usable; none when absent or unusable.
template <typename Value>
std::optional<typename Setting<Value>::Type> storedSetting(const UserDefaults& defaults, const Setting<Value>& setting)
{
    const std::optional<QVariant> stored = defaults.object(setting.key);
    return stored ? SettingValue<Value>::decode(*stored) : std::nullopt;
}

// The value in force: the stored one when usable, else the default.
template <typename Value>
typename Setting<Value>::Type readSetting(const UserDefaults& defaults, const Setting<Value>& setting)
{
    return storedSetting(defaults, setting).value_or(setting.fallback);
}

template <typename Value>
void writeSetting(UserDefaults& defaults, const Setting<Value>& setting, const typename Setting<Value>::Type& value)
{
    defaults.setValue(setting.key, SettingValue<Value>::encode(value));
}

} // namespace tavrinox
