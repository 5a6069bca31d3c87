#pragma once

// The Capture page's texts in the five languages and the delay label it derives.

#include <QString>

#include <optional>

#include "app/foundation/localization/AppStrings.h"

namespace tavrinox::CaptureText {

extern const LocalizedText subtitle;
extern const LocalizedText defaultMethod;
extern const LocalizedText afterCapture;
extern const LocalizedText openAnnotation;
extern const LocalizedText openAnnotationDetail;
extern const LocalizedText moreOptions;
extern const LocalizedText moreOptionsSummary;
extern const LocalizedText imageFormat;
extern const LocalizedText imageFormatDetail;
extern const LocalizedText delay;
extern const LocalizedText delayDetail;
extern const LocalizedText includePointer;
extern const LocalizedText includePointerDetail;
extern const LocalizedText windowShadow;
extern const LocalizedText windowShadowDetail;
extern const LocalizedText extraShadow;
extern const LocalizedText extraShadowDetail;
extern const LocalizedText hidePins;
extern const LocalizedText hidePinsDetail;

// The delay a capture will wait, as the delay row shows it: "None" for none or zero seconds,
// "3 sec", "5 sec", and the same form for any other stored whole number the capture honours.
QString delayLabel(std::optional<int> seconds, AppLanguage language);

} // namespace tavrinox::CaptureText
