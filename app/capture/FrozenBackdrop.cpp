#include "app/capture/FrozenBackdrop.h"

#include <QPainter>

#include "app/capture/DevicePixels.h"

namespace tavrinox {

void drawFrozenBackdrop(QPainter& painter, const QImage& image, QSizeF viewSize, double scale, const QRect& area)
{
    if (image.isNull()) {
        painter.fillRect(area, Qt::black);
        return;
    }
    if (isFrameAtScale(image.size(), viewSize, scale)) {
        // One image pixel per device pixel: copy, never resample.
        drawDevicePixels(painter, image, area, scale);
        return;
    }
    // The whole image over the whole view, clipped: a repaint of part of the view gives the
    // same pixels as a repaint of all of it.
    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(QRectF(QPointF(0, 0), viewSize), image);
    painter.restore();
}

} // namespace tavrinox
