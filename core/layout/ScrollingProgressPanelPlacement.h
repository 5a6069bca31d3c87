#pragma once

// Where the scrolling capture's progress panel goes: never over the region being captured, which
// it would otherwise have to leave for every frame (X11 can only hide a window for that, and the
// windows below must repaint first).

#include "core/geometry/Geometry.h"

#include <QList>

#include <optional>

namespace tavrinox::ScrollingProgressPanelPlacement {

inline constexpr double kMargin = 24;

// The panel's frame: the first of these places that does not overlap the region (touching edges
// do not overlap), all `kMargin` inside a screen's visible frame: the top centre of the region's
// screen, its bottom centre, the middle of its left edge, of its right edge, then the top centre
// of each other screen in order. None when every place overlaps the region or none fits.
// One top-left space for every rectangle; `regionScreen` indexes `visibleFrames`.
std::optional<Rect> frameOffRegion(const Rect& region, Size panelSize, const QList<Rect>& visibleFrames,
                                   qsizetype regionScreen);

// The top centre of that visible frame: where the panel goes when nothing keeps it off the region.
Rect topCentre(Size panelSize, const Rect& visibleFrame);

} // namespace tavrinox::ScrollingProgressPanelPlacement
