#pragma once

// Where the first-run setup stands, as a published model: the step shown, whether the setup is
// presented, and whether granted access waits for a restart. The step and the pending restart
// are kept in the settings; whether the setup is presented follows from its stored completion.
// GUI thread.

#include <QObject>

#include "app/settings/OnboardingStep.h"

namespace tavrinox {

class AppSettings;

class OnboardingProgress : public QObject {
    Q_OBJECT
    Q_PROPERTY(tavrinox::OnboardingStep step READ step WRITE setStep NOTIFY stepChanged)
    Q_PROPERTY(bool presented READ isPresented NOTIFY presentedChanged)
    Q_PROPERTY(bool permissionRestartPending READ permissionRestartPending NOTIFY permissionRestartPendingChanged)
public:
    // Reads the stored progress: a pending restart resumes on the screen-capture step, and a
    // completed setup is neither presented nor pending. `settings` must outlive the model.
    explicit OnboardingProgress(AppSettings& settings, QObject* parent = nullptr);

    OnboardingStep step() const { return step_; }
    bool isPresented() const { return presented_; }
    bool permissionRestartPending() const { return permissionRestartPending_; }

public slots:
    // Shows and stores the step.
    void setStep(tavrinox::OnboardingStep step);
    void setPresented(bool presented);
    // Shows and stores it.
    void setPermissionRestartPending(bool pending);

signals:
    void stepChanged();
    void presentedChanged();
    void permissionRestartPendingChanged();

private:
    AppSettings& settings_;
    OnboardingStep step_ = OnboardingStep::permissions;
    bool presented_ = true;
    bool permissionRestartPending_ = false;
};

} // namespace tavrinox
