/*
 * Measures, places and paints the picker's card. makeLoupeLabels builds the texts and measures
 * them, loupeCardFrame turns those widths and the pointer into a rectangle, and drawLoupeCard
 * paints the shadow, body, magnifier, swatch and texts inside it. LoupeCardGeometry counts y
 * upwards from the bottom of the view, so the pointer and the rectangles are flipped on the way in
 * and out. The fonts and the latest shadow image stay in function statics between paints.
 */
#include "app/color/ColorPickerLoupeCard.h"

#include "core/color/ColorLoupeGeometry.h"
#include "core/color/ColorValues.h"
#include "core/style/ShadowBlur.h"
#include "core/color/LoupeCardGeometry.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace tavrinox {

namespace {

// Passed to cropRect as the side of the magnified area, in snapshot pixels; an odd number has a
// middle pixel.
constexpr int kMagnifiedSide = 11;

QFont monospaced(int pixelSize, QFont::Weight weight)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::Monospace);
    // Sized in pixels, not points, so the text keeps to the fixed row heights used in
    // drawLoupeCard.
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

QFont proportional(int pixelSize, QFont::Weight weight)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

const QFont& hexFont()
{
    // Created on first use, because the font database needs a running application, and then reused
    // for each paint.
    static const QFont font = monospaced(15, QFont::DemiBold);
    return font;
}
const QFont& detailFont()
{
    static const QFont font = monospaced(11, QFont::Normal);
    return font;
}
const QFont& positionFont()
{
    static const QFont font = monospaced(10, QFont::Medium);
    return font;
}
const QFont& badgeFont()
{
    static const QFont font = proportional(10, QFont::DemiBold);
    return font;
}

QColor white(double alpha) { return QColor::fromRgbF(1, 1, 1, float(alpha)); }
QColor black(double alpha) { return QColor::fromRgbF(0, 0, 0, float(alpha)); }

// The width is the text's advance and the height is the font's line height, whatever letters the
// text holds.
QSizeF measure(const QFont& font, const QString& text)
{
    const QFontMetricsF metrics(font);
    return QSizeF(metrics.horizontalAdvance(text), metrics.height());
}

// The card geometry works with y up; the view has y down.
Rect flipped(const QRectF& r, qreal height) { return Rect(r.x(), height - r.y() - r.height(), r.width(), r.height()); }
// The upper edge in one system is `height` minus the far edge in the other: in a view 100 high, y
// from 10 to 30 upwards becomes a top of 70 with height 20. Flipping twice gives the first
// rectangle back.
QRectF flipped(const Rect& r, qreal height)
{
    return QRectF(r.minX(), height - r.maxY(), r.width(), r.height());
}

Float labelWidthOf(const LoupeLabels& labels)
{
    return LoupeCardGeometry::labelWidth(labels.hexSize.width(), labels.detailSize.width(), labels.positionSize.width(),
                                         labels.badgeSize.width());
}

// The card's soft shadow (blur 24, 8 down), made once per card size: the card moves with every
// pointer event, its size rarely changes.
const QImage& cardShadow(QSizeF size, qreal devicePixelRatio, QPointF& offset)
{
    // One entry is kept, and a new card size or pixel ratio replaces it. The reference returned
    // below refers to this image, so it shows the new content after a rebuild.
    static QImage cached;
    static QSizeF cachedSize;
    static qreal cachedRatio = 0;
    constexpr qreal kBlur = 24;
    const qreal spread = std::ceil(kBlur * 2);
    // Leads from the card's top left to the image's: 48 left and 48 - 8 = 40 up. It is set before
    // the cache test because the caller needs it on a hit as well.
    offset = QPointF(-spread, -spread + 8);
    if (cached.isNull() || cachedSize != size || cachedRatio != devicePixelRatio) {
        const QSize pixels(int(std::ceil((size.width() + 2 * spread) * devicePixelRatio)),
                           int(std::ceil((size.height() + 2 * spread) * devicePixelRatio)));
        QImage coverage(pixels, QImage::Format_Alpha8);
        coverage.fill(0);
        {
            QPainter p(&coverage);
            p.setRenderHint(QPainter::Antialiasing);
            p.scale(devicePixelRatio, devicePixelRatio);
            QPainterPath shape;
            // The corner radius has to match the body painted by drawCard, or the shadow would not
            // follow its corners.
            shape.addRoundedRect(QRectF(QPointF(spread, spread), size), 16, 16);
            p.fillPath(shape, Qt::white);
        }
        blurCoverage(coverage.bits(), coverage.width(), coverage.height(), coverage.bytesPerLine(),
                     kBlur * devicePixelRatio);
        QImage tinted(pixels, QImage::Format_ARGB32_Premultiplied);
        tinted.fill(black(0.34));
        {
            QPainter p(&tinted);
            // Leaves the tint only where the blurred mask has coverage, scaled by that coverage.
            p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            p.drawImage(0, 0, coverage);
        }
        // Applied last, so that drawing the mask into this image was still pixel for pixel.
        tinted.setDevicePixelRatio(devicePixelRatio);
        cached = tinted;
        cachedSize = size;
        cachedRatio = devicePixelRatio;
    }
    return cached;
}

