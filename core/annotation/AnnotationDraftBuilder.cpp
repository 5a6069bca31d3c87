/*
 * Builds an annotation from the state of a drag, with the tool deciding which inputs count: the
 * two corners, the collected path, or the start point with a label. It keeps nothing between
 * calls, so equal inputs give equal drafts.
 */
#include "core/annotation/AnnotationDraftBuilder.h"

#include <algorithm>
#include <cmath>

namespace tavrinox {

namespace {

// The dragged rectangle rounded outward to whole pixels.
AnnotationGeometry spannedRect(Point start, Point current)
{
    // Taking minimums and absolute differences lets the drag run in any direction: from (10.4,
    // 20.7) to (5.2, 8.1) spans 5.2 to 10.4 and 8.1 to 20.7, which rounds outward to x 5 to 11 and
    // y 8 to 21.
    const Rect r(std::min(start.x, current.x), std::min(start.y, current.y), std::fabs(current.x - start.x),
                 std::fabs(current.y - start.y));
    return AnnotationGeometry::rect(r.integral().standardized());
}

} // namespace

std::optional<ScreenshotAnnotation> AnnotationDraftBuilder::annotation(AnnotationTool tool, Point start,
                                                                       Point current,
                                                                       const std::vector<Point>& points,
                                                                       const QString& text, qint64 number,
                                                                       const AnnotationStyle& style)
{
    const auto make = [&](AnnotationGeometry geometry, std::optional<QString> label = std::nullopt) {
        return ScreenshotAnnotation{tool, std::move(geometry), style, std::move(label)};
    };
    switch (tool) {
    case AnnotationTool::rectangle:
    case AnnotationTool::ellipse:
    case AnnotationTool::highlight:
        return make(spannedRect(start, current));
    case AnnotationTool::line:
    case AnnotationTool::arrow:
        return make(AnnotationGeometry::line(start, current));
    case AnnotationTool::brush:
        if (points.empty()) {
            return std::nullopt;
        }
        return make(AnnotationGeometry::points(points));
    case AnnotationTool::mosaic:
        // The mode decides the geometry: a block mosaic is a dragged rectangle, and other modes
        // follow the pointer's path like a brush.
        if (style.mosaicMode == AnnotationMosaicMode::block) {
            return make(spannedRect(start, current));
        }
        if (points.empty()) {
            return std::nullopt;
        }
        return make(AnnotationGeometry::points(points));
    case AnnotationTool::text: {
        const QString trimmed = text.trimmed();
        if (trimmed.isEmpty()) {
            return std::nullopt;
        }
        // The trimmed text is what gets stored, placed at the start of the drag; the current point
        // plays no part.
        return make(AnnotationGeometry::point(start), trimmed);
    }
    case AnnotationTool::number:
        return make(AnnotationGeometry::point(start), QString::number(number));
    }
    return std::nullopt;
}

} // namespace tavrinox
