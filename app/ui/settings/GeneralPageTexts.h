#pragma once

// The General page's texts in the five languages and what the page derives from its settings:
// the engine a stored text selects, the appearance a stored text shows, the language names.

#include <QString>

#include "app/foundation/localization/AppStrings.h"
#include "app/output/ExportPreferences.h"

namespace tavrinox::GeneralText {

extern const LocalizedText subtitle;
extern const LocalizedText interfaceLanguage;
extern const LocalizedText languageNote;
extern const LocalizedText textRecognition;
extern const LocalizedText ocrEngine;
extern const LocalizedText engineNote;
extern const LocalizedText interfaceAppearance;
extern const LocalizedText appearanceDetail;
extern const LocalizedText light;
extern const LocalizedText dark;
extern const LocalizedText launchAtLoginDetail;
extern const LocalizedText silentLogin;
extern const LocalizedText silentLoginOnDetail;
extern const LocalizedText silentLoginOffDetail;
extern const LocalizedText showInTaskbar;
extern const LocalizedText showInTaskbarDetail;
extern const LocalizedText restartSetup;
extern const LocalizedText restartSetupDetail;
extern const LocalizedText restartSetupDetailWithoutPermissions;
extern const LocalizedText restart;
extern const LocalizedText actionBar;
extern const LocalizedText actionBarDetail;
extern const LocalizedText completionSound;
extern const LocalizedText completionSoundDetail;
extern const LocalizedText completionNotifications;
extern const LocalizedText completionNotificationsDetail;

// A language's own name; `system` reads "Follow system" in the interface language.
QString languageName(AppLanguage language, const AppStrings& strings);
// Only the exact text "ppOCRv6Tiny" selects the local model.
TextRecognitionEngine selectedEngine(const QString& stored);
QString engineTitle(TextRecognitionEngine engine, AppLanguage language);
QString engineSummary(TextRecognitionEngine engine, AppLanguage language);
// "Light", "Dark", or "Follow system" for any other text.
QString appearanceValueText(const QString& stored, const AppStrings& strings);

} // namespace tavrinox::GeneralText
