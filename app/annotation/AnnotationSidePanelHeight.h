#pragma once

#include <algorithm>

#include "app/annotation/AnnotationOverlayTypes.h"
#include "core/annotation/AnnotationTool.h"

namespace tavrinox {

namespace side_panel_height {
constexpr double withoutStyles = 164;  // erasing, or adjusting an editable selection
constexpr double smear = 320;
constexpr double blocks = 448;
constexpr double number = 468;
constexpr double text = 530;
constexpr double otherTools = 508;
} // namespace side_panel_height

// The tallest the style panel makes the tool palette and the full-display sidebar. They are
// placed as though this tall, so that a style panel opening or closing moves only their bottom
// edge and every tool stays where the pointer left it.
constexpr double annotationTallestSidePanelHeight =
    std::max({side_panel_height::withoutStyles, side_panel_height::smear, side_panel_height::blocks,
              side_panel_height::number, side_panel_height::text, side_panel_height::otherTools});

// The style panel's height for the current mode and tool, in points; the tool palette and the
// full-display sidebar size themselves by it.
constexpr double annotationSidePanelHeight(AnnotationInteractionMode mode, bool isSelectionEditable,
                                           AnnotationTool tool, AnnotationMosaicMode mosaicMode)
{
    namespace heights = side_panel_height;
    if (mode == AnnotationInteractionMode::deleteAnnotations) {
        return heights::withoutStyles;
    }
    if (isSelectionEditable && mode == AnnotationInteractionMode::adjustSelection) {
        return heights::withoutStyles;
    }
    switch (tool) {
    case AnnotationTool::mosaic: return mosaicMode == AnnotationMosaicMode::smear ? heights::smear : heights::blocks;
    case AnnotationTool::number: return heights::number;
    case AnnotationTool::text: return heights::text;
    default: return heights::otherTools;
    }
}

} // namespace tavrinox
