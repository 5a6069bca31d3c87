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
    // Whether setup would ask about screen capture: a session that already allows it skips the step.
    std::function<bool()> setupAsksForScreenCapture;
    ChangeNotice screenCaptureChanged;
};

class DesignedGeneralPage : public ObservingPage {
public:
    // `launchAtLogin` must outlive the page; the page follows its changes made elsewhere.
    DesignedGeneralPage(AppSettings& settings, LaunchAtLoginModel& launchAtLogin, GeneralPageLinks links,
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
    GeneralPageLinks links_;
};

} // namespace tavrinox
