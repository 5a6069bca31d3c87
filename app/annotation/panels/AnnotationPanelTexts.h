#pragma once

#include "app/foundation/localization/AppStrings.h"

namespace tavrinox::AnnotationPanelTexts {

// The editor panels' own texts, in the five interface languages.
extern const LocalizedText adjustSelection;
extern const LocalizedText redo;
extern const LocalizedText eraserHelp;
extern const LocalizedText eraserMode;
extern const LocalizedText clearAll;
extern const LocalizedText brushSize;
extern const LocalizedText maskStyle;
extern const LocalizedText smear;
extern const LocalizedText blocks;
extern const LocalizedText defaultColors;
extern const LocalizedText customColor;
extern const LocalizedText pickFromScreen;
extern const LocalizedText pick;
extern const LocalizedText recentColors;
extern const LocalizedText recentColorsHint;
extern const LocalizedText closeColorEditor;

// The text of `text` in the resolved language of `strings`.
QString in(const LocalizedText& text, const AppStrings& strings);

} // namespace tavrinox::AnnotationPanelTexts
