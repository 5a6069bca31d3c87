/*
 * Paints what surrounds a selection: the veil with its cut-out, the frame with size badge and
 * handles, the dashed outline of an annotation and the brush ring. Nothing is kept between calls;
 * the geometry comes in as arguments, and the public drawing functions restore the painter they
 * change. The bounds functions repeat the reach of the frame and outline drawing as fixed margins.
 * A wider pen or larger handle therefore needs its margin checked too, or a caller that repaints
 * only those bounds leaves traces behind.
 */
#include "app/annotation/AnnotationOverlayChrome.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace tavrinox {

namespace {

QRectF toQ(const Rect& r) { return {r.origin.x, r.origin.y, r.size.width, r.size.height}; }
QColor srgb(double r, double g, double b, double a) { return QColor::fromRgbF(float(r), float(g), float(b), float(a)); }

constexpr double kBadgePaddingX = 8;
constexpr double kBadgePaddingY = 6;

// Shared by measuring and drawing; with two different fonts the text would no longer fit its
// badge.
QFont badgeFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(13);
    font.setWeight(QFont::DemiBold);
    return font;
}

// Strokes a rounded rectangle as four straight bands and four small corner arcs. Same picture
// as stroking the whole path, but Qt's antialiased stroke of a screen-sized outline costs tens
// of milliseconds, which a selection drag would pay every frame.
void strokeRoundedRect(QPainter& painter, const QRectF& r, double radius, const QColor& color, double width)
{
    // Limits the radius to half the shorter side: a 100 x 10 rectangle with radius 8 gets 5, so
    // that opposite corners do not overlap.
    const double c = std::max(0.0, std::min({radius, r.width() / 2, r.height() / 2}));
    const double h = width / 2;
    painter.fillRect(QRectF(r.left() + c, r.top() - h, r.width() - 2 * c, width), color);
    painter.fillRect(QRectF(r.left() + c, r.bottom() - h, r.width() - 2 * c, width), color);
    painter.fillRect(QRectF(r.left() - h, r.top() + c, width, r.height() - 2 * c), color);
    painter.fillRect(QRectF(r.right() - h, r.top() + c, width, r.height() - 2 * c), color);
    if (c <= 0) {
        return;
    }
    QPainterPath corners;
    const QSizeF box(2 * c, 2 * c);
    // Angles run counterclockwise from three o'clock, so 90 to 180 is the top left corner. Moving
    // to the start of each arc begins a new subpath; without it, lines would join the corners.
    corners.arcMoveTo(QRectF(r.topLeft(), box), 90);
    corners.arcTo(QRectF(r.topLeft(), box), 90, 90);
    corners.arcMoveTo(QRectF(QPointF(r.right() - 2 * c, r.top()), box), 0);
    corners.arcTo(QRectF(QPointF(r.right() - 2 * c, r.top()), box), 0, 90);
    corners.arcMoveTo(QRectF(QPointF(r.left(), r.bottom() - 2 * c), box), 180);
    corners.arcTo(QRectF(QPointF(r.left(), r.bottom() - 2 * c), box), 180, 90);
    corners.arcMoveTo(QRectF(QPointF(r.right() - 2 * c, r.bottom() - 2 * c), box), 270);
    corners.arcTo(QRectF(QPointF(r.right() - 2 * c, r.bottom() - 2 * c), box), 270, 90);
    // Flat caps end the arcs right where the bands begin. Longer caps would paint the translucent
    // colour twice there and show as denser spots.
    painter.strokePath(corners, QPen(color, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
}

// Used for both painting and bounds, so the two agree as the text grows with the number of digits.
QRectF badgeRect(const Rect& selection, Size imagePixels)
{
    const QFontMetricsF metrics(badgeFont());
    const QString text = AnnotationOverlayChrome::sizeBadgeText(imagePixels);
    const QPointF origin = AnnotationOverlayChrome::sizeBadgeOrigin(selection);
    return {origin, QSizeF(metrics.horizontalAdvance(text) + 2 * kBadgePaddingX, metrics.height() + 2 * kBadgePaddingY)};
}

} // namespace

void AnnotationOverlayChrome::drawDimmingMask(QPainter& painter, QSizeF size,
                                              const std::optional<SelectionOverlayEdgeModel>& edges, double outset)
{
    const QColor veil = srgb(0, 0, 0, 0.46);
    const QRectF canvas(QPointF(0, 0), size);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (!edges) {
        painter.fillRect(canvas, veil);
        painter.restore();
        return;
    }
    // Adding the outset keeps the corner concentric with the selection's: radius 10 with outset 2
    // gives 12.
    const double radius = outset + edges->cornerRadius;
    const QRectF cut = toQ(edges->rect).adjusted(-outset, -outset, outset, outset);
    const QRectF aligned = cut.toAlignedRect();
    // The cheap way needs edges on whole points, since antialiased rectangles that meet at 10.5
    // would leave a visible seam. It also needs the cut-out inside the canvas: a left edge at -5
    // would give the left band a negative width.
    if (aligned != cut || !canvas.contains(cut)) {
        QPainterPath path;
        // With the odd-even rule the area inside both shapes is left unfilled, which makes the
        // hole.
        path.setFillRule(Qt::OddEvenFill);
        path.addRect(canvas);
        path.addRoundedRect(cut, radius, radius);
        painter.fillPath(path, veil);
        painter.restore();
        return;
    }
    // The same picture, cheaper: plain rectangles around the cut-out and antialiased fills only
    // in its four rounded corners (a full-screen antialiased path costs a frame on a 4K screen).
    painter.fillRect(QRectF(0, 0, size.width(), cut.top()), veil);
    painter.fillRect(QRectF(0, cut.bottom(), size.width(), size.height() - cut.bottom()), veil);
    // The side bands are only as high as the cut-out, because the top and bottom bands already
    // span the full width. An overlap would darken the translucent veil.
    painter.fillRect(QRectF(0, cut.top(), cut.left(), cut.height()), veil);
    painter.fillRect(QRectF(cut.right(), cut.top(), size.width() - cut.right(), cut.height()), veil);
    // Limited to half of each side so that the corner squares do not overlap: a 100 x 16 cut-out
    // with radius 12 gets squares of 8.
    const double corner = std::min({radius, cut.width() / 2, cut.height() / 2});
    if (corner > 0) {
        QPainterPath rounded;
        rounded.addRoundedRect(cut, radius, radius);
        for (const QPointF& origin : {cut.topLeft(), QPointF(cut.right() - corner, cut.top()),
                                      QPointF(cut.left(), cut.bottom() - corner),
                                      QPointF(cut.right() - corner, cut.bottom() - corner)}) {
            QPainterPath square;
            square.addRect(QRectF(origin, QSizeF(corner, corner)));
            // What remains of the square is the sliver outside the arc, the one part the four
            // bands left bare.
            painter.fillPath(square.subtracted(rounded), veil);
        }
    }
    painter.restore();
}

QString AnnotationOverlayChrome::sizeBadgeText(Size imagePixels)
{
    // Drops the sign and the fraction, so -1919.7 shows as 1919. Infinity and NaN become 0, as
    // converting them to an integer is undefined.
    const auto whole = [](double v) { return std::isfinite(v) ? qint64(std::trunc(std::fabs(v))) : qint64(0); };
    return QStringLiteral("%1 x %2").arg(whole(imagePixels.width)).arg(whole(imagePixels.height));
}

QPointF AnnotationOverlayChrome::sizeBadgeOrigin(const Rect& s)
{
    // Sits above the selection when there is room, else below it: a top of 50 gives 16, while a
    // top of 20 with a bottom of 300 gives 308. The limit of 36 keeps more than 2 points free
    // above the badge.
    return s.minY() > 36 ? QPointF(s.minX(), s.minY() - 34) : QPointF(s.minX(), s.maxY() + 8);
}

std::vector<QRectF> AnnotationOverlayChrome::selectionHandleRects(const Rect& r)
{
    // Clockwise on screen from the top left, with corners and edge midpoints taking turns.
    const QPointF centres[] = {{r.minX(), r.minY()}, {r.midX(), r.minY()}, {r.maxX(), r.minY()},
                               {r.maxX(), r.midY()}, {r.maxX(), r.maxY()}, {r.midX(), r.maxY()},
                               {r.minX(), r.maxY()}, {r.minX(), r.midY()}};
    std::vector<QRectF> rects;
    for (const QPointF& c : centres) {
        rects.emplace_back(c.x() - 4, c.y() - 4, 8, 8);
    }
    return rects;
}

void AnnotationOverlayChrome::drawSelectionFrame(QPainter& painter, const SelectionOverlayEdgeModel& edges,
                                                 Size imagePixels, bool showsHandles)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    strokeRoundedRect(painter, toQ(edges.rect), edges.cornerRadius, srgb(1, 1, 1, 0.96), 2);
    // Drawn after the white line so that it stays on top wherever the two overlap.
    strokeRoundedRect(painter, toQ(edges.accentStrokeRect()), edges.accentCornerRadius(), srgb(0, 0, 0, 0.82), 1);

    const QRectF badge = badgeRect(edges.rect, imagePixels);
    QPainterPath badgePath;
    badgePath.addRoundedRect(badge, 6, 6);
    painter.fillPath(badgePath, srgb(0, 0, 0, 0.74));
    painter.setFont(badgeFont());
    painter.setPen(srgb(1, 1, 1, 0.96));
    painter.drawText(badge, Qt::AlignCenter, sizeBadgeText(imagePixels));

    if (showsHandles) {
        for (const QRectF& handle : selectionHandleRects(edges.rect)) {
            QPainterPath path;
            path.addRoundedRect(handle, 2, 2);
            painter.fillPath(path, srgb(1, 1, 1, 0.96));
            painter.strokePath(path, QPen(srgb(0, 0, 0, 0.74 * 0.62), 1));
        }
    }
    painter.restore();
}

