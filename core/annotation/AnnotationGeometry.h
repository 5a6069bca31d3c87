#pragma once

#include <QJsonObject>

#include <memory>
#include <variant>
#include <vector>

#include "core/geometry/Geometry.h"
#include "core/json/JsonDecoding.h"

namespace tavrinox {

// Where an annotation lies, in image pixels with the origin at the bottom-left corner.
class AnnotationGeometry {
public:
    enum class Kind { rect, line, points, point };

    struct Line {
        Point start;
        Point end;
        friend bool operator==(const Line&, const Line&) = default;
    };

    // Longer point paths are refused when reading JSON; no pointer drag comes near it.
    static constexpr qsizetype kMaxPathPoints = 1'000'000;

    AnnotationGeometry() : value_(Point{}) {}
    static AnnotationGeometry rect(const Rect& r) { return AnnotationGeometry(r); }
    static AnnotationGeometry line(Point start, Point end) { return AnnotationGeometry(Line{start, end}); }
    static AnnotationGeometry points(std::vector<Point> points)
    {
        return AnnotationGeometry(std::make_shared<const std::vector<Point>>(std::move(points)));
    }
    static AnnotationGeometry point(Point p) { return AnnotationGeometry(p); }

    Kind kind() const { return Kind(value_.index()); }
    // The payload, or null for another case.
    const Rect* asRect() const { return std::get_if<Rect>(&value_); }
    const Line* asLine() const { return std::get_if<Line>(&value_); }
    const std::vector<Point>* asPoints() const
    {
        const SharedPoints* shared = std::get_if<SharedPoints>(&value_);
        return shared ? shared->get() : nullptr;
    }
    const Point* asPoint() const { return std::get_if<Point>(&value_); }

    // One key, the case name, holding the payload: {"rect": {"_0": [[x, y], [w, h]]}},
    // {"line": {"start": [x, y], "end": [x, y]}}, {"points": {"_0": [[x, y], ...]}}, {"point": {"_0": [x, y]}}.
    QJsonObject toJson() const;
    static AnnotationGeometry fromJson(const JsonValueReader& value);

    // Same case and equal payloads; rectangles compare as areas (standardised).
    friend bool operator==(const AnnotationGeometry& a, const AnnotationGeometry& b);

private:
    // A path is never changed once made, so copies share it: the editor's undo history keeps
    // whole-document snapshots without copying long strokes.
    using SharedPoints = std::shared_ptr<const std::vector<Point>>;
    using Value = std::variant<Rect, Line, SharedPoints, Point>;
    template <typename T>
    explicit AnnotationGeometry(T value) : value_(std::move(value)) {}
    Value value_;
};

} // namespace tavrinox
