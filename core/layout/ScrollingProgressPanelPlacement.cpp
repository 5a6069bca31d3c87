/*
 * Picks a spot for a panel by listing candidate frames in order of preference, each paired with
 * the visible frame it must fit in, and returning the first that fits and stays clear of the
 * region. The order of the appends is thus the preference order. topCentre also serves alone,
 * without either check.
 */
#include "core/layout/ScrollingProgressPanelPlacement.h"

#include <cmath>

namespace tavrinox::ScrollingProgressPanelPlacement {

namespace {

bool overlaps(const Rect& a, const Rect& b)
{
    const Rect overlap = a.intersection(b);
    return !overlap.isNull() && overlap.width() > 0 && overlap.height() > 0;
}

// Whole points, so that the panel never lands between device pixels.
Rect placed(double x, double y, Size size) { return Rect(std::round(x), std::round(y), size.width, size.height); }

} // namespace

Rect topCentre(Size panelSize, const Rect& visibleFrame)
{
    const Rect v = visibleFrame.standardized();
    return placed(v.midX() - panelSize.width / 2, v.minY() + kMargin, panelSize);
}

std::optional<Rect> frameOffRegion(const Rect& region, Size panelSize, const QList<Rect>& visibleFrames,
                                   qsizetype regionScreen)
{
    const Rect r = region.standardized();
    QList<std::pair<Rect, Rect>> places;  // (panel frame, the visible frame it must fit in)
    // An index out of range, such as -1, skips these four places; the loop below then offers the
    // top centre of every screen.
    if (regionScreen >= 0 && regionScreen < visibleFrames.size()) {
        const Rect v = visibleFrames[regionScreen].standardized();
        places.append({topCentre(panelSize, v), v});
        places.append({placed(v.midX() - panelSize.width / 2, v.maxY() - kMargin - panelSize.height, panelSize), v});
        places.append({placed(v.minX() + kMargin, v.midY() - panelSize.height / 2, panelSize), v});
        places.append({placed(v.maxX() - kMargin - panelSize.width, v.midY() - panelSize.height / 2, panelSize), v});
    }
    for (qsizetype i = 0; i < visibleFrames.size(); ++i) {
        if (i != regionScreen) {
            const Rect v = visibleFrames[i].standardized();
            places.append({topCentre(panelSize, v), v});
        }
    }
    for (const auto& [frame, visible] : places) {
        // The fit is tested on the rounded frame, so a panel too large for its screen, margins
        // included or not, is dropped once it sticks out.
        if (visible.contains(frame) && !overlaps(frame, r)) {
            return frame;
        }
    }
    return std::nullopt;
}

} // namespace tavrinox::ScrollingProgressPanelPlacement
