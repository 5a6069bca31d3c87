/*
 * Finds the stored settings that cannot be read: each key of the settings table is paired with the
 * decode of its value kind, and the shortcut store's keys are checked for readable bytes.
 */
#include "app/settings/UnusableStoredSettings.h"

#include "app/settings/Settings.h"
#include "core/shortcuts/ShortcutStore.h"
#include "platform/UserDefaults.h"

namespace tavrinox {

namespace {

struct StoredValueCheck {
    const QString& key;
    bool (*usable)(const QVariant& stored);
};

template <typename Value>
bool usableAs(const QVariant& stored)
{
    return SettingValue<Value>::decode(stored).has_value();
}

// The trailing ... takes the default and the signal that only plain settings carry, so one macro
// serves both lists.
#define TAVRINOX_STORED_VALUE_CHECK(name, key, Value, ...) StoredValueCheck{SettingsKeys::name, &usableAs<Value>},
const StoredValueCheck kChecks[] = {TAVRINOX_SETTINGS(TAVRINOX_STORED_VALUE_CHECK, TAVRINOX_STORED_VALUE_CHECK)};
#undef TAVRINOX_STORED_VALUE_CHECK

} // namespace

QStringList unusableStoredSettings(const UserDefaults& defaults)
{
    QStringList unusable;
    for (const StoredValueCheck& check : kChecks) {
        if (const std::optional<QVariant> stored = defaults.object(check.key); stored && !check.usable(*stored)) {
            unusable.append(check.key);
        }
    }
    for (const QString& key : ShortcutStore::storageKeys()) {
        // An absent key is not unusable and is passed over.
        if (defaults.contains(key) && !defaults.dataForKey(key)) {
            unusable.append(key);
        }
    }
    return unusable;
}

} // namespace tavrinox
