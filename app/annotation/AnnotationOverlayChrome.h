#pragma once

// The editor's chrome around the capture: the dimming veil with its cut-out, the selection
// frame with its accent, size badge and handles, the dashed outline with edit handles of the
// selected annotation, and the brush circle. All in view points.

#include <QColor>
#include <QPainter>

#include <algorithm>
#include <optional>
#include <vector>

#include "core/annotation/AnnotationEditGeometry.h"
#include "core/geometry/SelectionOverlayEdgeModel.h"

namespace tavrinox {

struct AnnotationOverlayChrome {
    AnnotationOverlayChrome() = delete;

    // Darkens the canvas, leaving the edge model's rectangle grown by `outset` clear.
    static void drawDimmingMask(QPainter& painter, QSizeF size, const std::optional<SelectionOverlayEdgeModel>& edges,
                                double outset);
    // Outline, accent, the badge with the size in pixels of the image the selection makes and,
    // when asked, the eight handles.
    static void drawSelectionFrame(QPainter& painter, const SelectionOverlayEdgeModel& edges, Size imagePixels,
                                   bool showsHandles);
    // "850 x 780": each side truncated to whole pixels.
    static QString sizeBadgeText(Size imagePixels);
    // The badge's top-left corner: above the selection when there is room, else below it.
    static QPointF sizeBadgeOrigin(const Rect& selection);
    static std::vector<QRectF> selectionHandleRects(const Rect& selection);
    // Everything drawSelectionFrame may paint.
    static QRectF selectionFrameBounds(const SelectionOverlayEdgeModel& edges, Size imagePixels);

    static void drawAnnotationOutline(QPainter& painter, const Rect& outline,
                                      const std::vector<std::pair<AnnotationEditHandle, Point>>& handles,
                                      const QColor& accent);
    static QRectF annotationOutlineBounds(const Rect& outline,
                                          const std::vector<std::pair<AnnotationEditHandle, Point>>& handles);

    // The brush circle's diameter for a line width, and the circle, white under black.
    static double brushCursorDiameter(double effectiveLineWidth) { return std::max(4.0, effectiveLineWidth); }
    static void drawBrushCursor(QPainter& painter, QPointF centre, double effectiveLineWidth);
};

} // namespace tavrinox
