#pragma once

// The Diagnostics page's own texts in the five interface languages.

#include "app/foundation/localization/AppStrings.h"

namespace tavrinox::DiagnosticsPageTexts {

extern const LocalizedText subtitle;
extern const LocalizedText debugMode;
extern const LocalizedText debugModeOnDetail;
extern const LocalizedText debugModeOffDetail;
extern const LocalizedText dataPath;
extern const LocalizedText runtimeMode;
extern const LocalizedText revealDetail;
extern const LocalizedText clearDetail;
extern const LocalizedText refreshDetail;
extern const LocalizedText copyDetail;
extern const LocalizedText loggingOffTitle;
extern const LocalizedText loggingOffDetail;
extern const LocalizedText enableDebugMode;
// The same word in every language.
inline constexpr char kReleaseMode[] = "Release";

} // namespace tavrinox::DiagnosticsPageTexts
