/*
 * Draws named symbols from tinted raster images. A name is looked up in SymbolTable, its row and
 * the weight choose an SVG file, and SymbolImageCache delivers that file at an exact pixel size.
 * image() gives the result to callers, while paint() works out the pixel size from the painter's
 * transform and places the image on whole device pixels.
 */
#include "app/foundation/design/SymbolIcon.h"

#include <QLoggingCategory>
#include <QMutex>
#include <QPainter>
#include <QSet>

#include <cmath>

#include "app/foundation/design/SymbolImageCache.h"
#include "app/foundation/design/SymbolTable.h"

namespace tavrinox::SymbolIcon {
namespace {

Q_LOGGING_CATEGORY(lcSymbols, "tavrinox.symbols")

// The icons' drawing fills about 80 % of their square; this makes a symbol of 16 points about as
// tall as a 16-point glyph.
constexpr qreal kSideToPointSize = 1.3;

// Returns a row in each case and reports through `known` whether it was the one asked for, so
// callers can draw first and return the flag afterwards.
const SymbolRow& rowFor(const QString& name, bool* known)
{
    const SymbolTable& table = SymbolTable::embedded();
    if (const SymbolRow* row = table.find(name)) {
        *known = true;
        return *row;
    }
    *known = false;
    static QMutex mutex;
    static QSet<QString> reported;
    {
        // Guards the set of reported names, since symbols may be drawn from more than one thread.
        QMutexLocker lock(&mutex);
        if (!reported.contains(name)) {
            reported.insert(name);
            qCWarning(lcSymbols) << "No symbol named" << name << "- drawing the stand-in";
        }
    }
    // Covers a table without the fallback row, such as the empty one left when the resource cannot
    // be opened. Static, because a reference to it is returned.
    static const SymbolRow missing{kFallbackSymbolName.toString(), QString(), SymbolWeight::line};
    const SymbolRow* fallback = table.find(kFallbackSymbolName.toString());
    return fallback ? *fallback : missing;
}

bool boldFor(QFont::Weight weight) { return weight >= QFont::DemiBold; }

// How many device pixels one logical unit of the painter covers (device pixel ratio included).
qreal devicePixelsPerUnit(const QTransform& toDevice)
{
    // Without rotation or shear the larger axis scale is taken, so the image is not too coarse on
    // either axis. Otherwise the square root of the determinant gives the mean scale by area.
    const qreal scale = toDevice.type() <= QTransform::TxScale
                            ? std::max(std::abs(toDevice.m11()), std::abs(toDevice.m22()))
                            : std::sqrt(std::abs(toDevice.determinant()));
    // paint() divides by this value, so a collapsed transform must not give zero.
    return scale > 0 ? scale : 1.0;
}

} // namespace

bool isKnown(const QString& name) { return SymbolTable::embedded().find(name) != nullptr; }

qreal side(qreal pointSize) { return pointSize * kSideToPointSize; }

QImage image(const QString& name, qreal pointSize, QFont::Weight weight, const QColor& color, qreal devicePixelRatio)
{
    bool known = false;
    const SymbolRow& row = rowFor(name, &known);
    // For 16 points at ratio 2 the side is 20.8 units, or 41.6 pixels, rounded to 42.
    const int pixels = qRound(side(pointSize) * devicePixelRatio);
    QImage rendered = SymbolImageCache::image(symbolResourcePath(row, boldFor(weight)), pixels, color);
    // QImage detaches on this write, so the cached copy keeps its own ratio.
    rendered.setDevicePixelRatio(devicePixelRatio);
    return rendered;
}

bool paint(QPainter& painter, const QString& name, const QRectF& box, qreal pointSize, QFont::Weight weight,
           const QColor& color)
{
    bool known = false;
    const SymbolRow& row = rowFor(name, &known);
    const QTransform toDevice = painter.deviceTransform();
    const qreal perUnit = devicePixelsPerUnit(toDevice);
    const int pixels = qRound(side(pointSize) * perUnit);
    const QImage rendered = SymbolImageCache::image(symbolResourcePath(row, boldFor(weight)), pixels, color);
    if (rendered.isNull()) {
        return known;
    }
    // Taken back from the rounded pixel count, not from side(): 42 pixels at scale 2 make 21 units
    // instead of 20.8, so one image pixel covers one device pixel.
    const qreal logicalSide = pixels / perUnit;
    QRectF target(box.center().x() - logicalSide / 2, box.center().y() - logicalSide / 2, logicalSide, logicalSide);
    if (toDevice.type() <= QTransform::TxScale) {
        // Whole device pixels: the image is then copied pixel for pixel, never resampled.
        const QPointF device = toDevice.map(target.topLeft());
        target.moveTopLeft(toDevice.inverted().map(QPointF(std::round(device.x()), std::round(device.y()))));
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, rendered);
    painter.restore();
    return known;
}

} // namespace tavrinox::SymbolIcon
