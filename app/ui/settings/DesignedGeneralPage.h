#pragma once

// The General page: interface language, text-recognition engine, window appearance, and the
// system behaviours (open at login, silent launch, taskbar entry, completion sound), the restart
// of the setup flow and two information rows. Language, appearance, engine, taskbar entry and
// completion sound are settings; the login item and the setup restart are actions of the program.

#include <functional>

#include "app/foundation/ChangeNotice.h"
#include "app/ui/components/ObservingPage.h"

namespace tavrinox {

class LaunchAtLoginModel;

// What the General page reads of the program and the actions it starts there. The page is drawn
// again after each of its own actions.
struct GeneralPageLinks {
    // Switches the taskbar entry at once and stores the choice.
    std::function<void(bool)> setShowsDockIcon;
    std::function<void()> restartOnboarding;
};

class PermissionStatusController;

class DesignedGeneralPage : public ObservingPage {
public:
    // `launchAtLogin` and `permissions` must outlive the page: it follows the login item's changes made
    // elsewhere; setup skips the screen-capture step where the session already allows it, and the
    // restart row promises only the steps setup will show.
    DesignedGeneralPage(AppSettings& settings, LaunchAtLoginModel& launchAtLogin,
                        const PermissionStatusController& permissions, GeneralPageLinks links,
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
    GeneralPageLinks links_;
};

} // namespace tavrinox
