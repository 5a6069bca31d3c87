#pragma once

// The card the colour picker draws beside the pointer: the magnified pixels around the sampled
// one, a swatch, the colour's texts, the pixel position and the encoding badge. Positions are in
// the picker view's own coordinates (origin top left, y down).

#include "core/color/ColorModel.h"
#include "core/geometry/Geometry.h"

#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;

namespace tavrinox {

struct LoupeLabels {
    QString hex;
    QString detail;
    QString position;
    QString badge;
    QSizeF hexSize;
    QSizeF detailSize;
    QSizeF positionSize;
    QSizeF badgeSize;
};

// "X 12  Y 3": the image point rounded down.
QString loupePositionText(Point imagePoint);
LoupeLabels makeLoupeLabels(const ColorSample& sample, Point imagePoint);

// The card for the pointer in a view of the given size.
QRectF loupeCardFrame(const LoupeLabels& labels, QPointF pointer, QSizeF viewSize);

// Draws the whole card; `imagePoint` is the sampled pixel of `snapshot`.
void drawLoupeCard(QPainter& painter, const LoupeLabels& labels, const ColorSample& sample, const QImage& snapshot,
                   Point imagePoint, QPointF pointer, QSizeF viewSize);

} // namespace tavrinox
