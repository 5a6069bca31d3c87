/*
 * Lays out a centred welcome with an icon, two wrapping texts and one button, and can retitle all
 * of it in place. The texts are constants in each language, so the constructor and setLanguage
 * read the same source. The view does not close itself: pressing the button only emits
 * continueRequested, and what follows is up to the receiver.
 */
#include "app/ui/mainwindow/OnboardingPlaceholder.h"

#include <QVBoxLayout>

#include "app/foundation/design/TavrinoxButton.h"
#include "app/foundation/design/TavrinoxColor.h"
#include "app/foundation/design/TavrinoxFont.h"
#include "app/foundation/localization/AppStrings.h"
#include "app/ui/components/ComponentSupport.h"
#include "app/ui/components/TavrinoxAppIcon.h"

namespace tavrinox {

namespace {

constexpr LocalizedText kWelcome{"Welcome to Tavrinox", "欢迎使用 Tavrinox", "Tavrinox へようこそ",
                                 "Te damos la bienvenida a Tavrinox", "Tavrinox에 오신 것을 환영합니다"};
constexpr LocalizedText kNotAvailable{
    "Guided setup is not available in this version yet. Every setting is in the main window.",
    "此版本尚未提供引导设置。所有设置都在主窗口中。",
    "このバージョンではガイド付きセットアップはまだ利用できません。すべての設定はメインウィンドウにあります。",
    "La configuración guiada aún no está disponible en esta versión. Todos los ajustes están en la ventana principal.",
    "이 버전에서는 아직 안내 설정을 사용할 수 없습니다. 모든 설정은 메인 창에 있습니다."};
constexpr LocalizedText kContinue{"Continue", "继续", "続ける", "Continuar", "계속"};

} // namespace

OnboardingPlaceholder::OnboardingPlaceholder(AppLanguage language, QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(60, 0, 60, 0);
    column->setSpacing(14);
    // Shares the spare height with the stretch of 2 at the end, so the content sits above the
    // middle: of 300 spare pixels, 100 go above it and 200 below.
    column->addStretch(1);
    column->addWidget(new TavrinoxAppIcon(72), 0, Qt::AlignHCenter);
    title_ = new TokenLabel(kWelcome.in(language), TavrinoxFont::largeTitle(), TavrinoxColor::textPrimary());
    title_->setAlignment(Qt::AlignHCenter);
    // Translations differ in length, so the title breaks within the 60-pixel side margins instead
    // of forcing the window wider.
    title_->setWordWrap(true);
    column->addWidget(title_);
    message_ = new TokenLabel(kNotAvailable.in(language), TavrinoxFont::body(), TavrinoxColor::textSecondary());
    message_->setAlignment(Qt::AlignHCenter);
    message_->setWordWrap(true);
    column->addWidget(message_);
    column->addSpacing(8);
    continue_ = new TavrinoxButton(TavrinoxButton::Kind::primary, kContinue.in(language));
    // Keeps the button from shrinking to a short caption; a longer one may still widen it.
    continue_->setMinWidth(160);
    connect(continue_, &QAbstractButton::clicked, this, &OnboardingPlaceholder::continueRequested);
    column->addWidget(continue_, 0, Qt::AlignHCenter);
    column->addStretch(2);
}

void OnboardingPlaceholder::setLanguage(AppLanguage language)
{
    title_->setText(kWelcome.in(language));
    message_->setText(kNotAvailable.in(language));
    continue_->setText(kContinue.in(language));
    // A new caption can need another width, so the layout is told to ask for the button's size
    // again.
    continue_->updateGeometry();
}

} // namespace tavrinox
