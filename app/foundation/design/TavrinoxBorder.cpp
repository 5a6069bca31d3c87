/*
 * Builds a rectangle path with cubic corner curves and strokes it as a border. Drawing inside a
 * widget first shrinks the bounds by half the line width, then uses the ordinary stroke, which
 * builds the path. Filling and hit testing can use the same path, so fill, border and clickable
 * shape agree.
 */
#include "app/foundation/design/TavrinoxBorder.h"

#include <QPainter>

#include <algorithm>

namespace tavrinox {
namespace {

// Where the corner curve meets the edge, and where its control points sit, as multiples of the
// radius; the control distance keeps the curve's midpoint on the circular arc of that radius.
constexpr qreal kReach = 1.28;
// For radius 1 the curve's midpoint lies (1.28 + 3 × 0.354) / 8 ≈ 0.293 from each edge, matching
// the arc's 1 − 0.707.
constexpr qreal kControl = 0.354;

} // namespace

QPainterPath continuousRoundedRect(const QRectF& input, qreal radius)
{
    const QRectF r = input.normalized();
    QPainterPath path;
    if (radius <= 0 || r.isEmpty()) {
        path.addRect(r);
        return path;
    }
    const qreal limit = std::min(r.width(), r.height()) / 2;
    // In a box 20 high, radius 8 asks for 10.24 but gets 10, so opposite corners meet without
    // overlapping. Control shrinks in proportion, to about 2.77, which keeps the curve's form.
    const qreal reach = std::min(radius * kReach, limit);
    const qreal control = reach * (kControl / kReach);
    const qreal l = r.left();
    const qreal t = r.top();
    const qreal rt = r.right();
    const qreal b = r.bottom();

    path.moveTo(l + reach, t);
    path.lineTo(rt - reach, t);
    path.cubicTo(rt - control, t, rt, t + control, rt, t + reach);
    path.lineTo(rt, b - reach);
    path.cubicTo(rt, b - control, rt - control, b, rt - reach, b);
    path.lineTo(l + reach, b);
    path.cubicTo(l + control, b, l, b - control, l, b - reach);
    path.lineTo(l, t + reach);
    path.cubicTo(l, t + control, l + control, t, l + reach, t);
    path.closeSubpath();
    return path;
}

void TavrinoxBorder::draw(QPainter& painter, const QRectF& rect) const
{
    if (lineWidth <= 0 || !color.isValid() || color.alpha() == 0) {
        return;
    }
    QPen pen(color, lineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(continuousRoundedRect(rect, radius));
    painter.restore();
}

void TavrinoxBorder::drawInside(QPainter& painter, const QRectF& bounds) const
{
    const qreal half = lineWidth / 2;
    draw(painter, bounds.adjusted(half, half, -half, -half));
}

} // namespace tavrinox
