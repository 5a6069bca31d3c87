/*
 * Renders an SVG to a square image, recolours it and keeps the result in a bounded cache shared by
 * all callers. The mutex covers the cache but not the rendering, so a slow icon does not hold up
 * other threads; two threads may then render the same icon, and the later insert replaces the
 * earlier.
 */
#include "app/foundation/design/SymbolImageCache.h"

#include <QCache>
#include <QMutex>
#include <QPainter>
#include <QSvgRenderer>

namespace tavrinox::SymbolImageCache {
namespace {

// About a thousand 32-pixel icons.
constexpr qsizetype kCostLimitBytes = 4 * 1024 * 1024;

QImage render(const QString& svgPath, int pixelSide, const QColor& color)
{
    QSvgRenderer renderer(svgPath);
    if (!renderer.isValid()) {
        return {};
    }
    QImage image(pixelSide, pixelSide, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, which would show around the icon.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, pixelSide, pixelSide));
    // The icons are single-colour shapes: keep their coverage, take the caller's colour.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
    return image;
}

} // namespace

QImage image(const QString& svgPath, int pixelSide, const QColor& color)
{
    if (pixelSide <= 0) {
        return {};
    }
    static QMutex mutex;
    static QCache<QString, QImage> cache(kCostLimitBytes);
    const QString key = QStringLiteral("%1|%2|%3").arg(svgPath).arg(pixelSide).arg(static_cast<quint64>(color.rgba64()), 16, 16, QLatin1Char('0'));
    {
        QMutexLocker lock(&mutex);
        if (const QImage* cached = cache.object(key)) {
            // Copied while the lock is held, because a later insert may evict and delete the
            // cached object.
            return *cached;
        }
    }
    QImage rendered = render(svgPath, pixelSide, color);
    if (!rendered.isNull()) {
        QMutexLocker lock(&mutex);
        // The cache owns the copy and counts its bytes as cost. An image above the limit, such as
        // one 1025 pixels wide, is dropped at once, but the caller still gets `rendered`.
        cache.insert(key, new QImage(rendered), rendered.sizeInBytes());
    }
    return rendered;
}

} // namespace tavrinox::SymbolImageCache