QRectF AnnotationOverlayChrome::selectionFrameBounds(const SelectionOverlayEdgeModel& edges, Size imagePixels)
{
    // Handles reach 4.5 points past the selection, half their size plus half the pen, and are
    // counted whether shown or not. The badge is added separately because it lies outside the
    // frame.
    return toQ(edges.accentStrokeRect())
        .adjusted(-6, -6, 6, 6)
        .united(badgeRect(edges.rect, imagePixels).adjusted(-1, -1, 1, 1));
}

void AnnotationOverlayChrome::drawAnnotationOutline(QPainter& painter, const Rect& outline,
                                                    const std::vector<std::pair<AnnotationEditHandle, Point>>& handles,
                                                    const QColor& accent)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPen dashed(accent, 1.5, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    // Gives dashes of 5 points and gaps of 3; the divisors must follow the pen width if that
    // changes.
    dashed.setDashPattern({5 / 1.5, 3 / 1.5});  // Qt dashes are in units of the pen width
    painter.setPen(dashed);
    painter.setBrush(Qt::NoBrush);
    const QRectF r = toQ(outline);
    // Keeps at least 1 point each way around the centre, so a flat outline at y 40 is drawn from
    // 39.5 to 40.5 instead of collapsing.
    const QRectF sized(r.center().x() - std::max(1.0, r.width()) / 2, r.center().y() - std::max(1.0, r.height()) / 2,
                       std::max(1.0, r.width()), std::max(1.0, r.height()));
    painter.drawRoundedRect(sized, 3, 3);
    for (const auto& [handle, position] : handles) {
        const QRectF dot(position.x - 4.5, position.y - 4.5, 9, 9);
        painter.setBrush(srgb(1, 1, 1, 0.96));
        // Replaces the dashed pen, so the dots get a solid ring.
        painter.setPen(QPen(accent, 2));
        painter.drawEllipse(dot);
    }
    painter.restore();
}

