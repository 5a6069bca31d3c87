/*
 * Draws wrapped text and reports a height that matches it. Measuring and painting pass the same
 * text, font and line limit to wrapLines(), so at a given width the height covers the lines drawn.
 */
#include "app/ui/dashboard/LineLimitedText.h"

#include <QFontMetrics>
#include <QPainter>

#include "app/ui/components/ComponentSupport.h"

namespace tavrinox {

LineLimitedText::LineLimitedText(const QString& text, const QFont& font, DynamicColor color, int maximumLines,
                                 QWidget* parent)
    : QWidget(parent), text_(text), color_(std::move(color)), maximumLines_(maximumLines)
{
    setFont(font);
    setAccessibleName(text);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QStringList LineLimitedText::shownLines() const { return wrapLines(text_, font(), width(), maximumLines_); }

int LineLimitedText::heightForWidth(int width) const
{
    // Counts at least one line, so empty text still takes up a line's height. Two lines at a
    // spacing of 16 give 32.
    const int lines = std::max<int>(1, wrapLines(text_, font(), width, maximumLines_).size());
    return lines * QFontMetrics(font()).lineSpacing();
}

QSize LineLimitedText::sizeHint() const
{
    // Prefers one line up to 300 wide: text measuring 120 asks for 120, text measuring 450 asks
    // for 300 and wraps.
    const int width = std::min(QFontMetrics(font()).horizontalAdvance(text_), 300);
    return {width, heightForWidth(width)};
}

QSize LineLimitedText::minimumSizeHint() const { return {40, QFontMetrics(font()).lineSpacing()}; }

void LineLimitedText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(color_.resolve(this));
    const QFontMetrics metrics(font());
    int y = 0;
    for (const QString& line : shownLines()) {
        painter.drawText(QRect(0, y, width(), metrics.lineSpacing()), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += metrics.lineSpacing();
    }
}

} // namespace tavrinox
