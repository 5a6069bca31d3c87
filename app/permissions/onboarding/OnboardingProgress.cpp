/*
 * Mirrors the stored setup progress in memory and signals when it changes. Setters update the
 * field first and emit only on a difference, so slots read the new value.
 */
#include "app/permissions/onboarding/OnboardingProgress.h"

#include "app/settings/AppSettings.h"

namespace tavrinox {

OnboardingProgress::OnboardingProgress(AppSettings& settings, QObject* parent) : QObject(parent), settings_(settings)
{
    const bool completed = settings_.onboardingCompleted();
    const bool pending = settings_.onboardingPermissionRestartPending();
    // A pending restart overrides the stored step, which may therefore differ from the one shown
    // until setStep is next called.
    step_ = pending ? OnboardingStep::permissions : settings_.onboardingStep();
    presented_ = !completed;
    permissionRestartPending_ = pending && !completed;
}

void OnboardingProgress::setStep(OnboardingStep step)
{
    const bool changed = step_ != step;
    step_ = step;
    if (changed) {
        emit stepChanged();
    }
    // Written even when the step is unchanged, which brings a differing stored step back in line.
    // Slots of stepChanged run before this write.
    settings_.setOnboardingStep(step);
}

void OnboardingProgress::setPresented(bool presented)
{
    if (presented_ != presented) {
        presented_ = presented;
        emit presentedChanged();
    }
}

void OnboardingProgress::setPermissionRestartPending(bool pending)
{
    if (permissionRestartPending_ != pending) {
        permissionRestartPending_ = pending;
        emit permissionRestartPendingChanged();
    }
    settings_.setOnboardingPermissionRestartPending(pending);
}

} // namespace tavrinox
