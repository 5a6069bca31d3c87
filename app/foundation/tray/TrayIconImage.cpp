#include "app/foundation/tray/TrayIconImage.h"

#include <QPainter>

#include "app/foundation/design/SymbolIcon.h"
#include "app/foundation/tray/TrayMenuModel.h"

namespace tavrinox {

namespace {

// The symbol's shape as opaque pixels of one colour.
QImage tinted(const QImage& mask, const QColor& color)
{
    QImage image = mask;
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
    return image;
}

} // namespace

QImage trayIconImage(int side, ColorScheme desktopScheme)
{
    QImage mask(side, side, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        // One pixel of margin all round leaves room for the halo.
        const QRectF box(1, 1, side - 2, side - 2);
        // The symbol's square fills the box; its icon keeps a small margin of its own.
        const qreal pointSize = box.height() / SymbolIcon::side(1.0);
        SymbolIcon::paint(painter, QString::fromLatin1(kTrayIconSymbol), box, pointSize, QFont::DemiBold,
                          Qt::white);
    }
    const bool darkDesktop = desktopScheme == ColorScheme::dark;
    const QColor glyph = darkDesktop ? QColor(255, 255, 255) : QColor(28, 28, 30);
    const QColor halo = darkDesktop ? QColor(0, 0, 0) : QColor(255, 255, 255);
    const qreal haloOpacity = darkDesktop ? 0.45 : 0.6;

    // The halo is the shape grown by a pixel or two, laid down at one opacity.
    QImage haloLayer(side, side, QImage::Format_ARGB32_Premultiplied);
    haloLayer.fill(Qt::transparent);
    {
        QPainter painter(&haloLayer);
        const QImage haloImage = tinted(mask, halo);
        const int reach = side >= 32 ? 2 : 1;
        for (int dx = -reach; dx <= reach; ++dx) {
            for (int dy = -reach; dy <= reach; ++dy) {
                painter.drawImage(QPoint(dx, dy), haloImage);
            }
        }
    }

    QImage result(side, side, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setOpacity(haloOpacity);
    painter.drawImage(0, 0, haloLayer);
    painter.setOpacity(1);
    // The glyph replaces the halo under it rather than blending with it.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    painter.drawImage(0, 0, mask);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(0, 0, tinted(mask, glyph));
    return result;
}

QIcon trayIconFor(ColorScheme desktopScheme)
{
    QIcon icon;
    for (const int side : {16, 18, 22, 24, 32, 48, 64}) {
        icon.addPixmap(QPixmap::fromImage(trayIconImage(side, desktopScheme)));
    }
    return icon;
}

} // namespace tavrinox
