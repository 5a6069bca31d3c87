#pragma once

// Geometry of editing annotations that already exist: the box that stands for an annotation,
// the pointer tolerance, picking, edit handles, moving, resizing and the eraser. Annotation
// geometry is in image pixels (origin bottom-left, y up); the display rectangle is where the
// image is shown, in view points (origin top-left, y down).

#include <QSet>

#include <optional>
#include <utility>
#include <vector>

#include "core/annotation/AnnotationDocument.h"

namespace tavrinox {

// Rectangle handles are named as the annotation is displayed: minY is the top edge on screen.
enum class AnnotationEditHandle {
    move,
    minXMinY,
    midXMinY,
    maxXMinY,
    maxXMidY,
    maxXMaxY,
    midXMaxY,
    minXMaxY,
    minXMidY,
    lineStart,
    lineEnd,
};

// Maps between view points and image pixels for one display rectangle and image size.
struct AnnotationViewMapping {
    Rect display;    // view points
    Size imageSize;  // pixels

    // None outside the display rectangle (right and bottom edges excluded) or for an empty image.
    std::optional<Point> imagePoint(Point viewPoint) const;
    Point viewPoint(Point imagePoint) const;
    // Standardised; any sign of width and height is accepted.
    Rect viewRect(const Rect& imageRect) const;
    // 8 view points in image pixels, never below 4 pixels.
    double hitTolerance() const;
    // Image pixels per view point across the display; 1 for an empty display.
    double pixelsPerPoint() const;
};

struct AnnotationEditGeometry {
    AnnotationEditGeometry() = delete;

    static constexpr double handleHitRadius = 9;  // view points
    static constexpr double minimumResizedSide = 4;  // image pixels

    // None only for a stroke without points.
    static std::optional<Rect> editingBounds(const ScreenshotAnnotation& annotation);
    // The index of the last annotation under the point; lines by distance to the segment,
    // everything else by its bounds grown by the tolerance.
    static std::optional<qsizetype> topmostHit(const AnnotationList& annotations, Point imagePoint,
                                               double tolerance);
    // In handle order with their view positions; none for strokes, text and markers.
    static std::vector<std::pair<AnnotationEditHandle, Point>> editHandles(const ScreenshotAnnotation& annotation,
                                                                           const AnnotationViewMapping& mapping);
    static std::optional<AnnotationEditHandle> editHandle(Point viewPoint, const ScreenshotAnnotation& annotation,
                                                          const AnnotationViewMapping& mapping);
    static ScreenshotAnnotation translatedAnnotation(const ScreenshotAnnotation& annotation, double dx, double dy);
    // The dragged edges follow the pointer but stop 4 pixels short of the opposite edge.
    static Rect resizedRect(const Rect& rect, AnnotationEditHandle handle, double dx, double dy);

    static double pointSegmentDistance(Point q, Point a, Point b);
    static double segmentDistance(Point p1, Point p2, Point q1, Point q2);

    struct Erasure {
        AnnotationList remaining;
        QSet<QUuid> removedIDs;
    };
    // Everything the eraser segment from..to touches; none when nothing is hit.
    static std::optional<Erasure> eraseAnnotations(const AnnotationList& annotations, Point from, Point to,
                                                   double tolerance);
};

} // namespace tavrinox
