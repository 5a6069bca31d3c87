/*
 * Converts an annotation's geometry to JSON and back, and compares two geometries. Writing wraps
 * the payload in an object under its case name; reading first finds the one case name present and
 * then decodes only that payload, so both directions depend on the same names. Input with no case,
 * several cases or an overlong path is refused by throwing.
 */
#include "core/annotation/AnnotationGeometry.h"

#include <QJsonArray>

#include <array>

namespace tavrinox {

namespace {

const QString kPayload = QStringLiteral("_0");

// These names are the JSON keys themselves, so changing one makes data already written unreadable.
QString caseName(AnnotationGeometry::Kind kind)
{
    switch (kind) {
    case AnnotationGeometry::Kind::rect:
        return QStringLiteral("rect");
    case AnnotationGeometry::Kind::line:
        return QStringLiteral("line");
    case AnnotationGeometry::Kind::points:
        return QStringLiteral("points");
    case AnnotationGeometry::Kind::point:
        return QStringLiteral("point");
    }
    return {};
}

constexpr std::array<AnnotationGeometry::Kind, 4> kKinds{AnnotationGeometry::Kind::rect,
                                                         AnnotationGeometry::Kind::line,
                                                         AnnotationGeometry::Kind::points,
                                                         AnnotationGeometry::Kind::point};

std::vector<Point> readPath(const JsonValueReader& value)
{
    const QJsonArray array = value.toArray();
    // Checked before anything is reserved, so an oversized array costs no point storage; exactly
    // kMaxPathPoints is still accepted.
    if (array.size() > AnnotationGeometry::kMaxPathPoints) {
        throw DecodingError::dataCorrupted(QStringLiteral("Too many points in path."), value.path());
    }
    std::vector<Point> points;
    points.reserve(std::size_t(array.size()));
    for (qsizetype i = 0; i < array.size(); ++i) {
        // The index goes into the path, so an error in the third point is reported under a path
        // ending in ".2".
        const QString path = value.path() + QLatin1Char('.') + QString::number(i);
        points.push_back(JsonValueReader(array.at(i), path).toPoint());
    }
    return points;
}

} // namespace

QJsonObject AnnotationGeometry::toJson() const
{
    QJsonObject payload;
    if (const Rect* r = asRect()) {
        payload.insert(kPayload, rectToJson(*r));
    } else if (const Line* l = asLine()) {
        payload.insert(QStringLiteral("start"), pointToJson(l->start));
        payload.insert(QStringLiteral("end"), pointToJson(l->end));
    } else if (const auto* ps = asPoints()) {
        QJsonArray array;
        for (const Point& p : *ps) {
            array.append(pointToJson(p));
        }
        payload.insert(kPayload, array);
    } else if (const Point* p = asPoint()) {
        payload.insert(kPayload, pointToJson(*p));
    }
    return QJsonObject{{caseName(kind()), payload}};
}

AnnotationGeometry AnnotationGeometry::fromJson(const JsonValueReader& value)
{
    const JsonObjectReader o(value);
    int found = 0;
    Kind kind = Kind::rect;
    for (const Kind k : kKinds) {
        // Other keys are ignored. An object with both "rect" and "line" counts 2 and an empty one
        // 0; both are refused below, so the initial value of kind never decides the result.
        if (o.object().contains(caseName(k))) {
            ++found;
            kind = k;
        }
    }
    if (found != 1) {
        throw DecodingError(DecodingErrorKind::typeMismatch,
                            QStringLiteral("Invalid number of keys found, expected one."), value.path());
    }
    const JsonObjectReader payload(o.required(caseName(kind)));
    switch (kind) {
    case Kind::rect:
        return rect(payload.required(kPayload).toRect());
    case Kind::line: {
        const Point start = payload.required(QStringLiteral("start")).toPoint();
        const Point end = payload.required(QStringLiteral("end")).toPoint();
        return line(start, end);
    }
    case Kind::points:
        return points(readPath(payload.required(kPayload)));
    case Kind::point:
        return point(payload.required(kPayload).toPoint());
    }
    return {};
}

bool operator==(const AnnotationGeometry& a, const AnnotationGeometry& b)
{
    // Must come first: equal kinds are what make the accessors of b below return non-null.
    if (a.kind() != b.kind()) {
        return false;
    }
    if (const Rect* r = a.asRect()) {
        return r->equalTo(*b.asRect());
    }
    if (const std::vector<Point>* points = a.asPoints()) {
        const std::vector<Point>* other = b.asPoints();
        // Copies that share one path are equal without a walk over its points. The variant's own
        // comparison would stop at the pointers and call separately decoded but identical paths
        // different.
        return points == other || *points == *other;
    }
    return a.value_ == b.value_;
}

} // namespace tavrinox
