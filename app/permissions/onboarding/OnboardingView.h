#pragma once

// The first-run setup as the main window shows it while onboarding is presented: a fixed
// 620 × 780 surface with the product header and step counter, the card of the current step
// (picture, titles, the step's panel, an error line, the buttons), the rail of step dots and
// Back, and the completion screen with its confetti. Behaviour lives in OnboardingFlow; this
// view draws it and follows the program's onboarding state.

#include <QHash>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include "app/output/CaptureAction.h"
#include "app/permissions/onboarding/OnboardingFlow.h"
#include "app/settings/OnboardingStep.h"

class QStackedLayout;
class QVBoxLayout;

namespace tavrinox {

class KeyboardVisual;
class MotionValue;
class OnboardingConfetti;
class PlainTextButton;
class SelectionTile;
class ShortcutRecorderView;
class StepDot;
class SymbolView;
class TavrinoxButton;
class TokenLabel;

class OnboardingView : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kSize{620, 780};
    static constexpr int kContentMaxWidth = 540;
    static constexpr int kMainColumnMaxWidth = 440;

    // `settings`, `permissions` and `notifications` must outlive the view.
    OnboardingView(AppSettings& settings, PermissionStatusController& permissions,
                   NotificationDeliveryController& notifications, OnboardingSources sources,
                   QWidget* parent = nullptr);
    ~OnboardingView() override;

    OnboardingFlow& flow() const { return *flow_; }
    // The key-press pulse of the keyboard picture (0 at rest, 1 pressed).
    MotionValue& keyPress() const { return *keyPress_; }

    // Parts, for the window's tests.
    QWidget* card() const { return card_; }
    OnboardingStep cardStep() const { return cardStep_; }
    // A state change has queued a new card; the present one's buttons are about to go.
    bool isRebuildScheduled() const { return rebuildScheduled_; }
    TokenLabel* counterLabel() const { return counter_; }
    TokenLabel* titleLabel() const { return title_; }
    TokenLabel* subtitleLabel() const { return subtitle_; }
    TokenLabel* messageLabel() const { return message_; }
    TavrinoxButton* primaryButton() const { return primary_; }
    // None except on the last step.
    PlainTextButton* notNowButton() const { return notNow_; }
    PlainTextButton* backButton() const { return back_; }
    StepDot* stepDot(OnboardingStep step) const { return dots_.value(step); }
    SymbolView* permissionHero() const { return permissionHero_; }
    KeyboardVisual* keyboardVisual() const { return keyboardVisual_; }
    SelectionTile* defaultCaptureTile(CaptureAction action) const { return tiles_.value(action); }
    ShortcutRecorderView* shortcutRecorder() const { return recorder_; }
    TokenLabel* shortcutDescriptionLabel() const { return shortcutDescription_; }
    TokenLabel* shortcutStatusLabel() const { return shortcutStatus_; }
    TokenLabel* restartHintLabel() const { return restartHint_; }
    TavrinoxButton* useCurrentLocationButton() const { return useCurrentLocation_; }
    bool showsCompletion() const;
    TavrinoxButton* finishButton() const { return finish_; }
    OnboardingConfetti* confetti() const { return confetti_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildFrame();
    void scheduleRebuild();
    void rebuildCard(bool crossFade);
    QWidget* buildHero(OnboardingStep step);
    QWidget* buildBody(OnboardingStep step);
    QWidget* buildPermissionsBody();
    QWidget* buildShortcutsBody();
    QWidget* buildSaveLocationBody();
    QWidget* buildLaunchAtLoginBody();
    QWidget* buildRecorderRow();
    void refreshShortcutSection();
    void refreshPermissionHero();
    void refreshRecorderCaps();
    void refreshTiles();
    void refreshChrome();
    void refreshHeader();
    void showCompletionView();
    void showSteps();
    void startKeyPulse();
    const OnboardingSources& sources() const { return flow_->sources(); }
    OnboardingProgress& progress() const { return flow_->progress(); }
    const AppStrings& strings() const;
    AppLanguage interfaceLanguage() const { return strings().language; }

    OnboardingFlow* flow_;
    MotionValue* keyPress_;
    QStackedLayout* pages_ = nullptr;
    QWidget* column_ = nullptr;
    QWidget* completion_ = nullptr;
    QVBoxLayout* stageLayout_ = nullptr;
    TokenLabel* productName_ = nullptr;
    TokenLabel* counter_ = nullptr;
    PlainTextButton* back_ = nullptr;
    QHash<OnboardingStep, StepDot*> dots_;

    // The current card and its live parts (replaced with the card).
    QPointer<QWidget> card_;
    OnboardingStep cardStep_ = OnboardingStep::permissions;
    TokenLabel* title_ = nullptr;
    TokenLabel* subtitle_ = nullptr;
    TokenLabel* message_ = nullptr;
    TavrinoxButton* primary_ = nullptr;
    PlainTextButton* notNow_ = nullptr;
    SymbolView* permissionHero_ = nullptr;
    KeyboardVisual* keyboardVisual_ = nullptr;
    QHash<CaptureAction, SelectionTile*> tiles_;
    ShortcutRecorderView* recorder_ = nullptr;
    QWidget* recorderCaps_ = nullptr;
    TokenLabel* shortcutDescription_ = nullptr;
    TokenLabel* shortcutStatus_ = nullptr;
    TokenLabel* restartHint_ = nullptr;
    TavrinoxButton* useCurrentLocation_ = nullptr;

    TavrinoxButton* finish_ = nullptr;
    OnboardingConfetti* confetti_ = nullptr;
    bool rebuildScheduled_ = false;
    bool rebuildWaitsForRecorder_ = false;
};

} // namespace tavrinox
