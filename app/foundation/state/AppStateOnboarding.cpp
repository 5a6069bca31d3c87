// Onboarding steps of AppState: the current step, the relaunch awaited after the permission
// grant, advancing, completing and restarting.

#include "app/foundation/state/AppState.h"
#include "app/permissions/onboarding/OnboardingProgress.h"
#include "app/settings/AppSettings.h"

#include <QPointer>

namespace tavrinox {

namespace {
QString flag(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
} // namespace

OnboardingStep AppState::onboardingStep() const { return onboardingProgress_->step(); }
void AppState::setOnboardingStep(OnboardingStep step) { onboardingProgress_->setStep(step); }
bool AppState::isOnboardingPresented() const { return onboardingProgress_->isPresented(); }
void AppState::setIsOnboardingPresented(bool presented) { onboardingProgress_->setPresented(presented); }
bool AppState::onboardingPermissionRestartPending() const { return onboardingProgress_->permissionRestartPending(); }
void AppState::setOnboardingPermissionRestartPending(bool pending)
{
    onboardingProgress_->setPermissionRestartPending(pending);
}

void AppState::setUpOnboardingProgress()
{
    onboardingProgress_ = std::make_unique<OnboardingProgress>(*settings_);
    OnboardingProgress* progress = onboardingProgress_.get();
    connect(progress, &OnboardingProgress::stepChanged, this, &AppState::onboardingStepChanged);
    connect(progress, &OnboardingProgress::presentedChanged, this, &AppState::isOnboardingPresentedChanged);
    connect(progress, &OnboardingProgress::permissionRestartPendingChanged, this,
            &AppState::onboardingPermissionRestartPendingChanged);
}

void AppState::markOnboardingPermissionRestartPending()
{
    if (!isOnboardingPresented()) {
        return;
    }
    setOnboardingStep(OnboardingStep::permissions);
    setOnboardingPermissionRestartPending(true);
}

void AppState::openOnboardingPermissionGuidance()
{
    markOnboardingPermissionRestartPending();
    setLastStatus(strings_.text(AppStringKey::onboardingPermissionRestartHint));
    permissionStatusController_->openPermissionFlowGuidance(false);
    log(DebugLogLevel::info, QStringLiteral("Onboarding PermissionFlow guidance opened"),
        {{QStringLiteral("screenCapture"), flag(permissionSnapshot().screenCaptureGranted)}});
}

QCoro::Task<void> AppState::checkOnboardingPermission(bool force)
{
    const bool verify = force || onboardingPermissionRestartPending() || permissionSnapshot().screenCaptureGranted;
    setPermissionSnapshot(services_.permissionService->snapshot(false));
    if (!verify) {
        updateOnboardingPermissionStep();
    }
    return verifyOnboardingPermissionTask(verify);
}

QCoro::Task<void> AppState::verifyOnboardingPermissionTask(bool verify)
{
    if (!verify) {
        co_return;
    }
    QPointer<AppState> self(this);
    PermissionService* permissions = services_.permissionService.get();
    bool verified = false;
    try {
        QCoro::Task<bool> verification = permissions->verifyCaptureAccess();
        verified = co_await verification;
    } catch (...) {
        verified = false;  // counts as a failed verification; the preflight still decides
    }
    if (!self || !isOnboardingPresented()) {
        co_return;
    }
    const PermissionSnapshot snapshot = permissions->snapshot(verified);
    setPermissionSnapshot(snapshot);
    if (!snapshot.screenCaptureGranted) {
        setOnboardingStep(OnboardingStep::permissions);
    }
    log(DebugLogLevel::info, QStringLiteral("ScreenCaptureKit onboarding permission verification"),
        snapshot.logMetadata());
    updateOnboardingPermissionStep();
}

void AppState::updateOnboardingPermissionStep()
{
    if (!isOnboardingPresented() || onboardingStep() != OnboardingStep::permissions) {
        return;
    }
    setOnboardingStep(OnboardingStep::permissions);
    if (permissionSnapshot().screenCaptureGranted) {
        setOnboardingPermissionRestartPending(false);
        setOnboardingStep(OnboardingStep::shortcuts);
        setLastStatus(strings_.text(AppStringKey::onboardingPermissionReady));
        log(DebugLogLevel::info, QStringLiteral("Onboarding resumed after permission relaunch"),
            {{QStringLiteral("screenCapture"), QStringLiteral("granted")}});
    } else {
        setLastStatus(strings_.text(AppStringKey::onboardingPermissionRestartHint));
        log(DebugLogLevel::warning, QStringLiteral("Onboarding waiting for permission relaunch"),
            {{QStringLiteral("screenCapture"), QStringLiteral("notGranted")}});
    }
}

void AppState::advanceOnboarding()
{
    if (isOnboardingStepRequirementMet()) {
        if (const std::optional<OnboardingStep> following = next(onboardingStep())) {
            setOnboardingStep(*following);
        } else {
            completeOnboarding();
        }
        return;
    }
    if (onboardingStep() == OnboardingStep::saveLocation) {
        setLastStatus(strings_.saveFolderRequiredMessage());
    } else if (onboardingStep() == OnboardingStep::permissions) {
        setOnboardingStep(OnboardingStep::permissions);
        setLastStatus(strings_.text(AppStringKey::onboardingPermissionRequired));
    }
}

void AppState::completeOnboarding()
{
    settings_->setOnboardingCompleted(true);
    setOnboardingPermissionRestartPending(false);
    settings_->setSelectedNavigationSection(QStringLiteral("dashboard"));
    emit navigationSectionRequested(QStringLiteral("dashboard"));
    setIsOnboardingPresented(false);
    setLastStatus(strings_.text(AppStringKey::ready));
    log(DebugLogLevel::info, QStringLiteral("Onboarding completed"),
        {{QStringLiteral("screenCapture"), flag(permissionSnapshot().screenCaptureGranted)},
         {QStringLiteral("saveDirectory"), saveDirectory_},
         {QStringLiteral("launchAtLogin"), flag(launchAtLogin())}});
}

void AppState::restartOnboarding()
{
    // Setup starts at the first step the user must see: where the session already gives
    // access to the screen, the screen-capture step passes by itself. The verification below
    // brings it back should the access not hold.
    setPermissionSnapshot(services_.permissionService->snapshot(false));
    setOnboardingStep(permissionSnapshot().screenCaptureGranted ? OnboardingStep::shortcuts
                                                                  : OnboardingStep::permissions);
    setOnboardingPermissionRestartPending(false);
    settings_->setOnboardingCompleted(false);
    settings_->setOnboardingStep(onboardingStep());
    setIsOnboardingPresented(true);
    setLastStatus(LocalizedText{"Setup flow restarted", "设置流程已重新开始", "セットアップを最初から開始しました",
                                "El asistente de configuración se ha reiniciado", "설정 흐름을 다시 시작했습니다"}
                      .in(strings_.language));
    log(DebugLogLevel::info, QStringLiteral("Onboarding restarted from General settings"));
    checkOnboardingPermission(true);
}

} // namespace tavrinox
