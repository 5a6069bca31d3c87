#pragma once

#include "app/annotation/AnnotationOverlayTypes.h"
#include "core/annotation/AnnotationTool.h"

namespace tavrinox {

// The style panel's height for the current mode and tool, in points; the tool palette and the
// full-display sidebar size themselves by it.
constexpr double annotationSidePanelHeight(AnnotationInteractionMode mode, bool isSelectionEditable,
                                           AnnotationTool tool, AnnotationMosaicMode mosaicMode)
{
    if (mode == AnnotationInteractionMode::deleteAnnotations) {
        return 164;
    }
    if (isSelectionEditable && mode == AnnotationInteractionMode::adjustSelection) {
        return 164;
    }
    switch (tool) {
    case AnnotationTool::mosaic: return mosaicMode == AnnotationMosaicMode::smear ? 320 : 448;
    case AnnotationTool::number: return 468;
    case AnnotationTool::text: return 530;
    default: return 508;
    }
}

} // namespace tavrinox
