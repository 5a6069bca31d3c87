#include "app/permissions/onboarding/OnboardingFlow.h"

#include <QPointer>

#include "app/foundation/notifications/NotificationDeliveryController.h"
#include "app/foundation/state/AppState.h"
#include "app/settings/AppSettings.h"
#include "platform/UserDefaults.h"

namespace tavrinox {

OnboardingFlow::OnboardingFlow(AppState& state, QObject* parent) : QObject(parent), state_(state)
{
    watchdog_.setSingleShot(true);
    connect(&watchdog_, &QTimer::timeout, this, [this] { endAction(currentAction_); });
    connect(&state_.settings(), &AppSettings::defaultCaptureMethodChanged, this,
            &OnboardingFlow::defaultCaptureMethodChanged);
}

OnboardingFlow::~OnboardingFlow() = default;

void OnboardingFlow::setActionLimits(std::chrono::milliseconds permission, std::chrono::milliseconds folder)
{
    permissionLimit_ = permission;
    folderLimit_ = folder;
}

void OnboardingFlow::performPrimaryAction()
{
    if (isPerformingAction_) {
        return;
    }
    setActionMessage(std::nullopt);
    switch (state_.onboardingStep()) {
    case OnboardingStep::permissions: {
        const quint64 action = beginAction(permissionLimit_);
        runPermissionAction(action);
        return;
    }
    case OnboardingStep::shortcuts:
        state_.advanceOnboarding();
        return;
    case OnboardingStep::saveLocation: {
        const quint64 action = beginAction(folderLimit_);
        runSaveLocationAction(action);
        return;
    }
    case OnboardingStep::launchAtLogin:
        state_.setLaunchAtLogin(true);
        if (state_.launchAtLogin()) {
            showCompletion();
        } else {
            setActionMessage(state_.lastStatus());
        }
        return;
    }
}

QCoro::Task<void> OnboardingFlow::runPermissionAction(quint64 action)
{
    QPointer<OnboardingFlow> self(this);
    AppState* state = &state_;
    {
        QCoro::Task<void> check = state->checkOnboardingPermission(true);
        co_await check;
    }
    if (!self) {
        co_return;
    }
    if (!state->isOnboardingPresented() || state->onboardingStep() != OnboardingStep::permissions) {
        endAction(action);
        co_return;
    }
    UserNotificationService& notifications = state->notificationDeliveryController().notificationService();
    NotificationAuthorizationStatus status = NotificationAuthorizationStatus::notDetermined;
    {
        QCoro::Task<NotificationAuthorizationStatus> read = state->notificationDeliveryController().authorizationStatus();
        status = co_await read;
    }
    if (!self) {
        co_return;
    }
    if (status == NotificationAuthorizationStatus::notDetermined) {
        try {
            QCoro::Task<bool> request = notifications.center().requestAuthorization();
            co_await request;
        } catch (...) {
            // Declining or a failing request never blocks the setup.
        }
        if (!self) {
            co_return;
        }
    }
    // Publishes the status as the desktop reports it now.
    state->refreshNotificationAuthorizationStatus();
    if (state->isOnboardingPresented() && state->onboardingStep() == OnboardingStep::permissions) {
        state->openOnboardingPermissionGuidance();
    }
    endAction(action);
}

QCoro::Task<void> OnboardingFlow::runSaveLocationAction(quint64 action)
{
    QPointer<OnboardingFlow> self(this);
    AppState* state = &state_;
    const QString before = state->lastStatus();
    bool chosen = false;
    {
        QCoro::Task<bool> choose = state->chooseSaveDirectory(true);
        chosen = co_await choose;
    }
    if (!self) {
        co_return;
    }
    if (action == currentAction_) {
        if (chosen) {
            state->advanceOnboarding();
        } else if (state->lastStatus() != before) {
            setActionMessage(state->lastStatus());
        }
    }
    endAction(action);
}

quint64 OnboardingFlow::beginAction(std::chrono::milliseconds limit)
{
    ++currentAction_;
    setPerformingAction(true);
    watchdog_.start(limit);
    return currentAction_;
}

void OnboardingFlow::endAction(quint64 action)
{
    if (action != currentAction_) {
        return;  // a newer action owns the button now
    }
    watchdog_.stop();
    ++currentAction_;  // whatever still runs of it ends quietly
    setPerformingAction(false);
}

void OnboardingFlow::goToStep(OnboardingStep step)
{
    setActionMessage(std::nullopt);
    state_.setOnboardingStep(step);
}

QList<OnboardingStep> OnboardingFlow::steps() const
{
    return onboardingSteps(state_.permissionSnapshot().screenCaptureGranted, state_.onboardingStep());
}

void OnboardingFlow::goBack()
{
    const OnboardingStep current = state_.onboardingStep();
    const QList<OnboardingStep> visible = steps();
    const qsizetype index = visible.indexOf(current);
    goToStep(index > 0 ? visible.at(index - 1) : current);
}

bool OnboardingFlow::isStepLocked(OnboardingStep step) const
{
    const int position = static_cast<int>(step) + 1;
    return position >= 2 && !state_.permissionSnapshot().screenCaptureGranted;
}

void OnboardingFlow::finishWithoutLaunchAtLogin() { showCompletion(); }

void OnboardingFlow::finishOnboarding() { state_.completeOnboarding(); }

void OnboardingFlow::reset()
{
    if (isPerformingAction_) {
        endAction(currentAction_);
    }
    showsCompletion_ = false;
    actionMessage_.reset();
    emit changed();
}

void OnboardingFlow::useCurrentSaveLocation() { state_.advanceOnboarding(); }

QString OnboardingFlow::defaultCaptureMethod() const
{
    return state_.settings().defaultCaptureMethod();
}

void OnboardingFlow::selectDefaultCapture(CaptureAction action)
{
    state_.settings().setDefaultCaptureMethod(rawValue(action));
}

void OnboardingFlow::recordDefaultShortcut(const Shortcut& shortcut)
{
    state_.updateShortcut(rawValue(CaptureAction::region), shortcut);
    emit shortcutRecorded();
}

void OnboardingFlow::checkPermissionQuietly() { state_.checkOnboardingPermission(false); }

void OnboardingFlow::setPerformingAction(bool performing)
{
    if (isPerformingAction_ != performing) {
        isPerformingAction_ = performing;
        emit changed();
    }
}

void OnboardingFlow::setActionMessage(std::optional<QString> message)
{
    if (actionMessage_ != message) {
        actionMessage_ = std::move(message);
        emit changed();
    }
}

void OnboardingFlow::showCompletion()
{
    celebrationStarted_ = QDateTime::currentDateTime();
    showsCompletion_ = true;
    emit changed();
}

} // namespace tavrinox
