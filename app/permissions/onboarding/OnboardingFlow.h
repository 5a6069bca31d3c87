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
#include <functional>
#include <optional>

#include "app/foundation/ChangeNotice.h"
#include "app/foundation/InterfaceTexts.h"
#include "app/foundation/shortcuts/ShortcutBindings.h"
#include "app/output/CaptureAction.h"
#include "app/permissions/onboarding/OnboardingProgress.h"
#include "app/settings/OnboardingStep.h"
#include "core/shortcuts/Shortcut.h"
#include "platform/UserDefaults.h"

namespace tavrinox {

class AppSettings;
class NotificationDeliveryController;
class PermissionStatusController;

// What the setup reads of the program's onboarding state and the actions it starts there.
struct OnboardingLinks {
    InterfaceTexts texts;
    ShortcutBindings& shortcuts;
    OnboardingProgress& progress;
    std::function<void()> advance;
    std::function<void()> complete;
    std::function<bool()> launchAtLogin;
    std::function<void(bool)> setLaunchAtLogin;
    std::function<QString()> lastStatus;
    // Reads screen-capture access again; `force`: verified with a capture even when nothing says
    // it arrived.
    std::function<QCoro::Task<void>(bool force)> checkPermission;
    std::function<void()> openPermissionGuidance;
    // Asks the user for a folder; true when one was chosen and stored.
    std::function<QCoro::Task<bool>(bool createsAppSubfolder)> chooseSaveDirectory;
    std::function<bool()> hasSaveDirectoryBookmark;
    // The save folder with the home folder written "~".
    std::function<QString()> saveDirectoryDisplayPath;
    ChangeNotice saveDirectoryChanged;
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
                   NotificationDeliveryController& notifications, OnboardingLinks links, QObject* parent = nullptr);
    ~OnboardingFlow() override;

    const OnboardingLinks& links() const { return links_; }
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
    OnboardingLinks links_;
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
