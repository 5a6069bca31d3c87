/*
 * Moves the setup through its steps, checks screen-capture access and records completion. A check
 * first takes a quick snapshot, then either updates the step at once or waits for a real capture
 * verification and updates it afterwards. Both ways end in updatePermissionStep, which acts only
 * while the presented setup is on the permission step. Step and pending-restart changes go through
 * OnboardingProgress, which also stores them, and the outcome is reported through the status text
 * and the log.
 */
#include "app/permissions/onboarding/OnboardingService.h"

#include <QPointer>

#include "app/foundation/DebugLogStore.h"
#include "app/foundation/models/CaptureFolders.h"
#include "app/foundation/models/CaptureStatusModel.h"
#include "app/foundation/models/LaunchAtLoginModel.h"
#include "app/foundation/models/NavigationRequests.h"
#include "app/permissions/PermissionService.h"
#include "app/permissions/PermissionStatusController.h"
#include "app/settings/AppSettings.h"
#include "app/settings/InterfaceTexts.h"

namespace tavrinox {

namespace {
QString flag(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
} // namespace

OnboardingService::OnboardingService(Sources sources, QObject* parent)
    : QObject(parent), s_(sources), progress_(std::make_unique<OnboardingProgress>(sources.settings))
{
}

OnboardingService::~OnboardingService() = default;

void OnboardingService::setStatus(const QString& status) { s_.status.setLastStatus(status); }

bool OnboardingService::isStepRequirementMet() const
{
    // Only two steps can hold the user back: screen capture must be granted, and a save folder
    // bookmark must exist.
    switch (progress_->step()) {
    case OnboardingStep::permissions: return s_.permissions.permissionSnapshot().screenCaptureGranted;
    case OnboardingStep::saveLocation: return s_.folders.hasSaveDirectoryBookmark();
    case OnboardingStep::shortcuts:
    case OnboardingStep::launchAtLogin: return true;
    }
    return true;
}

void OnboardingService::markPermissionRestartPending()
{
    // Outside a presented setup nothing is marked, though openPermissionGuidance still goes on to
    // show the guidance.
    if (!progress_->isPresented()) {
        return;
    }
    progress_->setStep(OnboardingStep::permissions);
    progress_->setPermissionRestartPending(true);
}

void OnboardingService::openPermissionGuidance()
{
    markPermissionRestartPending();
    setStatus(s_.texts.strings().text(AppStringKey::onboardingPermissionRestartHint));
    s_.permissions.openPermissionFlowGuidance(false);
    s_.log.log(DebugLogLevel::info, QStringLiteral("Onboarding PermissionFlow guidance opened"),
               {{QStringLiteral("screenCapture"), flag(s_.permissions.screenCaptureGranted())}});
}

QCoro::Task<void> OnboardingService::checkPermission(bool force)
{
    // Decided before the snapshot below is replaced, so it rests on what was known before this
    // check. Without force, a pending restart or access already reported as granted is enough to
    // require verification.
    const bool verify = force || progress_->permissionRestartPending() || s_.permissions.screenCaptureGranted();
    s_.permissions.setPermissionSnapshot(s_.permissionService.snapshot(false));
    // With verification due, the step must wait for its result; moving now could leave the
    // permission step on the strength of the quick snapshot alone.
    if (!verify) {
        updatePermissionStep();
    }
    // This function is not a coroutine itself, so the snapshot and any immediate step update are
    // done by the time the caller gets the task.
    return verifyPermission(verify);
}

QCoro::Task<void> OnboardingService::verifyPermission(bool verify)
{
    if (!verify) {
        co_return;
    }
    QPointer<OnboardingService> self(this);
    PermissionService* permissions = &s_.permissionService;
    bool verified = false;
    try {
        QCoro::Task<bool> verification = permissions->verifyCaptureAccess();
        verified = co_await verification;
    } catch (...) {
        verified = false;  // counts as a failed verification; the preflight still decides
    }
    // The service may be gone or the setup finished by the time verification answers. The pointer
    // is tested first, since progress_ belongs to the service.
    if (!self || !progress_->isPresented()) {
        co_return;
    }
    const PermissionSnapshot snapshot = permissions->snapshot(verified);
    s_.permissions.setPermissionSnapshot(snapshot);
    // Access that does not hold brings the user back from any later step, for example from the
    // save folder step.
    if (!snapshot.screenCaptureGranted) {
        progress_->setStep(OnboardingStep::permissions);
    }
    s_.log.log(DebugLogLevel::info, QStringLiteral("ScreenCaptureKit onboarding permission verification"),
               snapshot.logMetadata());
    // If access is granted and the user is already on a later step, this does nothing. After the
    // step back above, it shows the restart hint.
    updatePermissionStep();
}

void OnboardingService::updatePermissionStep()
{
    if (!progress_->isPresented() || progress_->step() != OnboardingStep::permissions) {
        return;
    }
    // Looks redundant after the test above, but setStep also writes the setting, and the stored
    // step can differ when a pending restart chose the one shown.
    progress_->setStep(OnboardingStep::permissions);
    if (s_.permissions.screenCaptureGranted()) {
        // The pending mark has to go as well as the step moving on: left in the settings, it would
        // send the next start back to the permission step.
        progress_->setPermissionRestartPending(false);
        progress_->setStep(OnboardingStep::shortcuts);
        setStatus(s_.texts.strings().text(AppStringKey::onboardingPermissionReady));
        s_.log.log(DebugLogLevel::info, QStringLiteral("Onboarding resumed after permission relaunch"),
                   {{QStringLiteral("screenCapture"), QStringLiteral("granted")}});
    } else {
        setStatus(s_.texts.strings().text(AppStringKey::onboardingPermissionRestartHint));
        s_.log.log(DebugLogLevel::warning, QStringLiteral("Onboarding waiting for permission relaunch"),
                   {{QStringLiteral("screenCapture"), QStringLiteral("notGranted")}});
    }
}

void OnboardingService::advance()
{
    const OnboardingStep step = progress_->step();
    if (isStepRequirementMet()) {
        // When no step follows, advancing from the last one completes the setup.
        if (const std::optional<OnboardingStep> following = next(step)) {
            progress_->setStep(*following);
        } else {
            complete();
        }
        return;
    }
    // A refused advance tells the user what is missing. The other two steps have no requirement
    // and cannot get here.
    if (step == OnboardingStep::saveLocation) {
        setStatus(s_.texts.strings().saveFolderRequiredMessage());
    } else if (step == OnboardingStep::permissions) {
        progress_->setStep(OnboardingStep::permissions);
        setStatus(s_.texts.strings().text(AppStringKey::onboardingPermissionRequired));
    }
}

void OnboardingService::complete()
{
    s_.settings.setOnboardingCompleted(true);
    // Clears the stored mark too, so it does not outlast the setup it belonged to.
    progress_->setPermissionRestartPending(false);
    const QString dashboard = QStringLiteral("dashboard");
    s_.settings.setSelectedNavigationSection(dashboard);
    s_.navigation.showSection(dashboard);
    // Done after the section is stored and shown, so whoever reacts to presentedChanged finds the
    // dashboard already selected.
    progress_->setPresented(false);
    setStatus(s_.texts.strings().text(AppStringKey::ready));
    s_.log.log(DebugLogLevel::info, QStringLiteral("Onboarding completed"),
               {{QStringLiteral("screenCapture"), flag(s_.permissions.screenCaptureGranted())},
                {QStringLiteral("saveDirectory"), s_.folders.saveDirectory()},
                {QStringLiteral("launchAtLogin"), flag(s_.launchAtLogin.launchAtLogin())}});
}

void OnboardingService::restart()
{
    // Setup starts at the first step the user must see: where the session already gives
    // access to the screen, the screen-capture step passes by itself. The verification below
    // brings it back should the access not hold.
    s_.permissions.setPermissionSnapshot(s_.permissionService.snapshot(false));
    // Uses the snapshot just taken, so the starting step reflects access now and not at the last
    // check.
    progress_->setStep(s_.permissions.screenCaptureGranted() ? OnboardingStep::shortcuts : OnboardingStep::permissions);
    progress_->setPermissionRestartPending(false);
    s_.settings.setOnboardingCompleted(false);
    s_.settings.setOnboardingStep(progress_->step());
    // Must come before the check below, because verifyPermission and updatePermissionStep both
    // give up while the setup is not presented.
    progress_->setPresented(true);
    setStatus(LocalizedText{"Setup flow restarted", "设置流程已重新开始", "セットアップを最初から開始しました",
                            "El asistente de configuración se ha reiniciado", "설정 흐름을 다시 시작했습니다"}
                  .in(s_.texts.language()));
    s_.log.log(DebugLogLevel::info, QStringLiteral("Onboarding restarted from General settings"));
    // The dropped task keeps running. Its result may replace the status just set, for example with
    // the restart hint when access is not granted.
    checkPermission(true);
}

} // namespace tavrinox