void drawCard(QPainter& painter, const QRectF& card)
{
    QPainterPath path;
    path.addRoundedRect(card, 16, 16);
    QPointF offset;
    const QImage& shadow = cardShadow(card.size(), painter.device() ? painter.device()->devicePixelRatioF() : 1, offset);
    painter.drawImage(card.topLeft() + offset, shadow);
    painter.fillPath(path, QColor(23, 24, 27));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(white(0.18), 1));
    painter.drawPath(path);
    painter.setPen(QPen(white(0.06), 1));
    // A fainter second line, one unit further in; the radius drops from 16 to 15 to stay parallel
    // with the outer one.
    painter.drawRoundedRect(card.adjusted(1, 1, -1, -1), 15, 15);
}

void drawMagnifiedPixels(QPainter& painter, const QImage& snapshot, const Rect& crop, Point imagePoint,
                         const QRectF& dest)
{
    const QImage pixels = snapshot.copy(QRect(int(crop.minX()), int(crop.minY()), int(crop.width()), int(crop.height())));
    // A null snapshot gives a null copy, so a screen without a photograph keeps an empty well and
    // gets no grid or marker.
    if (pixels.isNull()) {
        return;
    }
    painter.save();
    QPainterPath clip;
    clip.addRoundedRect(dest, 10, 10);
    painter.setClipPath(clip);
    // Without smoothing each snapshot pixel becomes a flat block with sharp edges instead of
    // blending into its neighbours.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(dest, pixels);
    painter.restore();

    const int columns = int(crop.width());
    const int rows = int(crop.height());
    const qreal cw = dest.width() / columns;
    const qreal ch = dest.height() / rows;
    // Grid lines need at least two cells each way and cells of 5 units or more, so 11 columns need
    // a width of 55; smaller cells would be crowded by the lines.
    if (columns >= 2 && rows >= 2 && cw >= 5 && ch >= 5) {
        QPainterPath grid;
        for (int i = 1; i < columns; ++i) {
            grid.moveTo(dest.left() + i * cw, dest.top());
            grid.lineTo(dest.left() + i * cw, dest.bottom());
        }
        for (int i = 1; i < rows; ++i) {
            grid.moveTo(dest.left(), dest.top() + i * ch);
            grid.lineTo(dest.right(), dest.top() + i * ch);
        }
        painter.setPen(QPen(black(0.14), 0.5));
        painter.drawPath(grid);
    }
    // The marked cell is computed from the crop, not assumed to be the middle one. A point at x
    // 105.7 in a crop starting at 100 marks column 5.
    const qreal column = std::floor(imagePoint.x) - crop.minX();
    const qreal row = std::floor(imagePoint.y) - crop.minY();
    const QRectF cell = QRectF(dest.left() + column * cw, dest.top() + row * ch, cw, ch).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setBrush(Qt::NoBrush);
    // The wide dark line under the narrow light one leaves a dark edge of 1 on both sides, so the
    // marker shows on light and dark pixels.
    painter.setPen(QPen(black(0.94), 3));
    painter.drawRect(cell);
    painter.setPen(QPen(white(0.92), 1));
    painter.drawRect(cell);
}

} // namespace

QString loupePositionText(Point imagePoint)
{
    // Flooring differs from a plain cast below zero: -0.5 becomes -1, not 0.
    return QStringLiteral("X %1  Y %2")
        .arg(qint64(std::floor(imagePoint.x)))
        .arg(qint64(std::floor(imagePoint.y)));
}

LoupeLabels makeLoupeLabels(const ColorSample& sample, Point imagePoint)
{
    LoupeLabels labels;
    labels.hex = sample.color.hexString();
    labels.detail = sample.color.rgbString();
    labels.position = loupePositionText(imagePoint);
    labels.badge = colorSpaceLabel(sample.encoding);
    // Each text is measured in the font drawLoupeCard draws it with; changing a font in one place
    // only would make the card's width wrong.
    labels.hexSize = measure(hexFont(), labels.hex);
    labels.detailSize = measure(detailFont(), labels.detail);
    labels.positionSize = measure(positionFont(), labels.position);
    labels.badgeSize = measure(badgeFont(), labels.badge);
    return labels;
}

