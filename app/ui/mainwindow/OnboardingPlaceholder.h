#pragma once

// What the main window shows while onboarding is presented, until the guided setup is part of
// the program: a welcome that says plainly that the setup is not available yet, and a button
// that ends onboarding so the user reaches the main window.

#include <QWidget>

#include "app/foundation/localization/AppLanguage.h"

namespace tavrinox {

class TavrinoxButton;
class TokenLabel;

class OnboardingPlaceholder : public QWidget {
    Q_OBJECT
public:
    explicit OnboardingPlaceholder(AppLanguage language, QWidget* parent = nullptr);

    void setLanguage(AppLanguage language);
    TavrinoxButton* continueButton() const { return continue_; }

signals:
    void continueRequested();

private:
    TokenLabel* title_;
    TokenLabel* message_;
    TavrinoxButton* continue_;
};

} // namespace tavrinox
