#include "app/annotation/AnnotationOverlayChrome.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainterPath>

#include <cmath>

namespace tavrinox {

namespace {

QRectF toQ(const Rect& r) { return {r.origin.x, r.origin.y, r.size.width, r.size.height}; }
QColor srgb(double r, double g, double b, double a) { return QColor::fromRgbF(float(r), float(g), float(b), float(a)); }

constexpr double kBadgePaddingX = 8;
constexpr double kBadgePaddingY = 6;

QFont badgeFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(13);
    font.setWeight(QFont::DemiBold);
    return font;
}

QRectF badgeRect(const Rect& selection)
{
    const QFontMetricsF metrics(badgeFont());
    const QString text = AnnotationOverlayChrome::sizeBadgeText(selection);
    const QPointF origin = AnnotationOverlayChrome::sizeBadgeOrigin(selection);
    return {origin, QSizeF(metrics.horizontalAdvance(text) + 2 * kBadgePaddingX, metrics.height() + 2 * kBadgePaddingY)};
}

} // namespace

void AnnotationOverlayChrome::drawDimmingMask(QPainter& painter, QSizeF size,
                                              const std::optional<SelectionOverlayEdgeModel>& edges, double outset)
{
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    path.addRect(QRectF(QPointF(0, 0), size));
    if (edges) {
        const double radius = outset + edges->cornerRadius;
        path.addRoundedRect(toQ(edges->rect).adjusted(-outset, -outset, outset, outset), radius, radius);
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillPath(path, srgb(0, 0, 0, 0.46));
    painter.restore();
}

QString AnnotationOverlayChrome::sizeBadgeText(const Rect& s)
{
    return QStringLiteral("%1 x %2").arg(qint64(std::trunc(s.width()))).arg(qint64(std::trunc(s.height())));
}

QPointF AnnotationOverlayChrome::sizeBadgeOrigin(const Rect& s)
{
    return s.minY() > 36 ? QPointF(s.minX(), s.minY() - 34) : QPointF(s.minX(), s.maxY() + 8);
}

std::vector<QRectF> AnnotationOverlayChrome::selectionHandleRects(const Rect& r)
{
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
                                                 bool showsHandles)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    QPen outline(srgb(1, 1, 1, 0.96), 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    painter.setPen(outline);
    painter.drawRoundedRect(toQ(edges.rect), edges.cornerRadius, edges.cornerRadius);
    painter.setPen(QPen(srgb(0, 0, 0, 0.82), 1));
    painter.drawRoundedRect(toQ(edges.accentStrokeRect()), edges.accentCornerRadius(), edges.accentCornerRadius());

    const QRectF badge = badgeRect(edges.rect);
    QPainterPath badgePath;
    badgePath.addRoundedRect(badge, 6, 6);
    painter.fillPath(badgePath, srgb(0, 0, 0, 0.74));
    painter.setFont(badgeFont());
    painter.setPen(srgb(1, 1, 1, 0.96));
    painter.drawText(badge, Qt::AlignCenter, sizeBadgeText(edges.rect));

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

QRectF AnnotationOverlayChrome::selectionFrameBounds(const SelectionOverlayEdgeModel& edges)
{
    return toQ(edges.accentStrokeRect()).adjusted(-6, -6, 6, 6).united(badgeRect(edges.rect).adjusted(-1, -1, 1, 1));
}

void AnnotationOverlayChrome::drawAnnotationOutline(QPainter& painter, const Rect& outline,
                                                    const std::vector<std::pair<AnnotationEditHandle, Point>>& handles,
                                                    const QColor& accent)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPen dashed(accent, 1.5, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    dashed.setDashPattern({5 / 1.5, 3 / 1.5});  // Qt dashes are in units of the pen width
    painter.setPen(dashed);
    painter.setBrush(Qt::NoBrush);
    const QRectF r = toQ(outline);
    const QRectF sized(r.center().x() - std::max(1.0, r.width()) / 2, r.center().y() - std::max(1.0, r.height()) / 2,
                       std::max(1.0, r.width()), std::max(1.0, r.height()));
    painter.drawRoundedRect(sized, 3, 3);
    for (const auto& [handle, position] : handles) {
        const QRectF dot(position.x - 4.5, position.y - 4.5, 9, 9);
        painter.setBrush(srgb(1, 1, 1, 0.96));
        painter.setPen(QPen(accent, 2));
        painter.drawEllipse(dot);
    }
    painter.restore();
}

QRectF AnnotationOverlayChrome::annotationOutlineBounds(const Rect& outline,
                                                        const std::vector<std::pair<AnnotationEditHandle, Point>>& handles)
{
    QRectF bounds = toQ(outline).adjusted(-2, -2, 2, 2);
    for (const auto& [handle, position] : handles) {
        bounds = bounds.united(QRectF(position.x - 7, position.y - 7, 14, 14));
    }
    return bounds;
}

} // namespace tavrinox
