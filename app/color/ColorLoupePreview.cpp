/*
 * Paints the swatch from back to front: the disc's shadow, the disc with its border, the shaded
 * cells clipped to a circle, then the centre mark over its halo. Both shadows come from
 * paintShadow, which draws a coverage mask, blurs it and uses it to cut out a flat colour. The
 * colour is the only state, and setRgb schedules a repaint when it really changes.
 */
#include "app/color/ColorLoupePreview.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

#include "app/foundation/design/TavrinoxColor.h"
#include "core/color/ColorValues.h"
#include "core/style/ShadowBlur.h"

namespace tavrinox {

namespace {

constexpr qreal kBorderWidth = 1.4;
constexpr qreal kDiscShadowBlur = 14;
constexpr qreal kDiscShadowOffsetY = 8;
constexpr qreal kMarkLineWidth = 1.4;
constexpr qreal kMarkShadowBlur = 1;

// The colour's own alpha is dropped, so a translucent colour is shown opaque.
QColor srgbColor(const RGBColor& color)
{
    return QColor::fromRgbF(float(color.red), float(color.green), float(color.blue), 1.0f);
}

// Paints `shape` (filled, or stroked when `strokeWidth` > 0) as a blurred shadow of `color`,
// moved by `offset`; blurred at device resolution so it stays smooth on high-density screens.
void paintShadow(QPainter& painter, const QPainterPath& shape, qreal strokeWidth, const QColor& color,
                 qreal blur, QPointF offset, qreal devicePixelRatio)
{
    if (color.alpha() == 0)
        return;
    // Room for the blur to fade out on each side: ceil(14 * 2 + 0) = 28 for the disc, ceil(1 * 2 +
    // 1.4) = 4 for the mark.
    const qreal spread = std::ceil(blur * 2 + strokeWidth);
    const QRectF area = shape.boundingRect().adjusted(-spread, -spread, spread, spread).translated(offset);
    const QSize pixels(int(std::ceil(area.width() * devicePixelRatio)), int(std::ceil(area.height() * devicePixelRatio)));
    if (pixels.isEmpty())
        return;

    QImage coverage(pixels, QImage::Format_Alpha8);
    coverage.fill(0);
    {
        // The inner scope ends this painter before the mask's bytes are handed to the blur.
        QPainter p(&coverage);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(devicePixelRatio, devicePixelRatio);
        // `area` already includes the offset, so this leaves the shape exactly `spread` inside the
        // buffer's top left corner.
        p.translate(offset - area.topLeft());
        if (strokeWidth > 0)
            p.strokePath(shape, QPen(Qt::white, strokeWidth));
        else
            p.fillPath(shape, Qt::white);
    }
    blurCoverage(coverage.bits(), coverage.width(), coverage.height(), coverage.bytesPerLine(),
                 blur * devicePixelRatio);

    QImage tinted(pixels, QImage::Format_ARGB32_Premultiplied);
    tinted.fill(color);
    {
        QPainter p(&tinted);
        // Keeps the flat colour only in proportion to the mask's alpha.
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.drawImage(0, 0, coverage);
    }
    // Set after the mask is drawn, because a ratio set earlier would have scaled that drawing too.
    tinted.setDevicePixelRatio(devicePixelRatio);
    painter.drawImage(area.topLeft(), tinted);
}

} // namespace

ColorLoupePreview::ColorLoupePreview(const RGBColor& rgb, QWidget* parent) : QWidget(parent), rgb_(rgb)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void ColorLoupePreview::setRgb(const RGBColor& rgb)
{
    if (rgb == rgb_)
        return;
    rgb_ = rgb;
    update();
}

QSize ColorLoupePreview::sizeHint() const
{
    // 132 + 2 * 30 = 192 on each side.
    const int side = int(kDiscDiameter + 2 * kShadowMargin);
    return {side, side};
}

QSize ColorLoupePreview::minimumSizeHint() const
{
    return sizeHint();
}

QRectF ColorLoupePreview::gridRect(const QRectF& bounds)
{
    const qreal side = kCellSide * kLoupePreviewGridSide;
    return {bounds.center().x() - side / 2, bounds.center().y() - side / 2, side, side};
}

void ColorLoupePreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    const QPointF centre = bounds.center();
    const qreal dpr = devicePixelRatioF();

    // Disc with its drop shadow and hairline border.
    QPainterPath disc;
    disc.addEllipse(centre, kDiscDiameter / 2, kDiscDiameter / 2);
    paintShadow(painter, disc, 0, TavrinoxColor::shadow().resolve(this), kDiscShadowBlur,
                QPointF(0, kDiscShadowOffsetY), dpr);
    painter.fillPath(disc, TavrinoxColor::cardBackground().resolve(this));
    painter.strokePath(disc, QPen(TavrinoxColor::border().resolve(this), kBorderWidth));

    // Shaded cells, darker towards the top left and lighter towards the bottom right.
    const QRectF grid = gridRect(bounds);
    QPainterPath gridClip;
    gridClip.addEllipse(grid);
    // The saved state covers both the clip and the switched-off antialiasing, neither of which may
    // reach the centre mark.
    painter.save();
    painter.setClipPath(gridClip);
    // Cells are filled without antialiasing so no seams show between neighbours.
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int index = 0; index < kLoupePreviewGridSide * kLoupePreviewGridSide; ++index) {
        // Cells run row by row: in a grid 5 wide, index 7 is row 1, column 2.
        const int row = index / kLoupePreviewGridSide;
        const int column = index % kLoupePreviewGridSide;
        const QRectF cell(grid.left() + column * kCellSide, grid.top() + row * kCellSide, kCellSide, kCellSide);
        painter.fillRect(cell, srgbColor(loupePreviewCellColor(rgb_, index)));
    }
    painter.restore();

    // Centre-cell marker, white with a faint dark halo so it reads on light colours too.
    QPainterPath mark;
    // The mark is 12 wide in a cell of 21, which leaves 4.5 of the cell's colour around it.
    mark.addRect(QRectF(centre.x() - kCentreMarkSide / 2, centre.y() - kCentreMarkSide / 2, kCentreMarkSide,
                        kCentreMarkSide));
    // Passing the line width makes only the outline cast the halo; a filled shape would darken the
    // colour inside the mark.
    paintShadow(painter, mark, kMarkLineWidth, QColor::fromRgbF(0, 0, 0, 0.45f), kMarkShadowBlur, QPointF(), dpr);
    QPen markPen(QColor::fromRgbF(1, 1, 1, 0.96f), kMarkLineWidth);
    markPen.setJoinStyle(Qt::MiterJoin);
    painter.strokePath(mark, markPen);
}

} // namespace tavrinox
