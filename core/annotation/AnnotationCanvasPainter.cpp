/*
 * Paints single annotations with QPainter on the editor canvas and predicts the area such a
 * painting covers. Geometry arrives in image pixels and goes through the view mapping to view
 * points; pens, fonts and marker sizes come from the small helpers that both drawAnnotation and
 * paintedBounds use. The two have to stay in step: a longer arrow head or a wider outline in the
 * drawing needs the same growth in the bounds. Painter state is saved and restored around each
 * drawing, so callers keep their own pen, font and hints.
 */
#include "core/annotation/AnnotationCanvasPainter.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include "core/annotation/AnnotationNumberAppearance.h"

namespace tavrinox {

namespace {

// The angle between the shaft and each side of an arrow head, about 25.7 degrees, so the head
// opens to about 51.4.
constexpr double kWingAngle = 0.4487989505128276;  // pi / 7
constexpr double kRectangleCornerRadius = 4;

// std::clamp hands NaN back unchanged, so non-finite values are turned into 0 first; infinity
// becomes 0 too, not 1.
double unit(double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; }

// The alpha stored in the colour is ignored: callers pass the product they want, so a fill alpha
// of 0.5 at opacity 0.5 gives 0.25.
QColor color(const RGBAColor& c, double alpha)
{
    return QColor::fromRgbF(float(unit(c.red)), float(unit(c.green)), float(unit(c.blue)), float(unit(alpha)));
}

QPointF toQ(Point p) { return {p.x, p.y}; }
QRectF toQ(const Rect& r) { return {r.origin.x, r.origin.y, r.size.width, r.size.height}; }

// Never below one view point, and not scaled by the mapping, so a stroke looks equally thick at
// each zoom.
double strokeWidth(const AnnotationStyle& s) { return std::max(1.0, std::isfinite(s.lineWidth) ? s.lineWidth : 1.0); }

QPen strokePen(const AnnotationStyle& s)
{
    QPen pen(color(s.stroke, s.stroke.alpha * s.opacity), strokeWidth(s));
    // Flat caps end a line exactly at its end point, where a square cap would add half a width
    // that could stick out beyond an arrow's tip.
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

// View points per image pixel: a 1600 pixel image shown 800 points wide gives 0.5. The divisor is
// at least 1, so an empty image does not divide by zero.
double scaleOf(const AnnotationViewMapping& m) { return m.display.width() / std::max(1.0, m.imageSize.width); }

QFont canvasFont(double pixelSize, QFont::Weight weight)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // Pixel sizes are whole numbers in Qt; half a point of rounding is invisible at these sizes.
    font.setPixelSize(std::max(1, int(std::lround(std::min(pixelSize, 4096.0)))));
    font.setWeight(weight);
    return font;
}

QFont textFont(const AnnotationStyle& s, const AnnotationViewMapping& m)
{
    // The minimum applies after scaling, so text stays readable when zoomed out: size 24 at scale
    // 0.25 would be 6 and becomes 10.
    return canvasFont(std::max(10.0, s.fontSize * scaleOf(m)), QFont::DemiBold);
}

struct Marker {
    double diameter;  // view points
    double fontSize;
};

Marker marker(const AnnotationStyle& s, const AnnotationViewMapping& m)
{
    // Here the minimums apply before scaling, so the marker shrinks with the image. Font size 20
    // gives a disc of 29 and digits of 13.34, at scale 0.5 that is 14.5 and 6.67; font size 12
    // would give 17.4 and is raised to 22.
    const double d = std::max(22.0, 1.45 * s.fontSize);
    const double scale = scaleOf(m);
    return {d * scale, std::max(10.0, 0.46 * d) * scale};
}

// Used for both drawing and measuring text; different flags would make the measured box miss the
// painted glyphs.
constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip;

bool finite(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

} // namespace

void AnnotationCanvasPainter::drawAnnotation(QPainter& painter, const ScreenshotAnnotation& a,
                                             const AnnotationViewMapping& m)
{
    const AnnotationStyle& s = a.style;
    const AnnotationGeometry& g = a.geometry;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    switch (a.tool) {
    case AnnotationTool::rectangle:
    case AnnotationTool::highlight:
        if (const Rect* r = g.asRect(); r && isFinite(*r)) {
            QPainterPath path;
            path.addRoundedRect(toQ(m.viewRect(*r)), kRectangleCornerRadius, kRectangleCornerRadius);
            painter.fillPath(path, color(s.fill, s.fill.alpha * s.opacity));
            // strokePen would raise a zero width to one point, so this test is what lets a
            // rectangle or highlight be a fill without an outline.
            if (s.lineWidth > 0) {
                painter.strokePath(path, strokePen(s));
            }
        }
        break;
    case AnnotationTool::ellipse:
        if (const Rect* r = g.asRect(); r && isFinite(*r)) {
            QPainterPath path;
            path.addEllipse(toQ(m.viewRect(*r)));
            painter.fillPath(path, color(s.fill, s.fill.alpha * s.opacity));
            painter.strokePath(path, strokePen(s));
        }
        break;
    case AnnotationTool::line:
    case AnnotationTool::arrow:
        if (const auto* l = g.asLine(); l && finite(l->start) && finite(l->end)) {
            const QPointF start = toQ(m.viewPoint(l->start));
            const QPointF end = toQ(m.viewPoint(l->end));
            painter.setPen(strokePen(s));
            painter.drawLine(start, end);
            // A line without length has no direction to point the head along.
            if (a.tool == AnnotationTool::arrow && start != end) {
                const double angle = std::atan2(end.y() - start.y(), end.x() - start.x());
                // Width 2 gives the minimum head of 12, width 5 gives 20. paintedBounds repeats
                // this formula for its padding.
                const double length = std::max(12.0, 4 * strokeWidth(s));
                QPainterPath head(end);
                // Both back corners are reached by stepping back from the tip along the line's
                // direction turned by the wing angle. For a line pointing right with length 12,
                // they lie about 10.8 left of the tip and 5.2 above and below it.
                head.lineTo(end - length * QPointF(std::cos(angle - kWingAngle), std::sin(angle - kWingAngle)));
                head.lineTo(end - length * QPointF(std::cos(angle + kWingAngle), std::sin(angle + kWingAngle)));
                head.closeSubpath();
                painter.fillPath(head, color(s.stroke, s.stroke.alpha * s.opacity));
            }
        }
        break;
    case AnnotationTool::brush:
        // A stroke needs two points for its first segment; a single point paints nothing here.
        if (const auto* ps = g.asPoints(); ps && ps->size() > 1) {
            QPainterPath path(toQ(m.viewPoint(ps->front())));
            for (std::size_t i = 1; i < ps->size(); ++i) {
                path.lineTo(toQ(m.viewPoint((*ps)[i])));
            }
            painter.strokePath(path, strokePen(s));
        }
        break;
    case AnnotationTool::text:
        if (const Point* p = g.asPoint(); p && a.text && finite(*p)) {
            const QPointF anchor = toQ(m.viewPoint(*p));
            painter.setFont(textFont(s, m));
            // The mapped point is the text's top left corner; the huge box merely gives the
            // alignment an origin and sets no practical limit on the size.
            const QRectF box(anchor, QSizeF(1e6, 1e6));
            if (s.textOutline.alpha > 0) {
                painter.setPen(color(s.textOutline, s.textOutline.alpha * s.opacity));
                // The four shifted copies go down first, so that the text painted afterwards
                // covers their middle and leaves just the rim.
                for (const QPointF offset : {QPointF(-1, 0), QPointF(1, 0), QPointF(0, -1), QPointF(0, 1)}) {
                    painter.drawText(box.translated(offset), kTextFlags, *a.text);
                }
            }
            painter.setPen(color(s.stroke, s.stroke.alpha * s.opacity));
            painter.drawText(box, kTextFlags, *a.text);
        }
        break;
    case AnnotationTool::number:
        if (const Point* p = g.asPoint(); p && a.text && finite(*p)) {
            const QPointF centre = toQ(m.viewPoint(*p));
            const Marker mk = marker(s, m);
            QPainterPath disc;
            disc.addEllipse(centre, mk.diameter / 2, mk.diameter / 2);
            painter.fillPath(disc, color(s.fill, s.fill.alpha * s.opacity));
            painter.setFont(canvasFont(mk.fontSize, QFont::Bold));
            painter.setPen(color(AnnotationNumberAppearance::foreground(s.fill), s.opacity));
            // Centred on the disc and twice as wide, so centred alignment puts the number in the
            // middle; a longer one may run past the box without being clipped.
            const QRectF box(centre.x() - mk.diameter, centre.y() - mk.diameter, 2 * mk.diameter, 2 * mk.diameter);
            painter.drawText(box, Qt::AlignCenter | Qt::TextDontClip, *a.text);
        }
        break;
    case AnnotationTool::mosaic:
        break;
    }
    painter.restore();
}

std::optional<QRectF> AnnotationCanvasPainter::paintedBounds(const ScreenshotAnnotation& a,
                                                             const AnnotationViewMapping& m)
{
    const AnnotationStyle& s = a.style;
    // Half of a stroke lies outside its path; two more points leave room for antialiasing. Width 4
    // gives 4.
    const double pad = strokeWidth(s) / 2 + 2;
    switch (a.tool) {
    case AnnotationTool::mosaic:
        return std::nullopt;
    case AnnotationTool::arrow:
    case AnnotationTool::line:
    case AnnotationTool::rectangle:
    case AnnotationTool::highlight:
    case AnnotationTool::ellipse:
    case AnnotationTool::brush: {
        const std::optional<Rect> bounds = AnnotationEditGeometry::editingBounds(a);
        if (!bounds || !isFinite(*bounds)) {
            return std::nullopt;
        }
        const double headPad = a.tool == AnnotationTool::arrow ? std::max(12.0, 4 * strokeWidth(s)) : 0;
        // Mitre joins of sharp brush corners reach up to twice the width beyond the path.
        const double joinPad = a.tool == AnnotationTool::brush ? 2 * strokeWidth(s) : 0;
        // At most one of the two extra pads is non-zero. An arrow of width 2 grows by 3 + 12 = 15
        // on each side.
        const double grow = pad + std::max(headPad, joinPad);
        // Growth comes after mapping because the stroke and head sizes are view points; before it
        // they would be scaled with the image.
        return toQ(m.viewRect(*bounds)).adjusted(-grow, -grow, grow, grow);
    }
    case AnnotationTool::text: {
        const Point* p = a.geometry.asPoint();
        if (!p || !a.text || !finite(*p)) {
            return std::nullopt;
        }
        const QPointF anchor = toQ(m.viewPoint(*p));
        const QFontMetricsF metrics(textFont(s, m));
        const QRectF box = metrics.boundingRect(QRectF(anchor, QSizeF(1e6, 1e6)), kTextFlags, *a.text);
        // The outline copies reach one point beyond the measured text; the other two points are
        // spare.
        return box.adjusted(-3, -3, 3, 3);
    }
    case AnnotationTool::number: {
        const Point* p = a.geometry.asPoint();
        if (!p || !a.text || !finite(*p)) {
            return std::nullopt;
        }
        const QPointF centre = toQ(m.viewPoint(*p));
        const Marker mk = marker(s, m);
        const QFontMetricsF metrics(canvasFont(mk.fontSize, QFont::Bold));
        // The number may be wider than its disc, so the larger extent wins: diameter 30, text
        // width 8 and height 16 give max(15, 4 + 16) + 2 = 22, a square of side 44.
        const double half = std::max(mk.diameter / 2, metrics.horizontalAdvance(*a.text) / 2 + metrics.height()) + 2;
        return QRectF(centre.x() - half, centre.y() - half, 2 * half, 2 * half);
    }
    }
    return std::nullopt;
}

void AnnotationCanvasPainter::drawBrushCursor(QPainter& painter, QPointF centre, double effectiveLineWidth)
{
    const double d = brushCursorDiameter(effectiveLineWidth);
    const QRectF ring(centre.x() - d / 2, centre.y() - d / 2, d, d);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    // The wide light ring goes first and the thin dark one over its centre, leaving a light edge
    // on both sides, so the cursor shows on dark and on bright pictures.
    painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.96f), 3));
    painter.drawEllipse(ring);
    painter.setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.68f), 1));
    painter.drawEllipse(ring);
    painter.restore();
}

} // namespace tavrinox
