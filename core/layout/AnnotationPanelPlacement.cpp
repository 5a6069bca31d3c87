/*
 * Works out where the annotation panels sit by combining the header's sizes and gaps with the
 * placement rules of OverlayPanelLayout. It holds no state: selection, container, stored centre
 * and drag start arrive with each call, so equal input gives equal placement. The tool palette
 * depends on the action bar, whose rectangle is computed first and then avoided. The clamp runs
 * after an offset or a side has been chosen, so a panel may end up nearer to its selection than
 * the gap asks, or over it.
 */
#include "core/layout/AnnotationPanelPlacement.h"

#include "core/layout/OverlayPanelLayout.h"

#include <algorithm>

namespace tavrinox {

// Clamps strip and content as one block, then derives the content from the block. Content of 200
// by 100 wanted at y 50 in a container starting at 0 gives a stack 128 high; its centre moves from
// 36 to 76, so the stack spans 12 to 140 and the content 40 to 140.
AnnotationPanelPlacement::Placed AnnotationPanelPlacement::repositionablePanel(Size content, Point defaultCenter,
                                                                             std::optional<Point> storedCenter,
                                                                             const Rect& container,
                                                                             bool enablesRepositioning)
{
    // Without repositioning a stored centre is ignored, and both rectangles are the same.
    if (!enablesRepositioning) {
        const Point c = OverlayPanelLayout::clampedCenter(defaultCenter, content, container, margin);
        const Rect frame = OverlayPanelLayout::frame(c, content);
        return {frame, frame};
    }
    const Point base = storedCenter.value_or(defaultCenter);
    const Size stackSize{content.width, content.height + handleStripHeight};
    // The centre passed in is the content's, so the stack's centre lies half a strip higher. The
    // next step adds that half back, which leaves an unclamped content centre exactly where it was
    // asked for.
    const Point stackCenter = OverlayPanelLayout::clampedCenter(Point{base.x, base.y - handleStripHeight / 2},
                                                                stackSize, container, margin);
    const Point contentCenter{stackCenter.x, stackCenter.y + handleStripHeight / 2};
    return {OverlayPanelLayout::frame(stackCenter, stackSize), OverlayPanelLayout::frame(contentCenter, content)};
}

// `translation` counts from the start of the drag, not from the previous event. Adding it to the
// start centre means that movement lost to the clamp is not accumulated, and the panel follows the
// pointer again once it returns. The handle strip takes no part in this clamp.
Point AnnotationPanelPlacement::draggedPanelCenter(Point dragStartCenter, Point translation, Size content,
                                                   const Rect& container)
{
    return OverlayPanelLayout::clampedCenter(Point{dragStartCenter.x + translation.x, dragStartCenter.y + translation.y},
                                             content, container, margin);
}

Size AnnotationPanelPlacement::actionBarSize(Float containerWidth)
{
    // The bar is 408 wide until the container is narrower than 432; a container of 300 gives 276.
    // Below 24 the width stays at 0 instead of turning negative.
    return Size{std::min(actionBarMaximumWidth, std::max<Float>(0, containerWidth - 2 * margin)), actionBarHeight};
}

Point AnnotationPanelPlacement::actionBarCenter(const Rect& selection, const Rect& container,
                                                const std::optional<Rect>& adjustmentStart)
{
    const Size size = actionBarSize(container.width());
    std::optional<OverlayActionBarPlacement> preferred;
    // Only the side comes from the starting rectangle; the position still follows the current
    // selection. Without this the bar could jump between below and above while an edge is dragged.
    // With no adjustment the side is chosen anew from the selection.
    if (adjustmentStart) {
        preferred = OverlayPanelLayout::actionBarPlacement(*adjustmentStart, size, container, margin, actionBarGap);
    }
    return OverlayPanelLayout::actionBarCenter(selection, size, container, margin, actionBarGap, preferred);
}

Point AnnotationPanelPlacement::toolPaletteCenter(const Rect& selection, Float paletteHeight, const Rect& container,
                                                  const std::optional<Rect>& adjustmentStart, bool showsActionBar)
{
    const Size size{toolPaletteWidth, paletteHeight};
    std::optional<OverlaySidePanelPlacement> side;
    if (adjustmentStart) {
        side = OverlayPanelLayout::sidePanelPlacement(*adjustmentStart, size, container, margin, sidePanelGap);
    }
    Point p = OverlayPanelLayout::sidePanelCenter(selection, size, container, margin, sidePanelGap, side);
    if (!showsActionBar) {
        return p;
    }
    const Size barSize = actionBarSize(container.width());
    // Uses the same `adjustmentStart` as the bar's own placement, so the palette avoids the place
    // where the bar really shows.
    const Point b = actionBarCenter(selection, container, adjustmentStart);
    const Rect bar = OverlayPanelLayout::frame(b, barSize);
    // The test keeps 8 points around the bar; the palette then sits 8 points from the bar itself.
    const Rect keepClear = bar.insetBy(-actionBarGap, -actionBarGap);
    const Rect palette = OverlayPanelLayout::frame(p, size);
    if (palette.intersects(keepClear)) {
        const Point above = OverlayPanelLayout::clampedCenter(
            {p.x, bar.minY() - actionBarGap - paletteHeight / 2}, size, container, margin);
        const Point below = OverlayPanelLayout::clampedCenter(
            {p.x, bar.maxY() + actionBarGap + paletteHeight / 2}, size, container, margin);
        // The palette moves away from the bar's centre, and equal centres count as bar below. With
        // a palette 400 high centred at y 400 and a bar from 508 to 552, the palette goes above:
        // 508 - 8 - 200 puts its centre at 300 and its lower edge at 500.
        const bool barBelow = bar.midY() >= p.y;
        p = barBelow ? above : below;
        // A tall palette clamped back onto the bar would hide its buttons: the other side, when
        // the palette fits there.
        const Point other = barBelow ? below : above;
        // Tests the bar itself, not the widened rectangle, so a palette clamped closer than 8
        // points is accepted as long as it does not overlap. If both sides overlap the bar, the
        // first choice stays.
        if (OverlayPanelLayout::frame(p, size).intersects(bar) && !OverlayPanelLayout::frame(other, size).intersects(bar)) {
            p = other;
        }
    }
    return p;
}

Point AnnotationPanelPlacement::textRecognitionPanelCenter(const Rect& selection, const Rect& container)
{
    // No side is frozen here, so the panel can change sides as the selection changes.
    return OverlayPanelLayout::sidePanelCenter(selection, textRecognitionPanelSize, container, margin, sidePanelGap,
                                               std::nullopt);
}

// The container's limit is applied last and beats the floor of 432. A side panel of 400 asks for
// 504, which a container of 900 allows; a container of 500 cuts it to 412. The limit itself does
// not fall below 320, even in a smaller container.
Float AnnotationPanelPlacement::fullDisplaySidebarHeight(Float sidePanelHeight, Float containerHeight)
{
    return std::min(std::max<Float>(432, std::min<Float>(568, sidePanelHeight + 104)),
                    std::max<Float>(320, containerHeight - 88));
}

Point AnnotationPanelPlacement::fullDisplaySidebarDefaultCenter(const Rect& container)
{
    return Point{container.minX() + sidebarMargin + sidebarWidth / 2, container.midY()};
}

// When height plus both margins exceeds the container, the clamp centres the sidebar vertically
// and the stored y has no effect.
Point AnnotationPanelPlacement::fullDisplaySidebarCenter(std::optional<Point> stored, Float height,
                                                         const Rect& container)
{
    return OverlayPanelLayout::clampedCenter(stored.value_or(fullDisplaySidebarDefaultCenter(container)),
                                             Size{sidebarWidth, height}, container, sidebarMargin);
}

// Shares size and margin with fullDisplaySidebarCenter, so a result stored and passed back with
// the same height and container is not moved again.
Point AnnotationPanelPlacement::draggedSidebarCenter(Point dragStartCenter, Point translation, Float height,
                                                     const Rect& container)
{
    return OverlayPanelLayout::clampedCenter(Point{dragStartCenter.x + translation.x, dragStartCenter.y + translation.y},
                                             Size{sidebarWidth, height}, container, sidebarMargin);
}

} // namespace tavrinox