QRectF AnnotationOverlayChrome::annotationOutlineBounds(const Rect& outline,
                                                        const std::vector<std::pair<AnnotationEditHandle, Point>>& handles)
{
    // The outline reaches at most 1.25 points out: half the pen, 0.75, plus 0.5 when a zero size
    // is widened.
    QRectF bounds = toQ(outline).adjusted(-2, -2, 2, 2);
    for (const auto& [handle, position] : handles) {
        // A dot reaches 5.5 points from its centre, 4.5 plus half its pen, so 7 leaves room for
        // antialiasing.
        bounds = bounds.united(QRectF(position.x - 7, position.y - 7, 14, 14));
    }
    return bounds;
}

void AnnotationOverlayChrome::drawBrushCursor(QPainter& painter, QPointF centre, double effectiveLineWidth)
{
    const double d = brushCursorDiameter(effectiveLineWidth);
    const QRectF ring(centre.x() - d / 2, centre.y() - d / 2, d, d);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    // The wide light ring goes first and the thin dark one over its middle, leaving 1 point of
    // light on both sides, so the cursor shows on bright and dark pictures alike.
    painter.setPen(QPen(srgb(1, 1, 1, 0.96), 3));
    painter.drawEllipse(ring);
    painter.setPen(QPen(srgb(0, 0, 0, 0.68), 1));
    painter.drawEllipse(ring);
    painter.restore();
}

} // namespace tavrinox
