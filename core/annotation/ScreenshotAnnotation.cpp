/*
 * Builds annotations by pairing each tool with the kind of geometry it uses, and converts them to
 * and from JSON. The factories leave the text unset except for text and number marks, and toJson
 * relies on that to decide whether to write the key. Reading back goes through the readers of each
 * part instead of the factories.
 */
#include "core/annotation/ScreenshotAnnotation.h"

namespace tavrinox {

ScreenshotAnnotation ScreenshotAnnotation::rectangle(const Rect& rect, const AnnotationStyle& style)
{
    // Standardising here means a drag in any direction gives an equal annotation for the same
    // area.
    return {AnnotationTool::rectangle, AnnotationGeometry::rect(rect.standardized()), style, std::nullopt};
}

ScreenshotAnnotation ScreenshotAnnotation::ellipse(const Rect& rect, const AnnotationStyle& style)
{
    return {AnnotationTool::ellipse, AnnotationGeometry::rect(rect.standardized()), style, std::nullopt};
}

ScreenshotAnnotation ScreenshotAnnotation::line(Point from, Point to, const AnnotationStyle& style)
{
    return {AnnotationTool::line, AnnotationGeometry::line(from, to), style, std::nullopt};
}

ScreenshotAnnotation ScreenshotAnnotation::arrow(Point from, Point to, const AnnotationStyle& style)
{
    // The end points are passed on in the order given, since an arrow from A to B differs from one
    // from B to A.
    return {AnnotationTool::arrow, AnnotationGeometry::line(from, to), style, std::nullopt};
}

ScreenshotAnnotation ScreenshotAnnotation::brush(std::vector<Point> points, const AnnotationStyle& style)
{
    // The points were taken by value, so a caller that moves its vector in pays for no copy.
    return {AnnotationTool::brush, AnnotationGeometry::points(std::move(points)), style, std::nullopt};
}

ScreenshotAnnotation ScreenshotAnnotation::mosaic(const Rect& rect, const AnnotationStyle& style)
{
    return {AnnotationTool::mosaic, AnnotationGeometry::rect(rect.standardized()), style, std::nullopt};
}

ScreenshotAnnotation ScreenshotAnnotation::makeText(const QString& text, Point at, const AnnotationStyle& style)
{
    // The text is set even when it is an empty string.
    return {AnnotationTool::text, AnnotationGeometry::point(at), style, text};
}

ScreenshotAnnotation ScreenshotAnnotation::number(qint64 value, Point at, const AnnotationStyle& style)
{
    // The value is stored only as its label: 7 becomes "7", and the number itself is not kept.
    return {AnnotationTool::number, AnnotationGeometry::point(at), style, QString::number(value)};
}

ScreenshotAnnotation ScreenshotAnnotation::highlight(const Rect& rect, const AnnotationStyle& style)
{
    return {AnnotationTool::highlight, AnnotationGeometry::rect(rect.standardized()), style, std::nullopt};
}

QJsonObject ScreenshotAnnotation::toJson() const
{
    QJsonObject o{{"tool", rawValue(tool)}, {"geometry", geometry.toJson()}, {"style", style.toJson()}};
    // Tests whether text is present, not whether it is non-empty, so an empty string is still
    // written and survives a round trip.
    if (text) {
        o.insert(QStringLiteral("text"), *text);
    }
    return o;
}

ScreenshotAnnotation ScreenshotAnnotation::fromJson(const JsonValueReader& value)
{
    const JsonObjectReader o(value);
    ScreenshotAnnotation a;
    a.tool = annotationToolFromJson(o.required(QStringLiteral("tool")));
    // Rectangles are not standardised at this step as the factories do, so code that reads them,
    // such as MosaicPreview, standardises for itself.
    a.geometry = AnnotationGeometry::fromJson(o.required(QStringLiteral("geometry")));
    a.style = AnnotationStyle::fromJson(o.required(QStringLiteral("style")));
    a.text = o.optionalString(QStringLiteral("text"));
    return a;
}

} // namespace tavrinox
