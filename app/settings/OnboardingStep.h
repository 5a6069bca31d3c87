#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace tavrinox {

// The first-run steps, in order. Raw values are the case names and are stored under
// "onboarding.step.v1"; never rename a case.
enum class OnboardingStep { permissions, shortcuts, saveLocation, launchAtLogin };

QString rawValue(OnboardingStep step);
std::optional<OnboardingStep> onboardingStepFromRawValue(const QString& raw);
// The following step; none after launchAtLogin.
std::optional<OnboardingStep> next(OnboardingStep step);

// The steps a user goes through, in order. Where the session already gives access to the screen
// (X11), the screen-capture step passes by itself and is left out, unless it is the one shown.
QList<OnboardingStep> onboardingSteps(bool screenCaptureGranted, OnboardingStep current);

} // namespace tavrinox
