#pragma once

// The rounded outline of the design system and the rounded shape it follows.

#include <QColor>
#include <QPainterPath>
#include <QRectF>

class QPainter;

namespace tavrinox {

// A rounded rectangle whose corners ease into the straight edges (a continuous curvature corner
// rather than a circular arc). The corner reaches 1.28 × radius along each edge, limited to half
// of the shorter side.
QPainterPath continuousRoundedRect(const QRectF& rect, qreal radius);

struct TavrinoxBorder {
    qreal radius = 8;
    QColor color;
    qreal lineWidth = 1;

    // Strokes the outline of `rect`, centred on it (half the line lies outside `rect`): butt caps,
    // miter joins, miter limit 10, no dash. Fills nothing.
    void draw(QPainter& painter, const QRectF& rect) const;
    // The same outline kept inside a widget's bounds: `bounds` is inset by half the line width,
    // because a widget cannot draw beyond its own rectangle.
    void drawInside(QPainter& painter, const QRectF& bounds) const;
};

} // namespace tavrinox
