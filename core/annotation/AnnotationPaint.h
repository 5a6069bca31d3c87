#pragma once

// What one annotation paints, worked out once and drawn by AnnotationRenderer into the editor's
// canvas and into every output alike: filled outlines in the capture's pixels (origin top-left,
// y down), each with a colour or the pixelated capture, in the order they are laid down.
//
// The rules are the editor's: strokes centred on the shape's edge with flat caps and mitred
// joins, rectangles with corners rounded by 4 points, lengths of the style in the editor's
// points (see AnnotationDrawing), text semibold with an outline of four copies one point off,
// numbered markers in the capture's pixels, mosaics over every other annotation.

#include <QColor>
#include <QList>
#include <QPolygonF>
#include <QRect>
#include <QSize>

#include <vector>

#include "core/annotation/ScreenshotAnnotation.h"

namespace tavrinox {

struct AnnotationPaint {
    struct Fill {
        // Closed polygons (curves flattened once) in capture pixels, y down, once moved by
        // `offset`; filled by the non-zero rule.
        QList<QPolygonF> outline;
        QColor color;           // source-over; unused when pixelated
        double pixelBlock = 0;  // > 0: the capture pixelated in square blocks of this side, laid at alpha 1
        QPointF offset;         // lets copies of one outline (a text's outline) share it
    };

    std::vector<Fill> fills;
    bool isMosaic = false;  // laid after every other annotation
    QRect bounds;           // every pixel a fill may touch; empty when nothing is painted

    bool paintsNothing() const { return fills.empty(); }

    // The paint of `annotation` over a capture of `imageSize` pixels drawn at `pixelsPerPoint`.
    // Non-finite geometry, and a geometry the tool does not take, paint nothing.
    static AnnotationPaint of(const ScreenshotAnnotation& annotation, double pixelsPerPoint, QSize imageSize);

    // A stroke's width in points: the line width, at least 1.
    static double strokeWidth(double lineWidth);
    // A mosaic brush's width in points: the line width, at least 10.
    static double mosaicBrushWidth(double lineWidth);
    // A mosaic's block side in points: 12 up to a line width of 12, else the width capped at 64
    // and rounded half away from zero.
    static int mosaicBlockSize(double lineWidth);

    struct NumberMarkerMetrics {
        double discDiameter;  // capture pixels
        double labelFontSize;
    };
    static NumberMarkerMetrics numberMarkerMetrics(double fontSize);
    // The pixel size of text: its font size, but never below 10 points.
    static double textPixelSize(double fontSize, double pixelsPerPoint);
};

} // namespace tavrinox
