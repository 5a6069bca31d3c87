#pragma once

// The General page: interface language, text-recognition engine, window appearance, and the
// system behaviours (open at login, silent launch, taskbar entry, completion sound), the restart
// of the setup flow and two information rows. Language and the three system switches go through
// AppState; appearance, engine and completion sound are settings the page writes itself.

#include "app/ui/components/ObservingPage.h"

namespace tavrinox {

class AppState;

class DesignedGeneralPage : public ObservingPage {
public:
    explicit DesignedGeneralPage(AppState& state, QWidget* parent = nullptr);

protected:
    QWidget* build() override;

private:
    QWidget* buildLanguageCard();
    QWidget* buildTextRecognitionCard();
    QWidget* buildAppearanceCard();
    QWidget* buildSystemCard();
    QWidget* buildRestartSetupRow();

    AppState& state_;
};

} // namespace tavrinox
