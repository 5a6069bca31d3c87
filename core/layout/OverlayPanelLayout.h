#pragma once

// Places the editor's floating panels (action bar, side panels, free-floating panels) around a
// selection so that they stay on screen. Overlay view coordinates: points, y grows downwards,
// so "below" means larger y. Results are panel centres unless stated.

#include "core/geometry/Geometry.h"

#include <optional>

namespace tavrinox {

enum class OverlaySidePanelPlacement { left, right, overlapping };

enum class OverlayActionBarPlacement { below, above, screenTop, screenBottom };

struct OverlayPanelLayout {
    OverlayPanelLayout() = delete;

    static constexpr Float defaultMargin = 12;
    static constexpr Float defaultGap = 14;

    // The rectangle of `size` centred on `center`.
    static Rect frame(Point center, Size size);

    // Keeps the panel at least `margin` inside the container on each axis; a panel too large
    // for an axis is centred in the container on that axis.
    static Point clampedCenter(Point center, Size panelSize, const Rect& container, Float margin);

    // Left of the selection if it fits there, else right of it, else over it.
    static OverlaySidePanelPlacement sidePanelPlacement(const Rect& selection, Size panelSize,
                                                        const Rect& container, Float margin, Float gap);
    static Point sidePanelCenter(const Rect& selection, Size panelSize, const Rect& container, Float margin,
                                 Float gap, std::optional<OverlaySidePanelPlacement> preferredPlacement);

    // Below the selection if it fits there, else above, else pinned to the screen edge away from
    // the selection.
    static OverlayActionBarPlacement actionBarPlacement(const Rect& selection, Size panelSize,
                                                        const Rect& container, Float margin, Float gap);
    // The bar's right edge lines up with the selection's right edge.
    static Point actionBarCenter(const Rect& selection, Size panelSize, const Rect& container, Float margin,
                                 Float gap, std::optional<OverlayActionBarPlacement> preferredPlacement);

    // Next to `point`, right of and below it unless that leaves the container.
    static Point floatingPanelCenter(Point point, Size panelSize, const Rect& container, Float margin, Float gap);
};

} // namespace tavrinox
