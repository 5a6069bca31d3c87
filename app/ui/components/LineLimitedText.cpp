/*
 * Wraps text to a limited number of lines and draws them one below the other. The height
 * calculation and the painting both get their lines from linesAt, which picks the kind of cut, so
 * the space asked for matches what is drawn at that width. Cutting in the middle takes a search,
 * because the effect of removing characters is known only after wrapping again.
 */
#include "app/ui/components/LineLimitedText.h"

#include <QFontMetrics>
#include <QPainter>

#include "app/ui/components/ComponentSupport.h"

namespace tavrinox {

QStringList middleElidedLines(const QString& text, const QFont& font, qreal width, int maximumLines)
{
    const QStringList whole = wrapLines(text, font, width);
    if (whole.size() <= maximumLines) {
        return whole;
    }
    // The most characters, half from each end around an ellipsis, that still fit.
    const auto candidate = [&](qsizetype kept) {
        // An odd count gives the extra character to the front: keeping 5 of "abcdefgh" yields
        // "abc…gh".
        return text.left((kept + 1) / 2) + QChar(0x2026) + text.right(kept / 2);
    };
    qsizetype low = 0;
    // The whole text is already known not to fit, so at least one character goes.
    qsizetype high = text.size() - 1;
    while (low < high) {
        // Rounds up so that the range shrinks on each pass: with low 2 and high 3 it tries 3,
        // whereas rounding down would try 2 again and never finish.
        const qsizetype middle = (low + high + 1) / 2;
        if (wrapLines(candidate(middle), font, width).size() <= maximumLines) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    // If nothing fitted, low is still 0 and the ellipsis alone is returned.
    return wrapLines(candidate(low), font, width);
}

LineLimitedText::LineLimitedText(const QString& text, const QFont& font, DynamicColor color, int maximumLines,
                                 TextCut cut, QWidget* parent)
    : QWidget(parent), text_(text), color_(std::move(color)), maximumLines_(maximumLines), cut_(cut)
{
    setFont(font);
    if (cut == TextCut::inTheMiddle) {
        setToolTip(text);
    }
    setAccessibleName(text);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void LineLimitedText::setText(const QString& text)
{
    if (text == text_) {
        return;
    }
    text_ = text;
    if (cut_ == TextCut::inTheMiddle) {
        setToolTip(text);
    }
    setAccessibleName(text);
    // New text may need a different number of lines, so the layout has to ask for the height again
    // before the repaint is enough.
    updateGeometry();
    update();
}

QStringList LineLimitedText::linesAt(qreal width) const
{
    return cut_ == TextCut::inTheMiddle ? middleElidedLines(text_, font(), width, maximumLines_)
                                        : wrapLines(text_, font(), width, maximumLines_);
}

QStringList LineLimitedText::shownLines() const { return linesAt(width()); }

int LineLimitedText::heightForWidth(int width) const
{
    // Empty text still takes up one line, so the widget does not collapse.
    const auto lines = std::max<qsizetype>(1, linesAt(width).size());
    return int(lines) * QFontMetrics(font()).lineSpacing();
}

QSize LineLimitedText::sizeHint() const
{
    // Short text asks for its width on a single line; longer text asks for 300 px and the height
    // it wraps to there.
    const int width = std::min(QFontMetrics(font()).horizontalAdvance(text_), 300);
    return {width, heightForWidth(width)};
}

QSize LineLimitedText::minimumSizeHint() const { return {40, QFontMetrics(font()).lineSpacing()}; }

void LineLimitedText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(color_.resolve(this));
    const int lineSpacing = QFontMetrics(font()).lineSpacing();
    int y = 0;
    for (const QString& line : shownLines()) {
        painter.drawText(QRect(0, y, width(), lineSpacing), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line);
        y += lineSpacing;
    }
}

} // namespace tavrinox
