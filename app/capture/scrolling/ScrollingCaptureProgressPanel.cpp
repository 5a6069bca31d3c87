#include "app/capture/scrolling/ScrollingCaptureProgressPanel.h"

#include "app/capture/scrolling/ScrollingCaptureTexts.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

namespace tavrinox {

namespace {
constexpr int kCornerRadius = 14;
constexpr int kButtonWidth = 62;
// Room between a button's label and its bevel, each side.
constexpr int kButtonPadding = 10;
}

ScrollingCaptureProgressPanel::ScrollingCaptureProgressPanel(AppLanguage language, bool translucent)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      translucent_(translucent)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAttribute(Qt::WA_TranslucentBackground, translucent);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(kWidth, kHeight);

    QPalette text = palette();
    text.setColor(QPalette::WindowText, QColor(255, 255, 255));
    auto* title = new QLabel(scrollingPanelTitle(language), this);
    QFont titleFont = title->font();
    titleFont.setPixelSize(14);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    title->setPalette(text);
    title->setGeometry(18, kHeight - 88 - 22, 300, 22);

    detail_ = new QLabel(scrollingPanelFirstDetail(language), this);
    QFont detailFont = detail_->font();
    detailFont.setPixelSize(11);
    detail_->setFont(detailFont);
    QPalette secondary = text;
    secondary.setColor(QPalette::WindowText, QColor(255, 255, 255, 170));
    detail_->setPalette(secondary);
    detail_->setGeometry(18, kHeight - 58 - 18, 384, 18);

    progress_ = new QProgressBar(this);
    progress_->setRange(0, 32768);
    progress_->setValue(0);
    progress_->setTextVisible(false);

    finish_ = new QPushButton(scrollingPanelFinishButton(language), this);
    finish_->setFocusPolicy(Qt::NoFocus);
    cancel_ = new QPushButton(scrollingPanelCancelButton(language), this);
    cancel_->setFocusPolicy(Qt::NoFocus);
    // The buttons keep their 62-point width and their right edge; a longer label ("キャンセル",
    // "Finalizar") widens its button to the left, and the bar gives way.
    const auto buttonWidth = [](const QPushButton* button) {
        return std::max(kButtonWidth, button->fontMetrics().horizontalAdvance(button->text()) + 2 * kButtonPadding);
    };
    const int cancelWidth = buttonWidth(cancel_);
    const int finishWidth = buttonWidth(finish_);
    const int cancelX = 410 - cancelWidth;
    const int finishX = cancelX - 8 - finishWidth;
    cancel_->setGeometry(cancelX, kHeight - 22 - 26, cancelWidth, 26);
    finish_->setGeometry(finishX, kHeight - 22 - 26, finishWidth, 26);
    progress_->setGeometry(18, kHeight - 32 - 8, finishX - 10 - 18, 8);
    connect(finish_, &QPushButton::clicked, this, &ScrollingCaptureProgressPanel::finishRequested);
    connect(cancel_, &QPushButton::clicked, this, &ScrollingCaptureProgressPanel::cancelRequested);
}

void ScrollingCaptureProgressPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor hud(28, 28, 30, translucent_ ? 235 : 255);
    if (!translucent_) {
        painter.fillRect(rect(), hud);
        return;
    }
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    painter.fillPath(path, hud);
}

} // namespace tavrinox