QRectF loupeCardFrame(const LoupeLabels& labels, QPointF pointer, QSizeF viewSize)
{
    const Rect bounds(0, 0, viewSize.width(), viewSize.height());
    const Rect card = LoupeCardGeometry::cardFrame(Point{pointer.x(), viewSize.height() - pointer.y()}, bounds,
                                                   labelWidthOf(labels));
    return flipped(card, viewSize.height());
}

void drawLoupeCard(QPainter& painter, const LoupeLabels& labels, const ColorSample& sample, const QImage& snapshot,
                   Point imagePoint, QPointF pointer, QSizeF viewSize)
{
    const qreal height = viewSize.height();
    // Worked out from the same inputs as a direct call to loupeCardFrame, so both give the same
    // rectangle. The shadow reaches beyond it: 48 to the sides, 40 up and 56 down.
    const QRectF cardQ = loupeCardFrame(labels, pointer, viewSize);
    const Rect card = flipped(cardQ, height);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    drawCard(painter, cardQ);

    const Rect magnifier = LoupeCardGeometry::magnifierRect(card);
    const QRectF magnifierQ = flipped(magnifier, height);
    QPainterPath well;
    well.addRoundedRect(magnifierQ, 12, 12);
    painter.fillPath(well, black(0.42));
    const Rect crop = ColorLoupeGeometry::cropRect(
        imagePoint, Size{double(snapshot.width()), double(snapshot.height())}, kMagnifiedSide);
    // The inset of 2 leaves a dark rim of the well, and the clip radius of 10 follows from the
    // well's 12.
    drawMagnifiedPixels(painter, snapshot, crop, imagePoint, magnifierQ.adjusted(2, 2, -2, -2));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(white(0.24), 1));
    // Half a unit inwards puts the outer edge of the 1-wide line on the well's edge.
    painter.drawRoundedRect(magnifierQ.adjusted(0.5, 0.5, -0.5, -0.5), 11.5, 11.5);

    const Rect text = LoupeCardGeometry::textRect(card);
    const QRectF swatch = flipped(LoupeCardGeometry::swatchRect(text), height);
    const RGBColor& c = sample.color;
    painter.setPen(QPen(white(0.18), 1));
    painter.setBrush(QColor::fromRgbF(float(c.red), float(c.green), float(c.blue), float(c.alpha)));
    painter.drawRoundedRect(swatch, 8, 8);
    // With y counted upwards, this line lies 32 above the bottom of the text area.
    painter.fillRect(flipped(Rect(text.minX(), text.minY() + 32, text.width(), 1), height), white(0.12));

    if (text.width() > 0 && text.height() > 0) {
        const QRectF textQ = flipped(text, height);
        // Texts longer than the area are cut off here instead of running over the card's edge.
        painter.setClipRect(textQ);
        const qreal x = LoupeCardGeometry::labelX(text);
        const qreal textWidth = std::max<qreal>(0, text.maxX() - x);
        painter.setFont(hexFont());
        painter.setPen(white(0.96));
        // The hex text takes the band from 4 to 24 below the top of the area and the detail text
        // the one from 25 to 43, so they do not overlap.
        painter.drawText(flipped(Rect(x, text.maxY() - 24, textWidth, 20), height), Qt::AlignLeft | Qt::AlignVCenter,
                         labels.hex);
        painter.setFont(detailFont());
        painter.setPen(white(0.76));
        painter.drawText(flipped(Rect(x, text.maxY() - 43, textWidth, 18), height), Qt::AlignLeft | Qt::AlignVCenter,
                         labels.detail);
        const Rect badge = LoupeCardGeometry::badgeRect(text, labels.badgeSize.width());
        painter.setFont(positionFont());
        painter.setPen(white(0.68));
        // The position text gets what the badge leaves, less a gap of 10, and no width at all when
        // the badge needs the whole row.
        painter.drawText(
            flipped(Rect(text.minX(), text.minY() + 5, std::max<qreal>(0, badge.minX() - 10 - text.minX()), 18), height),
            Qt::AlignLeft | Qt::AlignVCenter, labels.position);
        const QRectF badgeQ = flipped(badge, height);
        painter.setPen(Qt::NoPen);
        painter.setBrush(white(0.10));
        painter.drawRoundedRect(badgeQ, 6, 6);
        painter.setFont(badgeFont());
        painter.setPen(white(0.86));
        painter.drawText(badgeQ, Qt::AlignCenter, labels.badge);
    }
    // Also lifts the text clip, which would otherwise limit whatever the caller paints next.
    painter.restore();
}

} // namespace tavrinox
