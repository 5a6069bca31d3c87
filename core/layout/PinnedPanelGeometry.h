#pragma once

// Geometry of a pinned image panel: its size for an image, where it first appears, how it keeps
// its centre when the image changes, how a drag moves it, where the image sits inside it and
// where its controls and hover area lie. Global desktop coordinates with y down (the toolkit's);
// every rule here is symmetric in y, so the direction does not matter.

#include "core/geometry/Geometry.h"

#include <optional>
#include <vector>

namespace tavrinox {

struct PinnedPanelMetrics {
    PinnedPanelMetrics() = delete;

    static constexpr Size maximumContentSize{760, 540};
    static constexpr Size minimumContentSize{120, 80};
    static constexpr Rect fallbackScreenArea{0, 0, 1280, 800};
    static constexpr double minimumVisibleLength = 80;
    // Empty band between the panel's edge and the image.
    static constexpr double imageInset = 9;
    // How far outside the image the pointer still counts as over it.
    static constexpr double hoverOutset = 9;
    // The controls' corner relative to the image's top-left corner.
    static constexpr Point controlsOffset{8, 8};
    // The strip at the top-left corner where clicks reach the controls instead of moving the panel.
    static constexpr Size controlHitSize{320, 58};
};

// The panel size for an image of `imageSize` pixels: scaled down (never up) to fit `maximum`,
// each side then raised to `minimum` on its own. An image without area gets `minimum`.
Size fittedPinnedPanelSize(Size imageSize, Size maximum, Size minimum);

namespace PinnedPanelGeometry {

// The width:height the panel's image keeps while resized: the image's, limited to the ratios the
// image area of a panel between the minimum and maximum content sizes can have (a 1 x 100000
// image must not ask for a panel millions of points tall). Empty for an image without area.
Size aspectRatio(Size imageSize);

// The frame of a new panel: the fitted size centred on the main screen's available area, or on
// the fallback area when there is no screen.
Rect initialFrame(Size imageSize, std::optional<Rect> mainScreenArea);

// The frame of a new panel for a capture taken at `capture`: the image lies exactly where and as
// large as it was captured, however small (the panel's band around it included), scaled down
// about its centre to the maximum content size when larger; then kept reachable in `area`.
Rect frameAtCapture(const Rect& capture, const Rect& area);

// The area a panel is kept reachable in: the union of the screens' available areas, else the
// fallback (a screen's own area), else `last` (the frame itself).
Rect keepVisibleArea(const std::vector<Rect>& screenAreas, std::optional<Rect> fallback, const Rect& last);

// The frame for a new image: fitted size, same centre as `current`, then kept reachable in `area`.
Rect refittedFrame(const Rect& current, Size imageSize, const Rect& area);

// A drag always starts from the frame and pointer position at the press, so errors never add up.
Rect draggedFrame(const Rect& startFrame, Point startPointer, Point currentPointer, const Rect& area);

// Where the image is drawn in a view of `viewSize`: fitted into the view inset by imageInset and
// centred. Without an image or room, the whole view.
Rect imageFrame(Size viewSize, Size imageSize);

// Whether the pointer (view coordinates) is close enough to the image to show the controls.
bool isOverImage(Point pointer, const Rect& imageFrame);

// The control strip at the top-left corner of a view of `viewSize`.
Rect controlStrip(Size viewSize);

// The part of a panel's size that is not image: the band on either side. The aspect ratio holds
// for the rest, as the window manager's base size says (the whole panel kept at the image's
// ratio would shrink the image of every capture that is not square).
Size aspectBase();

// Our own aspect clamp for a resize the window manager did not constrain: the proposed size with
// the side that moved least following the other, the ratio holding for the size less `base`,
// never below `minimum`. Unchanged without an aspect ratio.
Size aspectConstrainedSize(Size proposed, Size previous, Size aspect, Size minimum, Size base = aspectBase());

} // namespace PinnedPanelGeometry

} // namespace tavrinox
