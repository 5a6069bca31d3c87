#pragma once

// The General page: interface language, text-recognition engine, window appearance, and the
// system behaviours (open at login, silent launch, taskbar entry, completion sound), the restart
// of the setup flow and two information rows. Language, appearance, engine, taskbar entry and
// completion sound are settings; the login item and the setup restart are actions of the program.

#include "app/ui/components/ObservingPage.h"

namespace tavrinox {

class LaunchAtLoginModel;
class OnboardingService;
class PermissionStatusController;

class DesignedGeneralPage : public ObservingPage {
public:
    // `launchAtLogin`, `permissions` and `onboarding` must outlive the page: it follows the login
    // item's changes made elsewhere; setup skips the screen-capture step where the session already
    // allows it, and the restart row promises only the steps setup will show and restarts it.
    DesignedGeneralPage(AppSettings& settings, LaunchAtLoginModel& launchAtLogin,
                        const PermissionStatusController& permissions, OnboardingService& onboarding,
                        QWidget* parent = nullptr);

protected:
    QWidget* build() override;

private:
    QWidget* buildLanguageCard();
    QWidget* buildTextRecognitionCard();
    QWidget* buildAppearanceCard();
    QWidget* buildSystemCard();
    QWidget* buildRestartSetupRow();

    LaunchAtLoginModel& launchAtLogin_;
    const PermissionStatusController& permissions_;
    OnboardingService& onboarding_;
};

} // namespace tavrinox
