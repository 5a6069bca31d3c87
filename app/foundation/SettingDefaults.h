#pragma once

// The defaults of the settings table (app/foundation/settings/SettingsTable.h) for the stores of
// this folder, which read a few keys before app/settings exists above them: the rows whose value
// is a plain Boolean, a number or the appearance. Every other row's default is known only where
// its type is (app/settings/Settings.h).
//   const bool silently = storedBool(defaults, SettingsKeys::launchAtLoginSilent)
//                             .value_or(SettingDefaults::launchAtLoginSilent);

#include "app/foundation/AppAppearance.h"
#include "app/foundation/settings/SettingsTable.h"

namespace tavrinox::SettingDefaults {

// Picks the rows by their value's token: a row of another type expands to nothing here.
#define TAVRINOX_DEFAULT_bool(name, fallback) inline constexpr bool name = fallback;
#define TAVRINOX_DEFAULT_double(name, fallback) inline constexpr double name = fallback;
#define TAVRINOX_DEFAULT_AppAppearance(name, fallback) inline constexpr AppAppearance name = fallback;
#define TAVRINOX_DEFAULT_AppLanguage(name, fallback)
#define TAVRINOX_DEFAULT_TextRecognitionEngine(name, fallback)
#define TAVRINOX_DEFAULT_OnboardingStep(name, fallback)
#define TAVRINOX_DEFAULT_Text(name, fallback)
#define TAVRINOX_DEFAULT_Data(name, fallback)
#define TAVRINOX_DEFAULT_CaptureMethod(name, fallback)
#define TAVRINOX_DEFAULT_CaptureDelay(name, fallback)
#define TAVRINOX_DEFAULT_ExportSavePreset(name, fallback)
#define TAVRINOX_DEFAULT_ExportFileFormat(name, fallback)
#define TAVRINOX_DEFAULT_ExportDeviceFrame(name, fallback)
#define TAVRINOX_DEFAULT_NavigationSection(name, fallback)
#define TAVRINOX_SETTING_DEFAULT(name, key, Value, fallback, signal) TAVRINOX_DEFAULT_##Value(name, fallback)
#define TAVRINOX_STORED_DEFAULT(name, key, Value)
TAVRINOX_SETTINGS(TAVRINOX_SETTING_DEFAULT, TAVRINOX_STORED_DEFAULT)
#undef TAVRINOX_SETTING_DEFAULT
#undef TAVRINOX_STORED_DEFAULT
#undef TAVRINOX_DEFAULT_bool
#undef TAVRINOX_DEFAULT_double
#undef TAVRINOX_DEFAULT_AppAppearance
#undef TAVRINOX_DEFAULT_AppLanguage
#undef TAVRINOX_DEFAULT_TextRecognitionEngine
#undef TAVRINOX_DEFAULT_OnboardingStep
#undef TAVRINOX_DEFAULT_Text
#undef TAVRINOX_DEFAULT_Data
#undef TAVRINOX_DEFAULT_CaptureMethod
#undef TAVRINOX_DEFAULT_CaptureDelay
#undef TAVRINOX_DEFAULT_ExportSavePreset
#undef TAVRINOX_DEFAULT_ExportFileFormat
#undef TAVRINOX_DEFAULT_ExportDeviceFrame
#undef TAVRINOX_DEFAULT_NavigationSection

} // namespace tavrinox::SettingDefaults
