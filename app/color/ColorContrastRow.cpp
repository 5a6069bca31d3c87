/*
 * Paints two cards side by side that show how readable a colour sample is on a light and on a dark
 * background. The setters only store their value and ask for a repaint; the ratio, the texts and
 * the layout are worked out afresh in `paintEvent`, so nothing derived can go stale. Each card
 * stacks a title, a specimen in the sample colour, the ratio and a verdict, centred as one block.
 */
#include "app/color/ColorContrastRow.h"

#include "app/color/ColorContrastTexts.h"
#include "app/foundation/design/SymbolIcon.h"
#include "app/foundation/design/TavrinoxColor.h"
#include "app/foundation/design/TavrinoxFont.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>

namespace tavrinox {

namespace {

constexpr qreal kHorizontalPadding = 12;
constexpr qreal kSpacing = 8;
// Floor for the title row. While both titles fit within it, one may wrap and the other not, and
// the rows below still line up across the two cards.
constexpr qreal kTitleMinimumHeight = 30;
constexpr qreal kSymbolSize = 11;

struct CardTexts {
    QString title;
    QString ratio;
    QString verdict;
    bool passes = false;
};

// Only red, green and blue are measured. The sample's alpha does not enter the ratio, although the
// specimen is drawn with it.
CardTexts cardTexts(const ColorSample& sample, ContrastBackground background, AppLanguage language)
{
    const ContrastMeasurement m = measureContrast(sample.color.red, sample.color.green, sample.color.blue, background);
    return {contrastCardTitle(background, language), contrastRatioText(m.ratio, language),
            contrastVerdictText(m.passes, language), m.passes};
}

// The warning triangle of a failed check, as line art in `box`.
void paintWarningTriangle(QPainter& painter, const QRectF& box, const QColor& color)
{
    // Works in a centred square so that a tall box does not stretch the triangle: a box of 11 x 14
    // gives a square of 11, set 1.5 below the top. The remaining measures are fractions of that
    // side.
    const qreal side = std::min(box.width(), box.height());
    const QRectF r(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    painter.save();
    painter.setPen(QPen(color, std::max<qreal>(1, side / 11), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(QPolygonF({QPointF(r.center().x(), r.top() + side * 0.08),
                                   QPointF(r.right() - side * 0.04, r.bottom() - side * 0.1),
                                   QPointF(r.left() + side * 0.04, r.bottom() - side * 0.1)}));
    // The stem and dot of the exclamation mark. The pen's round cap is what makes the single point
    // a round dot.
    painter.drawLine(QPointF(r.center().x(), r.top() + side * 0.4), QPointF(r.center().x(), r.top() + side * 0.62));
    painter.drawPoint(QPointF(r.center().x(), r.top() + side * 0.76));
    painter.restore();
}

} // namespace

ColorContrastRow::ColorContrastRow(const ColorSample& sample, AppLanguage language, QWidget* parent)
    : QWidget(parent), sample_(sample), language_(language)
{
    // Takes spare width, and treats the hinted height as the least it can have while still letting
    // a layout make it taller.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
}

// An unchanged sample costs no repaint, which matters when a caller passes the same one
// repeatedly.
void ColorContrastRow::setSample(const ColorSample& sample)
{
    if (sample == sample_) {
        return;
    }
    sample_ = sample;
    update();
}

void ColorContrastRow::setLanguage(AppLanguage language)
{
    language_ = language;
    update();
}

QSize ColorContrastRow::sizeHint() const { return QSize(360, kMinimumCardHeight); }
QSize ColorContrastRow::minimumSizeHint() const { return QSize(200, kMinimumCardHeight); }

void ColorContrastRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Kept fractional so that both cards are equally wide: a row of 361 gives 180.5 each.
    const qreal half = width() / 2.0;
    const QColor secondary = TavrinoxColor::textSecondary().resolve(this);
    const QColor danger = TavrinoxColor::danger().resolve(this);
    const QColor sampleColor = QColor::fromRgbF(float(sample_.color.red), float(sample_.color.green),
                                                float(sample_.color.blue), float(sample_.color.alpha));

    const QFont titleFont = TavrinoxFont::systemFont(11);
    const QFont specimenFont = TavrinoxFont::systemFont(34, QFont::DemiBold);
    const QFont smallFont = TavrinoxFont::systemFont(11);
    const ContrastBackground backgrounds[] = {ContrastBackground::light, ContrastBackground::dark};
    for (int i = 0; i < 2; ++i) {
        const QRectF card(i * half, 0, half, height());
        // Faint tints only: the ratios are measured against white and the fixed dark grey.
        painter.fillRect(card, i == 0 ? QColor::fromRgbF(1, 1, 1, 0.02f) : QColor::fromRgbF(0.05f, 0.05f, 0.05f, 0.10f));
        const CardTexts texts = cardTexts(sample_, backgrounds[i], language_);
        // At least 1, because a very narrow row would make the width negative: a card of 20 less
        // 24 of padding is -4.
        const qreal textWidth = std::max<qreal>(1, card.width() - 2 * kHorizontalPadding);

        const QFontMetricsF titleMetrics(titleFont);
        // The wrapped height is capped at two lines first and then raised to the floor. With a
        // line spacing of 14, one line (14) and three lines (42, capped to 28) both give 30; with
        // 17, two lines give 34. The 1000 is only room to measure in.
        const qreal titleHeight = std::max(
            kTitleMinimumHeight,
            std::min(titleMetrics.boundingRect(QRectF(0, 0, textWidth, 1000), Qt::TextWordWrap, texts.title).height(),
                     2 * titleMetrics.lineSpacing()));
        const qreal specimenHeight = QFontMetricsF(specimenFont).height();
        const qreal lineHeight = QFontMetricsF(smallFont).height();
        const qreal total = titleHeight + specimenHeight + 2 * lineHeight + 3 * kSpacing;
        // Centres the block: a total of 122 in a card 150 high starts at 14. A card that is too
        // low starts the block at its top, so the title stays visible and the overflow falls at
        // the bottom.
        qreal y = card.top() + std::max<qreal>(0, (card.height() - total) / 2);
        const qreal x = card.left() + kHorizontalPadding;

        painter.setFont(titleFont);
        painter.setPen(secondary);
        painter.drawText(QRectF(x, y, textWidth, titleHeight), Qt::AlignCenter | Qt::TextWordWrap, texts.title);
        y += titleHeight + kSpacing;

        painter.setFont(specimenFont);
        painter.setPen(sampleColor);
        painter.drawText(QRectF(x, y, textWidth, specimenHeight), Qt::AlignCenter, QStringLiteral("Aa"));
        y += specimenHeight + kSpacing;

        painter.setFont(smallFont);
        painter.setPen(TavrinoxColor::textPrimary().resolve(this));
        painter.drawText(QRectF(x, y, textWidth, lineHeight), Qt::AlignCenter, texts.ratio);
        y += lineHeight + kSpacing;

        const QColor verdictColor = texts.passes ? secondary : danger;
        const qreal verdictWidth = QFontMetricsF(smallFont).horizontalAdvance(texts.verdict);
        // Symbol, gap and text are centred as one group, not the text alone. With a verdict 60
        // wide the group is 75, so in a card centred at 90 it starts at 52.5.
        const qreal labelWidth = kSymbolSize + 4 + verdictWidth;
        const qreal labelX = card.center().x() - labelWidth / 2;
        const QRectF symbolBox(labelX, y, kSymbolSize, lineHeight);
        if (texts.passes) {
            SymbolIcon::paint(painter, QStringLiteral("checkmark.circle.fill"), symbolBox, kSymbolSize, QFont::Normal,
                              verdictColor);
        } else {
            paintWarningTriangle(painter, symbolBox, verdictColor);
        }
        // The last pen set for text was the ratio's primary colour, so the verdict needs its own.
        // The extra 1 of width below leaves room for rounding in the measured text.
        painter.setPen(verdictColor);
        painter.drawText(QRectF(labelX + kSymbolSize + 4, y, verdictWidth + 1, lineHeight), Qt::AlignVCenter,
                         texts.verdict);
    }
    // Drawn after both cards, so the divider lies over their tints and the second card does not
    // cover half of it.
    painter.setPen(QPen(TavrinoxColor::border().resolve(this), 1));
    painter.drawLine(QPointF(half, 0), QPointF(half, height()));
}

} // namespace tavrinox
