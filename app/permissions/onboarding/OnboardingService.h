#pragma once

// What the first-run setup changes in the program: moving between steps and their requirements,
// the screen-capture check and its guidance with the restart it may need, completing and
// restarting the setup. Owns the published progress; tells what happened on the status line and
// in the debug log. GUI thread.

#include <QObject>

#include <QCoro/QCoroTask>

#include <memory>

#include "app/permissions/onboarding/OnboardingProgress.h"

namespace tavrinox {

class AppSettings;
class CaptureFolders;
class CaptureStatusModel;
class DebugLogStore;
class InterfaceTexts;
class LaunchAtLoginModel;
class NavigationRequests;
class PermissionService;
class PermissionStatusController;

class OnboardingService : public QObject {
    Q_OBJECT
public:
    // What the service reads and writes; everything must outlive it.
    struct Sources {
        AppSettings& settings;
        InterfaceTexts& texts;
        PermissionService& permissionService;
        PermissionStatusController& permissions;
        CaptureStatusModel& status;
        CaptureFolders& folders;
        LaunchAtLoginModel& launchAtLogin;
        NavigationRequests& navigation;
        DebugLogStore& log;
    };

    // Reads the stored progress.
    explicit OnboardingService(Sources sources, QObject* parent = nullptr);
    ~OnboardingService() override;

    OnboardingProgress& progress() const { return *progress_; }
    // Whether the current step may be left: screen capture granted, a save folder bookmarked.
    bool isStepRequirementMet() const;

    // Reads screen-capture access again and returns the task of its verification, which callers
    // may await. `force`: verified with a capture even when nothing says access arrived.
    QCoro::Task<void> checkPermission(bool force);

public slots:
    // Only while the setup shows: back to the screen-capture step, waiting for a restart.
    void markPermissionRestartPending();
    // The setup's screen-capture button while access is missing.
    void openPermissionGuidance();
    // On the screen-capture step: moves on once access is granted, else says a restart is awaited.
    void updatePermissionStep();
    // The next step when the current one's requirement is met (past the last: completes).
    void advance();
    void complete();
    // Shows the setup again from its first step the user must see (the General page).
    void restart();

private:
    QCoro::Task<void> verifyPermission(bool verify);
    void setStatus(const QString& status);

    Sources s_;
    std::unique_ptr<OnboardingProgress> progress_;
};

} // namespace tavrinox
