#pragma once

// Shows a selection overlay panel through a backdrop the window system keeps (OverlayBackdrop):
// the panel's own pixels are never painted by the toolkit. Only the parts where the selection
// layers draw more than the plain veil go up, as small images painted by the layers' own
// `paint`, the same drawing the toolkit-painted panel shows; the rest is the window's
// background or the frozen screen, copied in the window system.

#include "app/capture/selection/ScreenshotSelectionLayers.h"
#include "platform/OverlayBackdrop.h"

#include <QRegion>

#include <memory>

namespace tavrinox {

class WindowSystemBackdropPresenter {
public:
    // The backdrop belongs to the panel window, which drops it when hidden.
    explicit WindowSystemBackdropPresenter(std::weak_ptr<OverlayBackdrop> backdrop);

    // Shows `area` (view coordinates) of the layers over the frozen screen at `scale` device
    // pixels per point.
    void present(const ScreenshotSelectionLayers& layers, const QRegion& area, qreal scale);
    // The window system has filled `area` with the background: shows what differs from it.
    void presentExposed(const ScreenshotSelectionLayers& layers, const QRegion& area, qreal scale);

    // The device pixels of `points` at `scale`, rounded outward.
    static QRegion devicePixelsOf(const QRegion& points, qreal scale);

private:
    std::weak_ptr<OverlayBackdrop> backdrop_;
};

} // namespace tavrinox
