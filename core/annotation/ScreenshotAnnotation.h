#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>
#include <vector>

#include "core/annotation/AnnotationGeometry.h"
#include "core/annotation/AnnotationStyle.h"
#include "core/annotation/AnnotationTool.h"

namespace tavrinox {

// One mark drawn over a capture. `text` is the string of a text annotation and the label of a
// numbered marker.
struct ScreenshotAnnotation {
    AnnotationTool tool = AnnotationTool::rectangle;
    AnnotationGeometry geometry;
    AnnotationStyle style;
    std::optional<QString> text;

    // Rectangles are standardised.
    static ScreenshotAnnotation rectangle(const Rect& rect, const AnnotationStyle& style);
    static ScreenshotAnnotation ellipse(const Rect& rect, const AnnotationStyle& style);
    static ScreenshotAnnotation line(Point from, Point to, const AnnotationStyle& style);
    static ScreenshotAnnotation arrow(Point from, Point to, const AnnotationStyle& style);
    static ScreenshotAnnotation brush(std::vector<Point> points, const AnnotationStyle& style);
    static ScreenshotAnnotation mosaic(const Rect& rect, const AnnotationStyle& style);
    // Named apart from the `text` field it fills.
    static ScreenshotAnnotation makeText(const QString& text, Point at, const AnnotationStyle& style);
    // The label is the decimal form of the value.
    static ScreenshotAnnotation number(qint64 value, Point at, const AnnotationStyle& style);
    static ScreenshotAnnotation highlight(const Rect& rect, const AnnotationStyle& style);

    // {"tool", "geometry", "style"} and "text" only when there is text.
    QJsonObject toJson() const;
    static ScreenshotAnnotation fromJson(const JsonValueReader& value);

    friend bool operator==(const ScreenshotAnnotation&, const ScreenshotAnnotation&) = default;
};

} // namespace tavrinox
