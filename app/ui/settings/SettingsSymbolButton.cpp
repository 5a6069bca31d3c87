/*
 * Draws a fixed-height button with a symbol and an optional label, in the secondary look of the
 * design system. contentWidth() is the shared measure: sizeHint() adds padding to it,
 * isLabelElided() compares it with the real width, and paintEvent() centres by it. A change to gap
 * or padding must therefore suit all three.
 */
#include "app/ui/settings/SettingsSymbolButton.h"

#include <QFontMetrics>
#include <QPainter>

#include "app/foundation/design/SystemSymbol.h"
#include "app/foundation/design/TavrinoxBorder.h"
#include "app/foundation/design/TavrinoxButton.h"
#include "app/foundation/design/TavrinoxFont.h"

#include <cmath>

namespace tavrinox {

namespace {
constexpr int kPadding = 14;
constexpr int kIconOnlyPadding = 9;
} // namespace

SettingsSymbolButton::SettingsSymbolButton(const QString& systemImage, const QString& text, QWidget* parent)
    : QAbstractButton(parent), systemImage_(systemImage)
{
    setText(text);
    setFont(TavrinoxFont::button());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
}

int SettingsSymbolButton::contentWidth() const
{
    const int symbol = int(std::ceil(SystemSymbol::side(kSymbolSize)));
    // Padding is left out: a symbol side of 14 and a label of 60 give 14 + 6 + 60 = 80.
    return text().isEmpty() ? symbol : symbol + kGap + QFontMetrics(font()).horizontalAdvance(text());
}

QSize SettingsSymbolButton::sizeHint() const
{
    const int padding = text().isEmpty() ? kIconOnlyPadding : kPadding;
    // The lower bound of kHeight keeps a symbol-only button square: a side of 14 gives 14 + 2 * 9
    // = 32. The labelled example of 80 becomes 108 wide.
    return {std::max(kHeight, contentWidth() + 2 * padding), kHeight};
}

bool SettingsSymbolButton::isLabelElided() const
{
    return !text().isEmpty() && contentWidth() + 2 * kPadding > width();
}

void SettingsSymbolButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const TavrinoxButton::Look look = TavrinoxButton::look(TavrinoxButton::Kind::secondary, isEnabled(), isDown());
    // Moving the edges in by half a pixel centres the one-pixel border on whole pixels and keeps
    // it inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.fillPath(continuousRoundedRect(box, TavrinoxButton::kCornerRadius), look.fill.resolve(this));
    TavrinoxBorder{TavrinoxButton::kCornerRadius, look.border.resolve(this), 1}.draw(painter, box);

    const QColor color = look.label.resolve(this);
    const qreal symbol = SystemSymbol::side(kSymbolSize);
    // Centres symbol and label, but never starts left of the padding: at width 100, content of 120
    // is capped at 72 and starts at 14, while content of 40 starts at 30.
    const qreal start = (width() - std::min<qreal>(contentWidth(), width() - 2 * kPadding)) / 2.0;
    if (text().isEmpty()) {
        SystemSymbol::paint(painter, systemImage_, QRectF(rect()), kSymbolSize, QFont::DemiBold, color);
        return;
    }
    SystemSymbol::paint(painter, systemImage_, QRectF(start, (height() - symbol) / 2.0, symbol, symbol), kSymbolSize,
                        QFont::DemiBold, color);
    painter.setFont(font());
    painter.setPen(color);
    // At the preferred width of 108 this leaves 108 - 14 - 14 - 6 - 14 = 60, exactly the label's
    // width.
    const QRectF label(start + symbol + kGap, 0, width() - start - symbol - kGap - kPadding, height());
    // Rounding of the symbol's side must not elide a label that fits.
    painter.drawText(label.adjusted(0, 0, 2, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(font()).elidedText(text(), Qt::ElideRight, int(std::ceil(label.width())) + 2));
}

} // namespace tavrinox
