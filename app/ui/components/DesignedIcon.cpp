/*
 * Shows a named symbol on a small outlined badge, either as a widget of fixed size or painted
 * straight into another widget's rectangle; both ways go through paintBadge().
 */
#include "app/ui/components/DesignedIcon.h"

#include <QPainter>

#include "app/foundation/design/SymbolIcon.h"
#include "app/foundation/design/TavrinoxBorder.h"
#include "app/foundation/design/TavrinoxColor.h"

namespace tavrinox {

DesignedIcon::DesignedIcon(const QString& systemImage, QWidget* parent) : QWidget(parent), systemImage_(systemImage)
{
    setFixedSize(kSide, kSide);
}

// The widget serves only to resolve the colours; the position and size come from `rect`. The
// painter's state is saved and restored, so a caller can go on drawing with its own settings.
void DesignedIcon::paintBadge(QPainter& painter, const QRectF& rect, const QString& systemImage, const QWidget* widget)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(continuousRoundedRect(rect, 8), TavrinoxColor::insetBackground().resolve(widget));
    TavrinoxBorder{8, TavrinoxColor::cardBorder().resolve(widget), 1}.drawInside(painter, rect);
    SymbolIcon::paint(painter, systemImage, rect, 16, QFont::Medium, TavrinoxColor::textSecondary().resolve(widget));
    painter.restore();
}

void DesignedIcon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintBadge(painter, rect(), systemImage_, this);
}

} // namespace tavrinox
