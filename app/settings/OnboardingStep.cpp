/*
 * Gives the first-run steps their order and stored names, and selects which of them to show. The
 * order stands both in kSteps and in next(), so a new step must be entered in both, and in
 * rawValue, whose text the parser compares against.
 */
#include "app/settings/OnboardingStep.h"

#include <array>

namespace tavrinox {

namespace {
constexpr std::array<OnboardingStep, 4> kSteps = {OnboardingStep::permissions, OnboardingStep::shortcuts,
                                                   OnboardingStep::saveLocation, OnboardingStep::launchAtLogin};
}

QString rawValue(OnboardingStep step)
{
    switch (step) {
    case OnboardingStep::permissions: return QStringLiteral("permissions");
    case OnboardingStep::shortcuts: return QStringLiteral("shortcuts");
    case OnboardingStep::saveLocation: return QStringLiteral("saveLocation");
    case OnboardingStep::launchAtLogin: return QStringLiteral("launchAtLogin");
    }
    // Reached only by a value outside the enum.
    return QStringLiteral("permissions");
}

std::optional<OnboardingStep> onboardingStepFromRawValue(const QString& raw)
{
    for (OnboardingStep step : kSteps) {
        if (rawValue(step) == raw) {
            return step;
        }
    }
    return std::nullopt;
}

std::optional<OnboardingStep> next(OnboardingStep step)
{
    switch (step) {
    case OnboardingStep::permissions: return OnboardingStep::shortcuts;
    case OnboardingStep::shortcuts: return OnboardingStep::saveLocation;
    case OnboardingStep::saveLocation: return OnboardingStep::launchAtLogin;
    case OnboardingStep::launchAtLogin: return std::nullopt;
    }
    return std::nullopt;
}

QList<OnboardingStep> onboardingSteps(bool screenCaptureGranted, OnboardingStep current)
{
    QList<OnboardingStep> steps;
    for (OnboardingStep step : kSteps) {
        // With access granted and shortcuts current, three steps remain, from shortcuts on; with
        // permissions current all four stay, so the step on screen does not vanish from the list.
        if (step != OnboardingStep::permissions || !screenCaptureGranted || current == step) {
            steps.append(step);
        }
    }
    return steps;
}

} // namespace tavrinox
