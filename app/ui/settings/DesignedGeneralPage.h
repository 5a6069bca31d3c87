#pragma once

// The General page: interface language, text-recognition engine, window appearance, and the
// system behaviours (open at login, silent launch, taskbar entry, completion sound), the restart
// of the setup flow and two information rows. Language, appearance, engine, taskbar entry and
// completion sound are settings; the login item and the setup restart are actions of the program.

#include <functional>

#include "app/foundation/ChangeNotice.h"
#include "app/ui/components/ObservingPage.h"

namespace tavrinox {

// What the General page reads of the program and the actions it starts there. The page is drawn
// again after each of its own actions, and when the login item changes elsewhere.
struct GeneralPageLinks {
    std::function<bool()> launchAtLogin;
    std::function<void(bool)> setLaunchAtLogin;
    std::function<bool()> launchAtLoginSilently;
    std::function<void(bool)> setLaunchAtLoginSilently;
    // Switches the taskbar entry at once and stores the choice.
    std::function<void(bool)> setShowsDockIcon;
    std::function<void()> restartOnboarding;
    // The login item or its quiet start changed.
    ChangeNotice loginItemChanged;
};

class PermissionStatusController;

class DesignedGeneralPage : public ObservingPage {
public:
    // `permissions` must outlive the page: setup skips the screen-capture step where the session
    // already allows it, and the restart row promises only the steps setup will show.
    DesignedGeneralPage(AppSettings& settings, const PermissionStatusController& permissions, GeneralPageLinks links,
                        QWidget* parent = nullptr);

protected:
    QWidget* build() override;

private:
    QWidget* buildLanguageCard();
    QWidget* buildTextRecognitionCard();
    QWidget* buildAppearanceCard();
    QWidget* buildSystemCard();
    QWidget* buildRestartSetupRow();

    const PermissionStatusController& permissions_;
    GeneralPageLinks links_;
};

} // namespace tavrinox
