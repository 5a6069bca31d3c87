/*
 * Computes the frames for the guidance panel from its launch to its resting place. A settings
 * frame converted to toolkit coordinates can be used to pick the visible area, and both then
 * determine the target frame. For the launch, the start frame and the target serve as the two ends
 * of the arc, and the spring turns elapsed time into the progress along it. All functions depend
 * on their arguments alone.
 */
#include "core/layout/GuidancePanelGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tavrinox {

Rect windowFrameInApplicationSpace(const Rect& frame, const std::vector<ScreenSpacePair>& screens)
{
    const ScreenSpacePair* best = nullptr;
    // Starts below zero so that the first intersecting screen is accepted whatever the size of its
    // overlap.
    double bestArea = -1;
    for (const ScreenSpacePair& screen : screens) {
        if (!screen.windowList.intersects(frame)) {
            continue;
        }
        const Rect overlap = screen.windowList.intersection(frame);
        const double area = overlap.width() * overlap.height();
        if (area > bestArea) {  // the earlier screen stays on equal areas
            best = &screen;
            bestArea = area;
        }
    }
    if (!best) {
        return frame;
    }
    // Keeps the window's offset from its screen's corner and moves only that corner; sizes are not
    // scaled. A window 100 below the top of a screen whose application top is 200 lands at 200 +
    // 100 + 3 = 303.
    return Rect{best->application.minX() + (frame.minX() - best->windowList.minX()),
                best->application.minY() + (frame.minY() - best->windowList.minY()) + GuidancePanelMetrics::settingsFrameDrop,
                frame.width(), frame.height()};
}

Rect guidanceVisibleArea(const Rect& settingsFrame, const std::vector<GuidanceScreen>& screens)
{
    // List order decides here, not the size of the overlap as in windowFrameInApplicationSpace.
    for (const GuidanceScreen& screen : screens) {
        if (screen.frame.intersects(settingsFrame)) {
            return screen.visibleFrame;
        }
    }
    return settingsFrame;
}

Rect guidancePanelTargetFrame(const Rect& settingsFrame, const Rect& visibleArea,
                              const std::function<double(double width)>& contentHeight)
{
    using M = GuidancePanelMetrics;
    // The screen limit is outermost, so it can push the width below the minimum. A settings width
    // of 700 gives 470, one of 400 gives 240, and a visible width of 200 caps either at 176.
    const double width = std::min(visibleArea.width() - 2 * M::screenInset,
                                  std::max(settingsFrame.width() - M::sidebarWidth, M::minimumPanelWidth));
    // The width must be final before this call, since the content's height is measured for it. An
    // empty function counts as height 0 and yields the minimum.
    const double height = std::max(contentHeight ? contentHeight(width) : 0.0, M::minimumPanelHeight);
    double x = settingsFrame.minX() + M::sidebarWidth;
    double y = settingsFrame.maxY();  // the panel's top edge touches the window's bottom edge
    x = std::min(x, visibleArea.maxX() - width - M::screenInset);
    // Applied after the right inset, so the left inset wins if the two conflict.
    x = std::max(x, visibleArea.minX() + M::screenInset);
    y = std::max(y, visibleArea.minY() + M::screenInset);
    // The bottom inset is applied last: it wins when the panel does not fit.
    y = std::min(y, visibleArea.maxY() - height - M::screenInset);
    return Rect{x, y, width, height};
}

double guidanceLaunchProgress(double seconds)
{
    // Infinite and NaN times count as 0, so infinity gives the start of the motion, not its end.
    const double t = std::isfinite(seconds) ? std::max(seconds, 0.0) : 0.0;
    const double omega = 2 * std::numbers::pi / GuidancePanelMetrics::launchResponse;
    // The curve approaches 1 without a fixed end: at 0.72 seconds `omega * t` is 2 pi and the
    // progress about 0.986. The exact target frame needs a progress of 1.
    const double p = 1 - (1 + omega * t) * std::exp(-omega * t);
    return std::clamp(p, 0.0, 1.0);
}

// Each axis is decided separately, so the panel's proportions may change. For a 420 by 96 panel
// and a 100 by 80 source, the width is raised to 243.6 while the height stays 80.
Rect guidanceLaunchStartFrame(const Rect& source, const Size& panelSize)
{
    const double scale = GuidancePanelMetrics::minimumLaunchScale;
    const double width = std::max(source.width(), scale * panelSize.width);
    const double height = std::max(source.height(), scale * panelSize.height);
    return Rect{source.midX() - width / 2, source.midY() - height / 2, width, height};
}

// Size changes linearly while the centre follows a quadratic Bezier curve, which meets both ends
// exactly at progress 0 and 1. The lift grows with distance within limits: 100 gives 44, 500 gives
// 90 and 1000 gives 140. Between ends of equal height the path rises by half the lift, because the
// curve does not reach its control point. Progress is not clamped here.
Rect guidanceLaunchArcFrame(const Rect& from, const Rect& to, double progress)
{
    const double p = progress;
    const double width = from.width() + (to.width() - from.width()) * p;
    const double height = from.height() + (to.height() - from.height()) * p;
    const double distance = std::hypot(to.midX() - from.midX(), to.midY() - from.midY());
    const double lift = std::clamp(0.18 * distance, 44.0, 140.0);
    // y grows downward: the control point sits above the higher of the two ends.
    const Point control{(from.midX() + to.midX()) / 2, std::min(from.midY(), to.midY()) - lift};
    const double a = (1 - p) * (1 - p);
    const double b = 2 * p * (1 - p);
    const double c = p * p;
    const Point centre{a * from.midX() + b * control.x + c * to.midX(), a * from.midY() + b * control.y + c * to.midY()};
    return Rect{centre.x - width / 2, centre.y - height / 2, width, height};
}

} // namespace tavrinox
