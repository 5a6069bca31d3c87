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
    // Whether setup would ask about screen capture: a session that already allows it skips the step.
    std::function<bool()> setupAsksForScreenCapture;
    // The login item or its quiet start changed.
    ChangeNotice loginItemChanged;
    ChangeNotice screenCaptureChanged;
};

class DesignedGeneralPage : public ObservingPage {
public:
    DesignedGeneralPage(AppSettings& settings, GeneralPageLinks links, QWidget* parent = nullptr);

protected:
    QWidget* build() override;

private:
    QWidget* buildLanguageCard();
    QWidget* buildTextRecognitionCard();
    QWidget* buildAppearanceCard();
    QWidget* buildSystemCard();
    QWidget* buildRestartSetupRow();

    GeneralPageLinks links_;
};

} // namespace tavrinox
