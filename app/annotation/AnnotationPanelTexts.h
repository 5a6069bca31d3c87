#pragma once

// The action palette's and the movable panels' own texts, in the five interface languages.

#include "app/foundation/localization/AppStrings.h"

namespace tavrinox::AnnotationPanelTexts {

QString pinLabel(AppLanguage language);
QString pinTooltip(AppLanguage language);
// The OCR button's tooltip and accessibility label.
QString textRecognitionActionTitle(AppLanguage language);
// The OCR button's label while a recognition runs.
QString readingLabel(AppLanguage language);
QString dragHandleTooltip(AppLanguage language);
QString dragHandleAccessibilityLabel(AppLanguage language);

} // namespace tavrinox::AnnotationPanelTexts
