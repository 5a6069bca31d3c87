/*
 * Chooses a side for a panel from the room around a selection, turns that side into a centre and
 * clamps the centre to the container. Choosing and positioning are separate functions, so a caller
 * can keep an earlier choice and pass it back as the preferred placement while the selection
 * changes. The fit tests look at one axis only; the final clamp handles both. Keeping the panel
 * inside takes priority over the gap, so a panel may cover its selection.
 */
#include "core/layout/OverlayPanelLayout.h"

#include <algorithm>

namespace tavrinox {

namespace {

// Works on centres, so the allowed range shrinks by half the panel as well as the margin at each
// end.
Float clampedCoordinate(Float value, Float half, Float containerMin, Float containerMax, Float margin)
{
    const Float lower = containerMin + margin + half;
    const Float upper = containerMax - margin - half;
    // Must come before the ordinary clamp, which would return `upper` for a reversed range. For a
    // container from 0 to 100, margin 12 and half 60, the limits are 72 and 28; their mean is 50,
    // the container's middle, as margin and half cancel out.
    if (lower > upper) {
        return (lower + upper) / 2;
    }
    return std::min(std::max(value, lower), upper);
}

} // namespace

Rect OverlayPanelLayout::frame(Point center, Size size)
{
    return Rect(center.x - size.width / 2, center.y - size.height / 2, size.width, size.height);
}

Point OverlayPanelLayout::clampedCenter(Point center, Size panelSize, const Rect& container, Float margin)
{
    return Point{
        clampedCoordinate(center.x, panelSize.width / 2, container.minX(), container.maxX(), margin),
        clampedCoordinate(center.y, panelSize.height / 2, container.minY(), container.maxY(), margin),
    };
}

OverlaySidePanelPlacement OverlayPanelLayout::sidePanelPlacement(const Rect& selection, Size panelSize,
                                                                 const Rect& container, Float margin, Float gap)
{
    // An exact fit counts. With panel width 226, gap 14 and margin 12 in a container starting at
    // 0, a selection at x 252 still takes the left side, while one at 251 goes on to try the
    // right.
    if (selection.minX() - gap - panelSize.width >= container.minX() + margin) {
        return OverlaySidePanelPlacement::left;
    }
    if (container.maxX() - margin >= selection.maxX() + gap + panelSize.width) {
        return OverlaySidePanelPlacement::right;
    }
    return OverlaySidePanelPlacement::overlapping;
}

Point OverlayPanelLayout::sidePanelCenter(const Rect& selection, Size panelSize, const Rect& container,
                                          Float margin, Float gap,
                                          std::optional<OverlaySidePanelPlacement> preferredPlacement)
{
    // A preferred placement is used without testing whether it still fits. If the selection has
    // since grown towards the edge, the clamp at the end pulls the panel back, possibly over the
    // selection.
    const OverlaySidePanelPlacement placement =
        preferredPlacement.value_or(sidePanelPlacement(selection, panelSize, container, margin, gap));
    Float x = selection.midX();
    switch (placement) {
    case OverlaySidePanelPlacement::left:
        x = selection.minX() - gap - panelSize.width / 2;
        break;
    case OverlaySidePanelPlacement::right:
        x = selection.maxX() + gap + panelSize.width / 2;
        break;
    // Keeps `x` at the selection's middle, which the clamp may still shift.
    case OverlaySidePanelPlacement::overlapping:
        break;
    }
    return clampedCenter(Point{x, selection.midY()}, panelSize, container, margin);
}

OverlayActionBarPlacement OverlayPanelLayout::actionBarPlacement(const Rect& selection, Size panelSize,
                                                                 const Rect& container, Float margin, Float gap)
{
    // For a bar 44 high with gap 8 and margin 12 in a container from 0 to 800, a selection from 20
    // to 780 fails both tests: below needs 832 against 788, above reaches -32 against 12. Its top
    // lies in the upper half, so the bar goes to the bottom edge.
    if (container.maxY() - margin >= selection.maxY() + gap + panelSize.height) {
        return OverlayActionBarPlacement::below;
    }
    if (selection.minY() - gap - panelSize.height >= container.minY() + margin) {
        return OverlayActionBarPlacement::above;
    }
    // A selection in the lower half leaves room at the top, and the other way round.
    return selection.minY() >= container.midY() ? OverlayActionBarPlacement::screenTop
                                                : OverlayActionBarPlacement::screenBottom;
}

Point OverlayPanelLayout::actionBarCenter(const Rect& selection, Size panelSize, const Rect& container,
                                          Float margin, Float gap,
                                          std::optional<OverlayActionBarPlacement> preferredPlacement)
{
    // As with side panels, a preferred placement skips the fit test and relies on the final clamp.
    const OverlayActionBarPlacement placement =
        preferredPlacement.value_or(actionBarPlacement(selection, panelSize, container, margin, gap));
    const Float halfHeight = panelSize.height / 2;
    Float y = 0;
    switch (placement) {
    case OverlayActionBarPlacement::below:
        y = selection.maxY() + gap + halfHeight;
        break;
    case OverlayActionBarPlacement::above:
        y = selection.minY() - gap - halfHeight;
        break;
    case OverlayActionBarPlacement::screenTop:
        y = container.minY() + margin + halfHeight;
        break;
    case OverlayActionBarPlacement::screenBottom:
        y = container.maxY() - margin - halfHeight;
        break;
    }
    // The alignment gives way near the left edge. A bar 408 wide for a selection ending at x 300
    // would be centred at 96; with margin 12 in a container starting at 0 it moves to 216 and ends
    // at 420.
    const Float x = selection.maxX() - panelSize.width / 2;
    return clampedCenter(Point{x, y}, panelSize, container, margin);
}

Point OverlayPanelLayout::floatingPanelCenter(Point point, Size panelSize, const Rect& container, Float margin,
                                              Float gap)
{
    const Float w = panelSize.width;
    const Float h = panelSize.height;
    // Each axis flips on its own. With a right edge of 800, margin 12, gap 14 and width 200, a
    // point at x 700 would need 914, so the panel flips to the left and is centred at 586. If the
    // flipped side does not fit either, the clamp brings the panel in and it may cover the point.
    const Float x = container.maxX() - margin < point.x + gap + w ? point.x - gap - w + w / 2 : point.x + gap + w / 2;
    const Float y = container.maxY() - margin < point.y + gap + h ? point.y - gap - h + h / 2 : point.y + gap + h / 2;
    return clampedCenter(Point{x, y}, panelSize, container, margin);
}

} // namespace tavrinox
