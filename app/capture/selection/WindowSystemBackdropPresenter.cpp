/*
 * Divides the requested area into three sets of device pixels that do not overlap: plain
 * background, untouched frozen screen, and the parts where the layers draw something of their own.
 * Each set goes to the backdrop by the cheapest call that shows it, and one flush ends the pass.
 */
#include "app/capture/selection/WindowSystemBackdropPresenter.h"

#include "app/foundation/PerformanceSignposts.h"

#include <QPainter>

#include <cmath>

namespace tavrinox {

WindowSystemBackdropPresenter::WindowSystemBackdropPresenter(std::weak_ptr<OverlayBackdrop> backdrop)
    : backdrop_(std::move(backdrop))
{
}

// At scale 1.5 a rectangle at x 1 and 1 wide covers 1.5 to 3.0, so it becomes pixels 1 and 2.
// Neighbouring rectangles may then overlap, which the region merges.
QRegion WindowSystemBackdropPresenter::devicePixelsOf(const QRegion& points, qreal scale)
{
    QRegion pixels;
    for (const QRect& r : points) {
        const int left = int(std::floor(r.x() * scale));
        const int top = int(std::floor(r.y() * scale));
        const int right = int(std::ceil((r.x() + r.width()) * scale));
        const int bottom = int(std::ceil((r.y() + r.height()) * scale));
        pixels += QRect(left, top, right - left, bottom - top);
    }
    return pixels;
}

void WindowSystemBackdropPresenter::present(const ScreenshotSelectionLayers& layers, const QRegion& area, qreal scale)
{
    // Holds the backdrop for the whole call. Once the panel has dropped it, presenting does
    // nothing.
    const std::shared_ptr<OverlayBackdrop> backdrop = backdrop_.lock();
    if (!backdrop || area.isEmpty()) {
        return;
    }
    PerformanceSignposter& signposter = performanceSignposter();
    const SignpostIntervalState interval =
        signposter.beginInterval(SignpostInterval::selectionOverlayDraw, PerformanceSignposter::exclusiveID);
    const QRegion wanted = devicePixelsOf(area, scale);
    const QRegion chrome = wanted & devicePixelsOf(layers.chromeRegion(), scale);
    // Rounded outward, the clear part may reach into pixels the edge band shares.
    const QRegion clear = (wanted & devicePixelsOf(layers.clearRegion(), scale)) - chrome;
    for (const QRect& r : wanted - chrome - clear) {
        backdrop->showBackground(r);
    }
    for (const QRect& r : clear) {
        backdrop->showFrozen(r);
    }
    for (const QRect& r : chrome) {
        // Painted as the toolkit paints a panel at this scale: a translation by whole device
        // pixels changes no pixel of it.
        QImage layer(r.size(), QImage::Format_ARGB32_Premultiplied);
        layer.fill(Qt::transparent);
        // Set before the painter is made, so that it draws in points while the image is measured
        // in device pixels.
        layer.setDevicePixelRatio(scale);
        {
            QPainter painter(&layer);
            // Brings the piece's corner to the image's origin, in points: a piece at pixel (300,
            // 150) at scale 1.5 shifts the drawing by (-200, -100).
            painter.translate(-QPointF(r.topLeft()) / scale);
            layers.paint(painter);
        }
        backdrop->showFrozenUnder(r, layer);
    }
    backdrop->flush();
    signposter.endInterval(SignpostInterval::selectionOverlayDraw, interval);
}

// The plain veil outside the selection is already what the background shows, so only the edge
// band, the texts and the clear inside are sent.
void WindowSystemBackdropPresenter::presentExposed(const ScreenshotSelectionLayers& layers, const QRegion& area,
                                                   qreal scale)
{
    present(layers, area & (layers.chromeRegion() + layers.clearRegion()), scale);
}

} // namespace tavrinox
