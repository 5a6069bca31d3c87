#pragma once

// The words of the first-run setup in the five interface languages: step counter, titles,
// subtitles, button titles, the step bodies, the rows of the shortcut step, the completion
// screen and the footer. Any language other than the four translated ones reads English.

#include <QString>

#include "app/foundation/localization/AppStrings.h"
#include "app/settings/OnboardingStep.h"

namespace tavrinox::OnboardingTexts {

// "Step 2 of 4" and its four translations; the position is 1-based, among `count` steps.
QString stepCounter(int position, int count, AppLanguage language);
QString stepTitle(OnboardingStep step, AppLanguage language);
QString stepSubtitle(OnboardingStep step, AppLanguage language);
// The permissions step checks the screen access again: the session grants it, no settings do.
QString primaryButtonTitle(OnboardingStep step, const AppStrings& strings);
// "Step 3" for the dot of the third step.
QString stepDotAccessibilityLabel(int position, AppLanguage language);

// Permissions body.
extern const LocalizedText permissionExplanation;
extern const LocalizedText notificationsTitle;
extern const LocalizedText notificationsExplanation;
// Save-location body.
extern const LocalizedText folderTitle;
extern const LocalizedText folderExplanation;
extern const LocalizedText useCurrentLocation;
// Launch-at-login body.
extern const LocalizedText launchQuestion;
extern const LocalizedText launchExplanation;
// Shortcut step.
extern const LocalizedText chooserTitle;
extern const LocalizedText recorderTitle;
extern const LocalizedText recorderHelp;
extern const LocalizedText recorderNote;
extern const LocalizedText recorderPress;
extern const LocalizedText recorderListening;
extern const LocalizedText recorderAgain;
extern const LocalizedText recorderChange;
// Completion and footer.
extern const LocalizedText completionTitle;
extern const LocalizedText completionButton;
extern const LocalizedText notNow;
extern const LocalizedText back;

} // namespace tavrinox::OnboardingTexts
