#pragma once

// The Export page's own texts in the five interface languages.

#include "app/foundation/localization/AppStrings.h"
#include "app/output/ExportPreferences.h"

namespace tavrinox::ExportPageTexts {

extern const LocalizedText subtitle;
extern const LocalizedText disclosureTitle;
extern const LocalizedText currentFormatPrefix;
extern const LocalizedText formatNote;
extern const LocalizedText qualityCaption;
extern const LocalizedText fileNameCardTitle;
extern const LocalizedText dateTokenTitle;
extern const LocalizedText dateTokenHelp;
extern const LocalizedText timeTokenTitle;
extern const LocalizedText timeTokenHelp;
extern const LocalizedText sourceTokenTitle;
extern const LocalizedText sourceTokenHelp;
extern const LocalizedText resetButton;
extern const LocalizedText templateHint;
extern const LocalizedText examplePrefix;
extern const LocalizedText afterCaptureCardTitle;
extern const LocalizedText copyToClipboard;
extern const LocalizedText saveLocally;
extern const LocalizedText openAnnotation;
extern const LocalizedText systemNotification;
extern const LocalizedText afterCaptureFootnote;
extern const LocalizedText formatRowTitle;

QString presetTitle(ExportSavePreset preset, AppLanguage language);
// The local preset's detail is the save folder's name, not a translated text.
QString presetDetail(ExportSavePreset preset, AppLanguage language, const QString& saveDirectory);
QString formatBadge(ExportFileFormat format, AppLanguage language);
// "JPG quality" or "WebP quality"; empty for the formats without a quality.
QString qualityTitle(ExportFileFormat format, AppLanguage language);

} // namespace tavrinox::ExportPageTexts
