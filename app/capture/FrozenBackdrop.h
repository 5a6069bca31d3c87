#pragma once

// The frozen screen behind an overlay: the selection overlay, the editor and the colour picker
// show it the same way, so moving from one to the next changes no pixel of it.

#include <QImage>
#include <QRect>
#include <QSizeF>

class QPainter;

namespace tavrinox {

// Paints `area` of a view of `viewSize` points at `scale` device pixels per point with `image`,
// the frozen screen of that view: copied pixel for pixel when it is the view's frame at that
// scale, else smoothly scaled over the whole view. Without an image the area is black, as
// nothing of the desktop shows through these windows.
void drawFrozenBackdrop(QPainter& painter, const QImage& image, QSizeF viewSize, double scale, const QRect& area);

} // namespace tavrinox
