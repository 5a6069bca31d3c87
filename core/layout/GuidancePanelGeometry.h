#pragma once

// Geometry of the permission guidance: the settings program's window frame moved from the
// window list's coordinates into the toolkit's, the floating panel's place below that window,
// and the arc the panel flies along when it first appears. Global desktop coordinates with y
// down (the toolkit's).

#include "core/geometry/Geometry.h"

#include <functional>
#include <vector>

namespace tavrinox {

struct GuidancePanelMetrics {
    GuidancePanelMetrics() = delete;

    static constexpr double initialPanelWidth = 420;
    // The settings window's sidebar: the panel starts this far right of the window's left edge.
    static constexpr double sidebarWidth = 230;
    static constexpr double screenInset = 12;
    static constexpr double minimumPanelHeight = 96;
    static constexpr double minimumPanelWidth = 240;
    static constexpr double launchDuration = 0.72;
    static constexpr double launchResponse = 0.72;
    static constexpr double launchInitialOpacity = 0.9;
    static constexpr double minimumLaunchScale = 0.58;
    // A converted settings frame lies this much lower than its exact place: the panel placed
    // below it keeps that gap to the window's bottom edge.
    static constexpr double settingsFrameDrop = 3;
};

// One screen seen in both coordinate spaces: `application` in the toolkit's, `windowList` in
// the window list's.
struct ScreenSpacePair {
    Rect application;
    Rect windowList;
};

// The screen holding the larger part of `frame` decides the offset, and the result lies
// `settingsFrameDrop` lower; on no screen, unchanged.
Rect windowFrameInApplicationSpace(const Rect& frame, const std::vector<ScreenSpacePair>& screens);

// A screen's full frame and the part of it that windows may use (without panels and docks).
struct GuidanceScreen {
    Rect frame;
    Rect visibleFrame;
};

// The visible frame of the first screen the settings frame touches; the settings frame itself
// when it touches none.
Rect guidanceVisibleArea(const Rect& settingsFrame, const std::vector<GuidanceScreen>& screens);

// The panel's frame below the settings window: past its sidebar, at most the visible width less
// the insets, inside the visible area; when it cannot fit, the bottom inset wins. The panel's
// height comes from its content for a width (at least the minimum panel height).
Rect guidancePanelTargetFrame(const Rect& settingsFrame, const Rect& visibleArea,
                              const std::function<double(double width)>& contentHeight);

// A critically damped spring's progress after `seconds` (0 to 1).
double guidanceLaunchProgress(double seconds);
// The frame the launch starts from: centred on the source, at least the minimum launch scale of
// the panel's size per axis.
Rect guidanceLaunchStartFrame(const Rect& source, const Size& panelSize);
// The frame at `progress` along an arc that rises above both ends.
Rect guidanceLaunchArcFrame(const Rect& from, const Rect& to, double progress);

} // namespace tavrinox
