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

// A position counted in `own`'s scale (how the toolkit reports a pointer that has left the window
// it was grabbed by) recounted in the scale of the screen whose pixels it lies on. The same
// position where it lies on `own`, or on no screen.
inline QPointF pointerOnItsScreen(QPointF counted, const ScreenAtScale& own, const QList<ScreenAtScale>& screens)
{
    if (QRectF(own.origin, own.points).contains(counted)) {
        return counted;
    }
    const QPointF pixel = own.origin + (counted - own.origin) * own.scale;
    for (const ScreenAtScale& screen : screens) {
        if (QRectF(screen.origin, screen.points * screen.scale).contains(pixel)) {
            return screen.origin + (pixel - screen.origin) / screen.scale;
        }
    }
    return counted;
}

} // namespace tavrinox
