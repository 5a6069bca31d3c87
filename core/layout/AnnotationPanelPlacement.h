#pragma once

// Where the annotation editor's panels go: the action bar below or above the selection, the tool
// palette beside it clear of the bar, the text-recognition panel beside it, the movable panels'
// handle strip and drag, and the full-display sidebar. View coordinates: points, origin at the
// top-left, y grows downwards. Results are centres unless stated.

#include "core/geometry/Geometry.h"

#include <optional>

namespace tavrinox {

struct AnnotationPanelPlacement {
    AnnotationPanelPlacement() = delete;

    static constexpr Float margin = 12;
    static constexpr Float handleStripHeight = 28;
    static constexpr Size dragHandleSize{62, 20};
    static constexpr Float dragHandleMinimumDistance = 2;

    static constexpr Float actionBarMaximumWidth = 408;
    static constexpr Float actionBarHeight = 44;
    static constexpr Float actionBarGap = 8;
    static constexpr Float toolPaletteWidth = 226;
    static constexpr Float sidePanelGap = 14;
    static constexpr Size textRecognitionPanelSize{380, 288};

    static constexpr Float sidebarWidth = 236;
    static constexpr Float sidebarMargin = 44;
    static constexpr Float sidebarDragMinimumDistance = 8;

    // A panel as placed: the content and, with repositioning, the handle strip above it.
    struct Placed {
        Rect stack;    // strip and content together; the content alone without repositioning
        Rect content;
        Point contentCenter() const { return {content.midX(), content.midY()}; }
    };

    // The stored centre (a panel the user moved) wins over the default one; with repositioning
    // the content sits below a strip for its drag handle, and the whole stack stays inside.
    static Placed repositionablePanel(Size content, Point defaultCenter, std::optional<Point> storedCenter,
                                      const Rect& container, bool enablesRepositioning);
    // The content centre after a handle drag moved by `translation` from where it began.
    static Point draggedPanelCenter(Point dragStartCenter, Point translation, Size content, const Rect& container);

    static Size actionBarSize(Float containerWidth);
    // While the selection is being adjusted, the side chosen for the adjustment's starting
    // rectangle stays.
    static Point actionBarCenter(const Rect& selection, const Rect& container,
                                 const std::optional<Rect>& adjustmentStart);
    // Beside the selection (the side frozen during an adjustment), moved clear of the action bar
    // when it shows.
    static Point toolPaletteCenter(const Rect& selection, Float paletteHeight, const Rect& container,
                                   const std::optional<Rect>& adjustmentStart, bool showsActionBar);
    static Point textRecognitionPanelCenter(const Rect& selection, const Rect& container);

    static Float fullDisplaySidebarHeight(Float sidePanelHeight, Float containerHeight);
    static Point fullDisplaySidebarDefaultCenter(const Rect& container);
    // Where the sidebar shows: its stored centre (or the default) kept 44 points inside.
    static Point fullDisplaySidebarCenter(std::optional<Point> stored, Float height, const Rect& container);
    static Point draggedSidebarCenter(Point dragStartCenter, Point translation, Float height, const Rect& container);
};

} // namespace tavrinox
