#pragma once

// The editor's chrome around the capture: the dimming veil with its cut-out, the selection
// frame with its accent, size badge and handles, and the dashed outline with edit handles of
// the selected annotation. All in view points.

#include <QColor>
#include <QPainter>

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
    // Outline, accent, size badge and, when asked, the eight handles.
    static void drawSelectionFrame(QPainter& painter, const SelectionOverlayEdgeModel& edges, bool showsHandles);
    static QString sizeBadgeText(const Rect& selection);
    // The badge's top-left corner: above the selection when there is room, else below it.
    static QPointF sizeBadgeOrigin(const Rect& selection);
    static std::vector<QRectF> selectionHandleRects(const Rect& selection);
    // Everything drawSelectionFrame may paint.
    static QRectF selectionFrameBounds(const SelectionOverlayEdgeModel& edges);

    static void drawAnnotationOutline(QPainter& painter, const Rect& outline,
                                      const std::vector<std::pair<AnnotationEditHandle, Point>>& handles,
                                      const QColor& accent);
    static QRectF annotationOutlineBounds(const Rect& outline,
                                          const std::vector<std::pair<AnnotationEditHandle, Point>>& handles);
};

} // namespace tavrinox
