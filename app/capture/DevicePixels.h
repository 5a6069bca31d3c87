#pragma once

// Frozen screens are kept in device pixels and shown, cut and sampled through views measured in
// the toolkit's points. The toolkit rounds a screen's frame to whole points, so at a fractional
// scale the frame times the scale can miss the screen's pixels by a fraction of one.

#include <QImage>
#include <QList>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QPointF>
#include <QSize>
#include <QSizeF>

#include <algorithm>
#include <cmath>

namespace tavrinox {

// Whether an image of `pixels` is a frame of `points` at `scale` pixels per point, up to that
// rounding.
inline bool isFrameAtScale(QSize pixels, QSizeF points, double scale)
{
    if (!std::isfinite(scale) || !(scale > 0)) {
        return false;
    }
    const double slack = std::max(1.0, scale);
    return std::abs(pixels.width() - points.width() * scale) < slack
        && std::abs(pixels.height() - points.height() * scale) < slack;
}

// The device pixel under a point of a view at `scale`. The pointer sits on whole device pixels,
// which a fractional scale turns into points that multiply back to a hair below them.
inline QPoint devicePixelAt(QPointF point, double scale)
{
    constexpr double tolerance = 1e-6;
    return QPoint(int(std::floor(point.x() * scale + tolerance)), int(std::floor(point.y() * scale + tolerance)));
}

// Copies the pixels of `image` that lie under `viewRect` of a view at `scale`, where the image
// holds one pixel per device pixel from the view's origin. The part copied is widened to whole
// device pixels, so a fractional scale neither shifts nor resamples it.
inline void drawDevicePixels(QPainter& painter, const QImage& image, const QRect& viewRect, double scale)
{
    const QRect pixels =
        QRectF(QPointF(viewRect.topLeft()) * scale, QSizeF(viewRect.size()) * scale).toAlignedRect() & image.rect();
    if (pixels.isEmpty()) {
        return;
    }
    painter.drawImage(QRectF(QPointF(pixels.topLeft()) / scale, QSizeF(pixels.size()) / scale), image, QRectF(pixels));
}

// A screen as the toolkit lays screens out: its origin stays where the screen's pixels begin and
// its size is the pixels divided by its scale.
struct ScreenAtScale {
    QPointF origin;
    QSizeF points;
    double scale = 1;
};

// The screen's device pixels on the desktop (the X root), never past them: a frame rounded to
// whole points times its scale can reach a fraction of a pixel beyond.
inline QRect pixelFrame(const ScreenAtScale& screen)
{
    constexpr double tolerance = 1e-6;
    return QRect(screen.origin.toPoint(), QSize(int(std::floor(screen.points.width() * screen.scale + tolerance)),
                                                int(std::floor(screen.points.height() * screen.scale + tolerance))));
}

// The desktop pixel at a position in the toolkit's global coordinates, counted in the scale of
// the screen the position lies on: a window maps its positions to global ones through the pixels
// they fall on, so a drag its panel keeps while the pointer crosses onto a screen of another scale
// has its global positions on that screen. On no screen, one pixel per point.
inline QPoint desktopPixelAt(QPointF global, const QList<ScreenAtScale>& screens)
{
    for (const ScreenAtScale& screen : screens) {
        if (QRectF(screen.origin, screen.points).contains(global)) {
            return screen.origin.toPoint() + devicePixelAt(global - screen.origin, screen.scale);
        }
    }
    return devicePixelAt(global, 1);
}

// A desktop pixel position in the toolkit's global coordinates of `screen`.
inline QPointF globalPointOf(QPointF pixel, const ScreenAtScale& screen)
{
    return screen.origin + (pixel - screen.origin) / screen.scale;
}

// The rectangle between two desktop pixels, as a drag from one to the other spans.
inline QRect pixelsBetween(QPoint a, QPoint b)
{
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QSize(std::abs(a.x() - b.x()), std::abs(a.y() - b.y())));
}

} // namespace tavrinox
