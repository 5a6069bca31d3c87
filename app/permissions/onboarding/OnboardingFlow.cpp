/*
 * Runs the setup window's actions and keeps its transient state, while OnboardingService decides
 * how steps advance. The permission and folder steps run as coroutines between beginAction and
 * endAction, which disable the button, arm a watchdog and number each run. The number lets a run
 * that finishes late be recognised and ignored when it tries to end the action. After each wait
 * the coroutines check that the flow still exists before touching it. Views follow the changed
 * signal and read the state back through the getters.
 */
#include "app/permissions/onboarding/OnboardingFlow.h"

#include <QPointer>

#include "app/foundation/models/CaptureFolders.h"
#include "app/foundation/models/CaptureStatusModel.h"
#include "app/foundation/models/LaunchAtLoginModel.h"
#include "app/foundation/notifications/NotificationDeliveryController.h"
#include "app/permissions/PermissionStatusController.h"
#include "app/settings/AppSettings.h"
#include "platform/UserDefaults.h"

namespace tavrinox {

OnboardingFlow::OnboardingFlow(AppSettings& settings, PermissionStatusController& permissions,
                               NotificationDeliveryController& notifications, OnboardingSources sources,
                               QObject* parent)
    : QObject(parent), settings_(settings), permissions_(permissions), notifications_(notifications),
      sources_(sources)
{
    watchdog_.setSingleShot(true);
    // Passing the current number makes endAction accept it, so a hung action frees the button.
    connect(&watchdog_, &QTimer::timeout, this, [this] { endAction(currentAction_); });
    connect(&settings_, &AppSettings::defaultCaptureMethodChanged, this,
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
    switch (progress().step()) {
    case OnboardingStep::permissions: {
        // The action must begin first, because a QCoro task starts running as soon as it is
        // called. Dropping the returned task does not cancel it.
        const quint64 action = beginAction(permissionLimit_);
        runPermissionAction(action);
        return;
    }
    case OnboardingStep::shortcuts:
        sources_.onboarding.advance();
        return;
    case OnboardingStep::saveLocation: {
        const quint64 action = beginAction(folderLimit_);
        runSaveLocationAction(action);
        return;
    }
    case OnboardingStep::launchAtLogin:
        sources_.launchAtLogin.setLaunchAtLogin(true);
        // Reads the setting back instead of assuming the request worked. If it is still off, the
        // step stays and the last status is shown as the reason.
        if (sources_.launchAtLogin.launchAtLogin()) {
            showCompletion();
        } else {
            setActionMessage(sources_.status.lastStatus());
        }
        return;
    }
}

QCoro::Task<void> OnboardingFlow::runPermissionAction(quint64 action)
{
    // The flow can be deleted while the coroutine is suspended, so members may be used after a
    // wait only once this pointer has been checked.
    QPointer<OnboardingFlow> self(this);
    {
        QCoro::Task<void> check = sources_.onboarding.checkPermission(true);
        co_await check;
    }
    if (!self) {
        co_return;
    }
    // The check itself may have moved the setup on to the shortcut step when access is granted.
    // Then there is nothing left to ask for, and neither the notification request nor the guidance
    // should appear.
    if (!progress().isPresented() || progress().step() != OnboardingStep::permissions) {
        endAction(action);
        co_return;
    }
    UserNotificationService& notifications = notifications_.notificationService();
    NotificationAuthorizationStatus status = NotificationAuthorizationStatus::notDetermined;
    {
        QCoro::Task<NotificationAuthorizationStatus> read = notifications_.authorizationStatus();
        status = co_await read;
    }
    if (!self) {
        co_return;
    }
    // Asks only while the user has not decided; an earlier grant or refusal goes straight to the
    // refresh.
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
    permissions_.refreshNotificationAuthorizationStatus();
    // Checked again because the step can change or the setup can close during the two waits above.
    if (progress().isPresented() && progress().step() == OnboardingStep::permissions) {
        sources_.onboarding.openPermissionGuidance();
    }
    endAction(action);
}

QCoro::Task<void> OnboardingFlow::runSaveLocationAction(quint64 action)
{
    QPointer<OnboardingFlow> self(this);
    // Kept to tell a new status, such as a failure, from one that was there already. If the panel
    // closes without a choice and the status is unchanged, no message appears.
    const QString before = sources_.status.lastStatus();
    bool chosen = false;
    {
        QCoro::Task<bool> choose = sources_.folders.chooseSaveDirectory(true);
        chosen = co_await choose;
    }
    if (!self) {
        co_return;
    }
    // After a timeout or reset() the number no longer matches, so a late answer neither moves the
    // step nor shows a message.
    if (action == currentAction_) {
        if (chosen) {
            sources_.onboarding.advance();
        } else if (sources_.status.lastStatus() != before) {
            setActionMessage(sources_.status.lastStatus());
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
    // Example: run 1 times out and the counter goes to 2. The next press starts run 3, and when
    // run 1 finally calls endAction(1), it returns here and leaves run 3's watchdog and button
    // alone.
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
    progress().setStep(step);
}

QList<OnboardingStep> OnboardingFlow::steps() const
{
    return onboardingSteps(permissions_.permissionSnapshot().screenCaptureGranted, progress().step());
}

void OnboardingFlow::goBack()
{
    const OnboardingStep current = progress().step();
    const QList<OnboardingStep> visible = steps();
    const qsizetype index = visible.indexOf(current);
    // On the first visible step, or if the current one is not in the list, this goes to the
    // current step again, which still clears the message.
    goToStep(index > 0 ? visible.at(index - 1) : current);
}

bool OnboardingFlow::isStepLocked(OnboardingStep step) const
{
    // Positions count from 1, so the step with value 0 is never locked and the one with value 1 is
    // the first that can be.
    const int position = static_cast<int>(step) + 1;
    return position >= 2 && !permissions_.permissionSnapshot().screenCaptureGranted;
}

void OnboardingFlow::finishWithoutLaunchAtLogin() { showCompletion(); }

void OnboardingFlow::finishOnboarding() { sources_.onboarding.complete(); }

void OnboardingFlow::reset()
{
    // Ending the action also retires its number, so a coroutine still waiting cannot clear the
    // busy state of a later action.
    if (isPerformingAction_) {
        endAction(currentAction_);
    }
    showsCompletion_ = false;
    // Cleared directly instead of through setActionMessage, so that one changed signal covers both
    // fields.
    actionMessage_.reset();
    emit changed();
}

void OnboardingFlow::useCurrentSaveLocation() { sources_.onboarding.advance(); }

QString OnboardingFlow::defaultCaptureMethod() const
{
    return settings_.defaultCaptureMethod();
}

void OnboardingFlow::selectDefaultCapture(CaptureAction action)
{
    settings_.setDefaultCaptureMethod(rawValue(action));
}

void OnboardingFlow::recordDefaultShortcut(const Shortcut& shortcut)
{
    sources_.shortcuts.update(rawValue(CaptureAction::region), shortcut);
    emit shortcutRecorded();
}

void OnboardingFlow::checkPermissionQuietly() { sources_.onboarding.checkPermission(false); }

void OnboardingFlow::setPerformingAction(bool performing)
{
    if (isPerformingAction_ != performing) {
        isPerformingAction_ = performing;
        emit changed();
    }
}

void OnboardingFlow::setActionMessage(std::optional<QString> message)
{
    // Views are notified only on a real difference, so clearing a message that is already absent
    // causes no redraw.
    if (actionMessage_ != message) {
        actionMessage_ = std::move(message);
        emit changed();
    }
}

void OnboardingFlow::showCompletion()
{
    // Set before the signal, so a view that reacts to changed() already reads this burst's start
    // time.
    celebrationStarted_ = QDateTime::currentDateTime();
    showsCompletion_ = true;
    emit changed();
}

} // namespace tavrinox
