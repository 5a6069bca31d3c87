#pragma once

#include "app/foundation/localization/AppLanguage.h"

#include <QString>

namespace tavrinox {

// The texts of the editor's text-recognition panel.
enum class AnnotationTextRecognitionText {
    title,
    closeTooltip,
    closeAccessibilityLabel,
    recognizing,
    copyButton,
    againButton,
};

QString annotationTextRecognitionText(AnnotationTextRecognitionText text, AppLanguage language);

} // namespace tavrinox
