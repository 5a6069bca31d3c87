#pragma once

// The name of every stored key, from the settings table (SettingsTable.h). Code reads and writes
// settings through their typed form (app/settings/Settings.h) or AppSettings; the stores with
// their own rules (the save folder's bookmark, the colour state's migration, the export
// migrations) use the names from here.

#include <QString>

#include "app/foundation/settings/SettingsTable.h"

namespace tavrinox {

namespace SettingsKeys {
#define TAVRINOX_SETTING_KEY(name, key, ...) inline const QString name = QStringLiteral(key);
TAVRINOX_SETTINGS(TAVRINOX_SETTING_KEY, TAVRINOX_SETTING_KEY)
#undef TAVRINOX_SETTING_KEY
} // namespace SettingsKeys

// The names the settings store and the export preferences have always used.
namespace AppSettingsKeys = SettingsKeys;
namespace ExportPreferenceKeys = SettingsKeys;

} // namespace tavrinox
