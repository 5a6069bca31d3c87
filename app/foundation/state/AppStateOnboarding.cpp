// Onboarding of AppState: forwards to the onboarding service, which owns the setup's progress.

#include "app/foundation/state/AppState.h"
#include "app/foundation/models/CaptureStatusModel.h"
#include "app/foundation/models/LaunchAtLoginModel.h"
#include "app/foundation/models/NavigationRequests.h"
#include "app/foundation/state/AppStateCaptureFolders.h"
#include "app/permissions/onboarding/OnboardingService.h"
#include "app/settings/AppSettings.h"

namespace tavrinox {

// Setup state is read from the progress object inside OnboardingService, while decisions such as
// advancing or completing go to the service itself. setUpOnboarding builds the service and relays
// the progress signals through AppState, and it must run before any other member here, because
// none of them tests onboarding_ for null.
OnboardingStep AppState::onboardingStep() const { return onboarding_->progress().step(); }
void AppState::setOnboardingStep(OnboardingStep step) { onboarding_->progress().setStep(step); }
bool AppState::isOnboardingPresented() const { return onboarding_->progress().isPresented(); }
bool AppState::onboardingPermissionRestartPending() const { return onboarding_->progress().permissionRestartPending(); }
OnboardingProgress& AppState::onboardingProgress() const { return onboarding_->progress(); }
bool AppState::isOnboardingStepRequirementMet() const { return onboarding_->isStepRequirementMet(); }

void AppState::setUpOnboarding()
{
    // Each source is dereferenced on the spot, so all of them must exist by now. Status, folders
    // and navigation come from setUpPublishedModels, which therefore has to run first.
    onboarding_ = std::make_unique<OnboardingService>(OnboardingService::Sources{
        .settings = *settings_,
        .texts = *texts_,
        .permissionService = *services_.permissionService,
        .permissions = *permissionStatusController_,
        .status = *captureStatus_,
        .folders = *captureFolders_,
        .launchAtLogin = *launchAtLoginModel_,
        .navigation = *navigation_,
        .log = *debugLogStore_});
    // The progress belongs to the service, so this pointer is only borrowed for connecting. The
    // connections are made after construction, so a change signalled by the constructor would not
    // be relayed.
    OnboardingProgress* progress = &onboarding_->progress();
    connect(progress, &OnboardingProgress::stepChanged, this, &AppState::onboardingStepChanged);
    connect(progress, &OnboardingProgress::presentedChanged, this, &AppState::isOnboardingPresentedChanged);
    connect(progress, &OnboardingProgress::permissionRestartPendingChanged, this,
            &AppState::onboardingPermissionRestartPendingChanged);
}

void AppState::markOnboardingPermissionRestartPending() { onboarding_->markPermissionRestartPending(); }
void AppState::openOnboardingPermissionGuidance() { onboarding_->openPermissionGuidance(); }
QCoro::Task<void> AppState::checkOnboardingPermission(bool force) { return onboarding_->checkPermission(force); }
void AppState::updateOnboardingPermissionStep() { onboarding_->updatePermissionStep(); }
// The service decides what follows; a resulting step change reaches observers through the
// stepChanged relay.
void AppState::advanceOnboarding() { onboarding_->advance(); }
void AppState::completeOnboarding() { onboarding_->complete(); }
void AppState::restartOnboarding() { onboarding_->restart(); }

} // namespace tavrinox
