/*
 * Adds a symbol to a text button, in front of the label or alone when the text is empty. The
 * preferred size reserves room for the symbol, and availableTextWidth tells how much of the actual
 * width is left for the label. isLabelElided and paintEvent both measure against that value, so
 * the reported and the drawn elision agree.
 */
#include "app/ui/components/TavrinoxSymbolButton.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

#include "app/foundation/design/SymbolIcon.h"

namespace tavrinox {

TavrinoxSymbolButton::TavrinoxSymbolButton(Kind kind, const QString& systemImage, const QString& text, QWidget* parent)
    : TavrinoxButton(kind, text, parent), systemImage_(systemImage)
{
    setAccessibleName(text);
    if (text.isEmpty()) {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
}

QSize TavrinoxSymbolButton::sizeHint() const
{
    QSize size = TavrinoxButton::sizeHint();
    if (text().isEmpty()) {
        const int side = static_cast<int>(std::ceil(SymbolIcon::side(kSymbolPointSize))) + 2 * kSymbolOnlyPadding;
        // The button is at least as wide as it is high: with a height of 28, a side of 24 gives 28
        // × 28 and a side of 32 gives 32 × 28.
        return {std::max(size.height(), side), size.height()};
    }
    size.rwidth() += static_cast<int>(std::ceil(SymbolIcon::side(kSymbolPointSize))) + kGap;
    return size;
}

QSize TavrinoxSymbolButton::minimumSizeHint() const
{
    // A lone symbol cannot be elided, so it may not shrink below its hint.
    return text().isEmpty() ? sizeHint() : TavrinoxButton::minimumSizeHint();
}

qreal TavrinoxSymbolButton::availableTextWidth() const
{
    // A button narrower than its padding, symbol and gap leaves 0, not a negative width.
    return std::max<qreal>(0, width() - 2.0 * horizontalPadding(kind()) - SymbolIcon::side(kSymbolPointSize) - kGap);
}

bool TavrinoxSymbolButton::isLabelElided() const
{
    return !text().isEmpty() && QFontMetricsF(font()).horizontalAdvance(text()) > availableTextWidth();
}

void TavrinoxSymbolButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF bounds = paintBackground(painter);

    const QColor color = currentLabelColor();
    if (text().isEmpty()) {
        SymbolIcon::paint(painter, systemImage_, bounds, kSymbolPointSize, QFont::DemiBold, color);
        return;
    }
    // Symbol and text are centred together; the text gives way (elided) when space runs out.
    const qreal symbolSide = SymbolIcon::side(kSymbolPointSize);
    const QFontMetricsF metrics(font());
    const qreal available = availableTextWidth();
    const QString shown = metrics.elidedText(text(), Qt::ElideRight, available);
    const qreal textWidth = std::min(available, metrics.horizontalAdvance(shown));
    // Half the group's width is taken off the centre: a group 60 wide around 50 starts at 20.
    const qreal left = bounds.center().x() - (symbolSide + kGap + textWidth) / 2;
    SymbolIcon::paint(painter, systemImage_, QRectF(left, bounds.center().y() - symbolSide / 2, symbolSide, symbolSide),
                      kSymbolPointSize, QFont::DemiBold, color);
    painter.setFont(font());
    painter.setPen(color);
    painter.drawText(QRectF(left + symbolSide + kGap, bounds.top(), textWidth + 1, bounds.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

} // namespace tavrinox
