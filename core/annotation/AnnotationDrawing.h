#pragma once

#include <vector>

#include "core/annotation/ScreenshotAnnotation.h"

namespace tavrinox {

// Annotations as the editor showed them, in drawing order, with the scale they were drawn at:
// the lengths of their styles (line widths, mosaic brushes and blocks, corner radii, the
// smallest text) are the editor's points, and `pixelsPerPoint` is how many pixels of the
// capture one point spans (2 for a region taken at scale 2). Font sizes and numbered markers
// are in the capture's pixels already.
struct AnnotationDrawing {
    std::vector<ScreenshotAnnotation> annotations;
    double pixelsPerPoint = 1;

    friend bool operator==(const AnnotationDrawing&, const AnnotationDrawing&) = default;
};

} // namespace tavrinox
