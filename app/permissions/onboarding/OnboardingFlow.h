#pragma once

// The behaviour of the first-run setup, apart from its drawing: the primary action of each step,
// moves between steps, the completion screen, the default capture method and shortcut of the
// shortcut step. Everything persisted lives in the program and its settings; this object holds
// only what the setup window shows while it is open. GUI thread.

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <chrono>
#include <optional>

#include "app/foundation/shortcuts/ShortcutBindings.h"
#include "app/output/CaptureAction.h"
#include "app/permissions/onboarding/OnboardingProgress.h"
#include "app/permissions/onboarding/OnboardingService.h"
#include "app/settings/OnboardingStep.h"
#include "core/shortcuts/Shortcut.h"
#include "platform/UserDefaults.h"

namespace tavrinox {

class AppSettings;
class CaptureFolders;
class CaptureStatusModel;
class InterfaceTexts;
class LaunchAtLoginModel;
class NotificationDeliveryController;
class PermissionStatusController;

// What the setup reads and drives of the program; everything must outlive the flow.
struct OnboardingSources {
    OnboardingService& onboarding;
    InterfaceTexts& texts;
    ShortcutBindings& shortcuts;
    LaunchAtLoginModel& launchAtLogin;
    CaptureFolders& folders;
    CaptureStatusModel& status;
};

class OnboardingFlow : public QObject {
    Q_OBJECT
public:
    // How long a primary action may keep its button disabled; the checks it waits on answer far
    // sooner, so reaching this means something hung and the user must be able to press again.
    static constexpr std::chrono::milliseconds kPermissionActionLimit{20'000};
    // The folder panel waits on the user, so its limit is generous.
    static constexpr std::chrono::milliseconds kFolderActionLimit{600'000};

    // `settings`, `permissions` and `notifications` must outlive the flow.
    OnboardingFlow(AppSettings& settings, PermissionStatusController& permissions,
                   NotificationDeliveryController& notifications, OnboardingSources sources,
                   QObject* parent = nullptr);
    ~OnboardingFlow() override;

    const OnboardingSources& sources() const { return sources_; }
    OnboardingProgress& progress() const { return sources_.onboarding.progress(); }
    PermissionStatusController& permissions() const { return permissions_; }
    bool isPerformingAction() const { return isPerformingAction_; }
    bool showsCompletion() const { return showsCompletion_; }
    const std::optional<QString>& actionMessage() const { return actionMessage_; }
    const QDateTime& celebrationStarted() const { return celebrationStarted_; }

    // The button under the step card.
    void performPrimaryAction();
    // Back and the step dots; clears the message.
    void goToStep(OnboardingStep step);
    // The step before the current one among the steps the user goes through; none on the first.
    void goBack();
    // The steps the user goes through now (onboardingSteps of the current access and step).
    QList<OnboardingStep> steps() const;
    // A dot after the first is locked while screen capture is not granted.
    bool isStepLocked(OnboardingStep step) const;
    // "Not now" on the last step: the completion screen, launch at login untouched.
    void finishWithoutLaunchAtLogin();
    // The completion screen's button.
    void finishOnboarding();
    // Back to the steps, as a newly opened setup starts (after a restart of onboarding).
    void reset();
    // "Use current location": keeps the save folder and moves on.
    void useCurrentSaveLocation();

    // "region" when nothing is stored; any stored text as it is.
    QString defaultCaptureMethod() const;
    void selectDefaultCapture(CaptureAction action);
    // Stores the shortcut of the region action (checked by the program) and pulses the description.
    void recordDefaultShortcut(const Shortcut& shortcut);

    // The setup window came on screen, or the application became active again.
    void checkPermissionQuietly();

    // The limits, shortened by tests.
    void setActionLimits(std::chrono::milliseconds permission, std::chrono::milliseconds folder);

signals:
    // Any of the fields above changed.
    void changed();
    void defaultCaptureMethodChanged();
    void shortcutRecorded();

private:
    void setPerformingAction(bool performing);
    void setActionMessage(std::optional<QString> message);
    void showCompletion();
    // Begins a guarded action; its number tells a late end from the current one.
    quint64 beginAction(std::chrono::milliseconds limit);
    void endAction(quint64 action);
    QCoro::Task<void> runPermissionAction(quint64 action);
    QCoro::Task<void> runSaveLocationAction(quint64 action);

    AppSettings& settings_;
    PermissionStatusController& permissions_;
    NotificationDeliveryController& notifications_;
    OnboardingSources sources_;
    bool isPerformingAction_ = false;
    bool showsCompletion_ = false;
    std::optional<QString> actionMessage_;
    QDateTime celebrationStarted_;
    quint64 currentAction_ = 0;
    QTimer watchdog_;
    std::chrono::milliseconds permissionLimit_ = kPermissionActionLimit;
    std::chrono::milliseconds folderLimit_ = kFolderActionLimit;
};

} // namespace tavrinox
