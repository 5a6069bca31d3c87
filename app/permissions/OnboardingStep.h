#pragma once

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

} // namespace tavrinox
