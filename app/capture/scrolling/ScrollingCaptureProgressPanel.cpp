/*
 * Draws and lays out a frameless, always-on-top panel of fixed size. The constructor builds the
 * labels, bar and buttons once and gives the bar the width that the buttons leave over. Button
 * clicks are passed on as the panel's own signals, so its owner decides what they do. Later
 * changes come in through setDetail() and the bar's value, and both paint routines look their
 * colours up at drawing time.
 */
#include "app/capture/scrolling/ScrollingCaptureProgressPanel.h"

#include "app/capture/scrolling/ScrollingCaptureTexts.h"
#include "app/foundation/design/TavrinoxBorder.h"
#include "app/foundation/design/TavrinoxButton.h"
#include "app/foundation/design/TavrinoxColor.h"
#include "app/ui/components/ComponentSupport.h"

#include <QPainter>

#include <algorithm>

namespace tavrinox {

namespace {

constexpr int kCornerRadius = 14;
constexpr int kButtonWidth = 62;
constexpr int kButtonHeight = 26;

// Sized in pixels rather than points, so that the text keeps its proportion to the fixed geometry
// below whatever the font resolution of the screen.
QFont pixelFont(int pixels, QFont::Weight weight)
{
    QFont font;
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

} // namespace

ScrollingProgressBar::ScrollingProgressBar(QWidget* parent) : QProgressBar(parent)
{
    // QProgressBar redraws only for steps it reckons a style chunk wide, from the value its own
    // painting last drew: this painting draws any step, so every change redraws.
    connect(this, &QProgressBar::valueChanged, this, qOverload<>(&QWidget::update));
}

void ScrollingProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF track = QRectF(rect());
    const qreal radius = track.height() / 2;
    painter.setBrush(TavrinoxColor::subtleFill().resolve(this));
    painter.drawRoundedRect(track, radius, radius);
    // Subtracting as qreal keeps a wide range from overflowing int, and an empty range draws the
    // track alone. With the range 0 to 32768, a value of 8192 gives a share of 0.25, which is 62.5
    // of a bar 250 wide.
    const qreal span = qreal(maximum()) - minimum();
    const qreal share = span > 0 ? std::clamp((qreal(value()) - minimum()) / span, 0.0, 1.0) : 0.0;
    if (share > 0) {
        // Never narrower than its own rounding, so a small share still reads as a bar.
        QRectF joined = track;
        joined.setWidth(std::max(track.height(), track.width() * share));
        painter.setBrush(TavrinoxColor::accent().resolve(this));
        painter.drawRoundedRect(joined, radius, radius);
    }
}

ScrollingCaptureProgressPanel::ScrollingCaptureProgressPanel(AppLanguage language, bool translucent)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      translucent_(translucent)
{
    // Showing the window must not activate it, and the focus policy here and on the buttons keeps
    // a click from moving the keyboard focus.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Closing only hides the panel. It has no parent widget, so whoever creates it must also
    // delete it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAttribute(Qt::WA_TranslucentBackground, translucent);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(kWidth, kHeight);
    // The page gallery checks its fill against the design's colours.
    setProperty("tavrinox.gallery.surface", true);

    auto* title = new TokenLabel(scrollingPanelTitle(language), pixelFont(14, QFont::DemiBold),
                                 TavrinoxColor::textPrimary(), this);
    // Rows are placed by their distance from the bottom edge: y is kHeight less that distance less
    // the row's own height, here 128 - 88 - 22 = 18.
    title->setGeometry(18, kHeight - 88 - 22, 300, 22);

    detail_ = new TokenLabel(QString(), pixelFont(11, QFont::Normal), TavrinoxColor::textSecondary(), this);
    detail_->setGeometry(18, kHeight - 58 - 18, 384, 18);
    // Has to follow setGeometry(), because setDetail() cuts the text to the label's current width.
    setDetail(scrollingPanelFirstDetail(language), false);

    progress_ = new ScrollingProgressBar(this);
    progress_->setRange(0, 32768);
    progress_->setValue(0);
    progress_->setTextVisible(false);

    finish_ = new TavrinoxButton(TavrinoxButton::Kind::primary, scrollingPanelFinishButton(language), this);
    cancel_ = new TavrinoxButton(TavrinoxButton::Kind::secondary, scrollingPanelCancelButton(language), this);
    // The buttons keep their 62-point width and their right edge; a longer label ("キャンセル",
    // "Finalizar") widens its button to the left, and the bar gives way.
    const auto buttonWidth = [](const TavrinoxButton* button) {
        return std::max(kButtonWidth, button->sizeHint().width());
    };
    for (TavrinoxButton* button : {finish_, cancel_}) {
        button->setFocusPolicy(Qt::NoFocus);
    }
    // Laid out from right to left, starting at the fixed right edge 410. With both buttons 62
    // wide, Cancel starts at 348, Finish at 278 and the bar is 250 wide; a Cancel of 80 moves them
    // to 330 and 260 and leaves the bar 232.
    const int cancelWidth = buttonWidth(cancel_);
    const int finishWidth = buttonWidth(finish_);
    const int cancelX = 410 - cancelWidth;
    const int finishX = cancelX - 8 - finishWidth;
    cancel_->setGeometry(cancelX, kHeight - 22 - kButtonHeight, cancelWidth, kButtonHeight);
    finish_->setGeometry(finishX, kHeight - 22 - kButtonHeight, finishWidth, kButtonHeight);
    progress_->setGeometry(18, kHeight - 32 - 8, finishX - 10 - 18, 8);
    connect(finish_, &QAbstractButton::clicked, this, &ScrollingCaptureProgressPanel::finishRequested);
    connect(cancel_, &QAbstractButton::clicked, this, &ScrollingCaptureProgressPanel::cancelRequested);
}

QLabel* ScrollingCaptureProgressPanel::detailLabel() const { return detail_; }

void ScrollingCaptureProgressPanel::setDetail(const QString& text, bool warning)
{
    detail_->setText(detail_->fontMetrics().elidedText(text, Qt::ElideMiddle, detail_->width()));
    detail_->setAccessibleName(text);
    detail_->setColorRole(warning ? TavrinoxColor::warning() : TavrinoxColor::textSecondary());
}

void ScrollingCaptureProgressPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = TavrinoxColor::panelBackground().resolve(this);
    const QColor outline = TavrinoxColor::cardBorder().resolve(this);
    if (!translucent_) {
        // Without a compositing manager the window is opaque to its corners.
        fill.setAlpha(255);
        painter.fillRect(rect(), fill);
        TavrinoxBorder{0, outline, 1}.drawInside(painter, QRectF(rect()));
        return;
    }
    // Nothing is painted outside the rounded path, so the corners stay see-through; this relies on
    // the translucent background attribute set in the constructor.
    painter.fillPath(continuousRoundedRect(QRectF(rect()), kCornerRadius), fill);
    TavrinoxBorder{kCornerRadius, outline, 1}.drawInside(painter, QRectF(rect()));
}

} // namespace tavrinox
