#pragma once

// Live drawing of annotations on the editor canvas, in view points. It follows its own rules,
// not the exported image's: line widths are view points, rectangles have rounded corners,
// text is semibold with a one-point outline made of four offset copies.

#include <QPainter>
#include <QRectF>

#include <algorithm>
#include <optional>

#include "core/annotation/AnnotationEditGeometry.h"

namespace tavrinox {

struct AnnotationCanvasPainter {
    AnnotationCanvasPainter() = delete;

    // Paints one annotation; nothing for mosaics (shown by the mosaic layer) or for a geometry
    // that does not fit the tool.
    static void drawAnnotation(QPainter& painter, const ScreenshotAnnotation& annotation,
                               const AnnotationViewMapping& mapping);
    // A rectangle in view points that holds everything drawAnnotation paints; none when it
    // paints nothing.
    static std::optional<QRectF> paintedBounds(const ScreenshotAnnotation& annotation,
                                               const AnnotationViewMapping& mapping);
    // The brush circle's diameter for a line width.
    static double brushCursorDiameter(double effectiveLineWidth) { return std::max(4.0, effectiveLineWidth); }
    static void drawBrushCursor(QPainter& painter, QPointF centre, double effectiveLineWidth);
};

} // namespace tavrinox
