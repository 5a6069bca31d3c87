/*
 * Paints a tile button by hand: background, border, focus ring, then a symbol above a one-line
 * title. The hover handlers only flip a flag and ask for a repaint; the colours are worked out
 * from that flag when they are needed. Clicks are handled by `QAbstractButton`, with the hit area
 * narrowed to the rounded shape that is painted.
 */
#include "app/ui/dashboard/DashboardCompactActionButton.h"

#include <QFontMetricsF>
#include <QPainter>

#include "app/foundation/design/SymbolIcon.h"
#include "app/foundation/design/TavrinoxBorder.h"
#include "app/foundation/design/TavrinoxColor.h"
#include "app/foundation/design/TavrinoxFont.h"

namespace tavrinox {
namespace {

constexpr qreal kRadius = 8;
constexpr qreal kMinimumTextScale = 0.78;

} // namespace

DashboardCompactActionButton::DashboardCompactActionButton(const QString& title, const QString& systemImage,
                                                           QWidget* parent)
    : QAbstractButton(parent), systemImage_(systemImage)
{
    setText(title);
    setAccessibleName(title);
    setFont(TavrinoxFont::rowTitle());
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QColor DashboardCompactActionButton::currentSymbolColor() const
{
    return (isHovered_ ? TavrinoxColor::accent() : TavrinoxColor::textSecondary()).resolve(this);
}

QColor DashboardCompactActionButton::currentBackground() const
{
    return (isHovered_ ? TavrinoxColor::insetBackground() : TavrinoxColor::tileBackground()).resolve(this);
}

QSize DashboardCompactActionButton::sizeHint() const { return {120, kMinimumHeight}; }

// Far narrower than most titles, so a grid can shrink the tile; `paintEvent` then scales the title
// and at last cuts it.
QSize DashboardCompactActionButton::minimumSizeHint() const { return {10, kMinimumHeight}; }

bool DashboardCompactActionButton::hitButton(const QPoint& pos) const
{
    // A `QPoint` names a pixel's corner, so half a pixel is added to test its centre. The corner
    // pixel (0, 0) falls outside the curve and does not press the button.
    return continuousRoundedRect(rect(), kRadius).contains(QPointF(pos) + QPointF(0.5, 0.5));
}

void DashboardCompactActionButton::enterEvent(QEnterEvent* event)
{
    isHovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void DashboardCompactActionButton::leaveEvent(QEvent* event)
{
    isHovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void DashboardCompactActionButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    painter.fillPath(continuousRoundedRect(bounds, kRadius), currentBackground());
    TavrinoxBorder{kRadius, TavrinoxColor::cardBorder().resolve(this), 1}.drawInside(painter, bounds);
    // Drawn after the card border, so the wider ring covers it.
    if (hasFocus()) {
        TavrinoxBorder{kRadius, TavrinoxColor::accent().resolve(this), 2}.drawInside(painter, bounds);
    }

    // Symbol (24 × 22) and title, 8 apart, centred as one block.
    const QFontMetricsF metrics(font());
    // With a line height of 17 the block is 47 high; in a tile of 68 it starts at 34 - 23.5 =
    // 10.5.
    const qreal blockHeight = 22 + 8 + metrics.height();
    const qreal top = bounds.center().y() - blockHeight / 2;
    SymbolIcon::paint(painter, systemImage_, QRectF(bounds.center().x() - 12, top, 24, 22), 18, QFont::Medium,
                      currentSymbolColor());

    // One line, shrinking down to 78 % before it is cut.
    const qreal available = bounds.width() - 12;
    const qreal natural = metrics.horizontalAdvance(text());
    // A tile 120 wide leaves 108. A title of 120 is scaled to 0.9 and fits; one of 150 would need
    // 0.72, stops at 0.78 and is cut.
    const qreal scale = natural <= available ? 1.0 : std::max(kMinimumTextScale, available / natural);
    painter.save();
    // The origin moves to the middle of the title, 30 being symbol plus gap, so scaling shrinks
    // the text around its own centre.
    painter.translate(bounds.center().x(), top + 30 + metrics.height() / 2);
    painter.scale(scale, scale);
    // The width in scaled units: 108 / 0.78 is about 138, the length to which the title is cut.
    const qreal width = available / scale;
    painter.setFont(font());
    painter.setPen(TavrinoxColor::textPrimary().resolve(this));
    painter.drawText(QRectF(-width / 2, -metrics.height() / 2, width, metrics.height()),
                     Qt::AlignCenter | Qt::TextSingleLine, metrics.elidedText(text(), Qt::ElideRight, width));
    painter.restore();
}

} // namespace tavrinox
