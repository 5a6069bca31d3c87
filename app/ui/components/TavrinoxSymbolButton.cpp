#include "app/ui/components/TavrinoxSymbolButton.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

#include "app/foundation/design/SystemSymbol.h"
#include "app/foundation/design/TavrinoxBorder.h"

namespace tavrinox {

TavrinoxSymbolButton::TavrinoxSymbolButton(Kind kind, const QString& systemImage, const QString& text, QWidget* parent)
    : TavrinoxButton(kind, text, parent), systemImage_(systemImage)
{
    setAccessibleName(text);
}

QSize TavrinoxSymbolButton::sizeHint() const
{
    QSize size = TavrinoxButton::sizeHint();
    size.rwidth() += static_cast<int>(std::ceil(SystemSymbol::side(kSymbolPointSize))) + kGap;
    return size;
}

void TavrinoxSymbolButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    const qreal scale = currentScale();
    if (scale != 1.0) {
        painter.translate(bounds.center());
        painter.scale(scale, scale);
        painter.translate(-bounds.center());
    }
    painter.fillPath(continuousRoundedRect(bounds, kCornerRadius), currentFill());
    TavrinoxBorder{kCornerRadius, currentBorder(), 1}.drawInside(painter, bounds);

    // Symbol and text are centred together; the text gives way (elided) when space runs out.
    const qreal symbolSide = SystemSymbol::side(kSymbolPointSize);
    const QFontMetricsF metrics(font());
    const qreal available = std::max<qreal>(0, bounds.width() - 2.0 * horizontalPadding(kind()) - symbolSide - kGap);
    const QString shown = metrics.elidedText(text(), Qt::ElideRight, available);
    const qreal textWidth = std::min(available, metrics.horizontalAdvance(shown));
    const qreal left = bounds.center().x() - (symbolSide + kGap + textWidth) / 2;
    const QColor color = currentLabelColor();
    SystemSymbol::paint(painter, systemImage_, QRectF(left, bounds.center().y() - symbolSide / 2, symbolSide, symbolSide),
                        kSymbolPointSize, QFont::DemiBold, color);
    painter.setFont(font());
    painter.setPen(color);
    painter.drawText(QRectF(left + symbolSide + kGap, bounds.top(), textWidth + 1, bounds.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

} // namespace tavrinox
