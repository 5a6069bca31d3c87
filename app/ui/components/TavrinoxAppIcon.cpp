/*
 * Paints the icon in code as a square master image, hands out scaled copies and shows one in a
 * fixed-size widget. loadAppIconImage draws the master on first use, appIconImage scales it to
 * device pixels for each request, and paintEvent asks for a copy at the widget's own pixel ratio.
 * When no image can be had, the widget paints a symbol on a plain fill instead.
 */
#include "app/ui/components/TavrinoxAppIcon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <mutex>

#include "app/foundation/design/SymbolIcon.h"
#include "app/foundation/design/TavrinoxBorder.h"
#include "app/foundation/design/TavrinoxColor.h"

namespace tavrinox {
namespace {

// Kept for the process's life: 256 pixels cover the largest use (a 128-point window icon on a
// doubled display) in 256 KiB, where a 1024-pixel master held 4 MiB at rest.
constexpr int kMasterSide = 256;

QImage drawIcon(int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = side;
    const QRectF tile(0, 0, s, s);
    // Lengths are fractions of the side, so the mark keeps its proportions at any size; at 256
    // this radius is about 57 pixels.
    const QPainterPath shape = continuousRoundedRect(tile, s * 0.2237);

    QLinearGradient background(tile.topLeft(), tile.bottomRight());
    background.setColorAt(0, QColor(0x7A, 0x86, 0xF2));
    background.setColorAt(1, QColor(0x3B, 0x44, 0xB0));
    p.fillPath(shape, background);
    // A soft light from the top left gives the tile some depth.
    QRadialGradient glow(QPointF(s * 0.3, s * 0.2), s * 0.8);
    glow.setColorAt(0, QColor(255, 255, 255, 60));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillPath(shape, glow);

    // Viewfinder corners.
    QPen bracket(Qt::white, s * 0.055, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(bracket);
    // The bracket corners lie at these near and far coordinates, about 56 and 200 for a side of
    // 256.
    const qreal a = s * 0.22;
    const qreal b = s - a;
    const qreal arm = s * 0.16;
    const qreal r = s * 0.06;
    // Draws one bracket; dx and dy are 1 or -1 and point from the corner into the tile. The path
    // comes along the vertical arm, rounds the corner with `c` as the curve's control point and
    // leaves along the horizontal arm. For the top right corner, -1 and 1 send the arms left and
    // down.
    auto corner = [&](QPointF c, qreal dx, qreal dy) {
        QPainterPath path;
        path.moveTo(c.x(), c.y() + dy * arm);
        path.lineTo(c.x(), c.y() + dy * r);
        path.quadTo(c, QPointF(c.x() + dx * r, c.y()));
        path.lineTo(c.x() + dx * arm, c.y());
        p.drawPath(path);
    };
    corner({a, a}, 1, 1);
    corner({b, a}, -1, 1);
    corner({b, b}, -1, -1);
    corner({a, b}, 1, -1);

    // Shutter: a ring and a solid centre.
    const QPointF centre(s / 2, s / 2);
    p.setPen(QPen(QColor(255, 255, 255, 235), s * 0.04));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, s * 0.15, s * 0.15);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(centre, s * 0.085, s * 0.085);
    p.end();
    return image;
}

} // namespace

const std::optional<QImage>& loadAppIconImage()
{
    static std::optional<QImage> icon;
    static std::once_flag once;
    // Concurrent first callers wait here until the drawing is done. If it yields a null image, the
    // result stays empty and is not tried again.
    std::call_once(once, [] {
        QImage image = drawIcon(kMasterSide);
        if (!image.isNull()) {
            icon = std::move(image);
        }
    });
    return icon;
}

std::optional<QImage> appIconImage(int width, int height, qreal devicePixelRatio)
{
    const auto& master = loadAppIconImage();
    if (!master || width <= 0 || height <= 0) {
        return std::nullopt;
    }
    // A ratio of zero or less counts as 1. A 32 × 32 request at 1.5 becomes 48 × 48 pixels, and
    // the lower bound of 1 covers sizes that round to 0. Unequal sides stretch the square master.
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    QImage copy = master->scaled(std::max(1, static_cast<int>(std::lround(width * ratio))),
                                 std::max(1, static_cast<int>(std::lround(height * ratio))), Qt::IgnoreAspectRatio,
                                 Qt::SmoothTransformation);
    // With the ratio set, a painter treats the copy as having its logical size again instead of
    // its pixel count.
    copy.setDevicePixelRatio(ratio);
    copy.setText(QStringLiteral("Description"), QStringLiteral("Tavrinox"));
    return copy;
}

TavrinoxAppIcon::TavrinoxAppIcon(qreal size, std::optional<qreal> cornerRadius, QWidget* parent)
    : QWidget(parent), size_(size), cornerRadius_(cornerRadius)
{
    const int side = static_cast<int>(std::lround(size));
    setFixedSize(side, side);
    setAccessibleName(QStringLiteral("Tavrinox"));
}

void TavrinoxAppIcon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box(0, 0, size_, size_);
    // The clip holds for the image and the fallback alike.
    painter.setClipPath(continuousRoundedRect(box, effectiveCornerRadius()));
    const int side = static_cast<int>(std::lround(size_));
    if (const auto image = appIconImage(side, side, devicePixelRatioF())) {
        painter.drawImage(box, *image);
        return;
    }
    painter.fillRect(box, TavrinoxColor::insetBackground().resolve(this));
    SymbolIcon::paint(painter, QStringLiteral("camera.viewfinder"), box, 0.62 * size_, QFont::DemiBold,
                      TavrinoxColor::textSecondary().resolve(this));
}

} // namespace tavrinox
