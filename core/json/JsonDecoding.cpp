/*
 * Parses JSON and reads typed values out of it, throwing a DecodingError that names the place of
 * the fault. parseJson yields the root value; JsonObjectReader looks up keys and hands out
 * JsonValueReader objects, whose getters check the type and convert. Each reader carries the path
 * from the root, extended by one key or index per step, so an error deep inside still tells where
 * it arose. The functions at the end write points and rectangles in the layout toPoint and toRect
 * read.
 */
#include "core/json/JsonDecoding.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QVariant>

#include <cmath>

namespace tavrinox {

namespace {

// Names the JSON type for the typeMismatch message. Undefined is worded as null.
QString describeFound(const QJsonValue& v)
{
    switch (v.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return QStringLiteral("bool");
    case QJsonValue::Double:
        return QStringLiteral("number");
    case QJsonValue::String:
        return QStringLiteral("a string");
    case QJsonValue::Array:
        return QStringLiteral("an array");
    case QJsonValue::Object:
        return QStringLiteral("a dictionary");
    }
    return QStringLiteral("unknown");
}

// The root has an empty path and adds no dot: "a" at the root, then "a.b" below it.
QString join(const QString& path, const QString& key)
{
    return path.isEmpty() ? key : path + QLatin1Char('.') + key;
}

} // namespace

DecodingError::DecodingError(DecodingErrorKind kind, QString description, QString codingPath)
    : TypedError(kind, std::move(description)), codingPath_(std::move(codingPath))
{
}

// `path` is that of the enclosing object; the missing key is appended here. The other factories
// take the path of the value itself.
DecodingError DecodingError::keyNotFound(const QString& key, const QString& path)
{
    return DecodingError(DecodingErrorKind::keyNotFound,
                         QStringLiteral("No value associated with key \"%1\".").arg(key), join(path, key));
}

DecodingError DecodingError::valueNotFound(const QString& expectedType, const QString& path)
{
    return DecodingError(DecodingErrorKind::valueNotFound,
                         QStringLiteral("Expected %1 value but found null instead.").arg(expectedType), path);
}

DecodingError DecodingError::typeMismatch(const QString& expectedType, const QJsonValue& found,
                                          const QString& path)
{
    // The two-argument arg fills both places in one pass, so a percent sign in the first text is
    // not taken for a placeholder.
    return DecodingError(DecodingErrorKind::typeMismatch,
                         QStringLiteral("Expected to decode %1 but found %2 instead.")
                             .arg(expectedType, describeFound(found)),
                         path);
}

DecodingError DecodingError::dataCorrupted(const QString& description, const QString& path)
{
    return DecodingError(DecodingErrorKind::dataCorrupted, description, path);
}

// A syntax error is reported with an empty path, as no value has been reached yet. A document that
// is not an object is returned as an array.
QJsonValue parseJson(const QByteArray& data)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || doc.isNull()) {
        throw DecodingError::dataCorrupted(QStringLiteral("The given data was not valid JSON."), {});
    }
    return doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
}

QByteArray compactJson(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

JsonValueReader::JsonValueReader(QJsonValue value, QString path)
    : value_(std::move(value)), path_(std::move(path))
{
}

// Null is tested before the type, here and in the getters below, so it is reported as
// valueNotFound and not as typeMismatch.
double JsonValueReader::toDouble() const
{
    if (isNull()) {
        throw DecodingError::valueNotFound(QStringLiteral("Double"), path_);
    }
    if (!value_.isDouble()) {
        throw DecodingError::typeMismatch(QStringLiteral("Double"), value_, path_);
    }
    const double d = value_.toDouble();
    if (!std::isfinite(d)) {
        throw DecodingError::dataCorrupted(QStringLiteral("Parsed JSON number does not fit in Double."), path_);
    }
    return d;
}

// Tries Qt's exact integer first and falls back to the double, whose getter also supplies the null
// and type errors.
qint64 JsonValueReader::toInteger() const
{
    // Whole numbers written as integers keep all 64 bits; a double would round them.
    if (value_.isDouble()) {
        // A LongLong here means Qt holds the number as an integer. 9007199254740993 (2^53 + 1)
        // survives this way, while a double would turn it into 9007199254740992.
        const QVariant exact = value_.toVariant();
        if (exact.typeId() == QMetaType::LongLong) {
            return exact.toLongLong();
        }
    }
    const double d = toDouble();
    // Rejects fractions such as 2.5 and keeps the cast below defined. The bounds are -2^63, which
    // fits, and 2^63, which is one too many and therefore excluded.
    if (d != std::trunc(d) || d < -9.2233720368547758e18 || d >= 9.2233720368547758e18) {
        throw DecodingError::dataCorrupted(
            QStringLiteral("Parsed JSON number <%1> does not fit in Int.").arg(d), path_);
    }
    return static_cast<qint64>(d);
}

// No coercion: 1 and "true" are type mismatches.
bool JsonValueReader::toBool() const
{
    if (isNull()) {
        throw DecodingError::valueNotFound(QStringLiteral("Bool"), path_);
    }
    if (!value_.isBool()) {
        throw DecodingError::typeMismatch(QStringLiteral("Bool"), value_, path_);
    }
    return value_.toBool();
}

QString JsonValueReader::toString() const
{
    if (isNull()) {
        throw DecodingError::valueNotFound(QStringLiteral("String"), path_);
    }
    if (!value_.isString()) {
        throw DecodingError::typeMismatch(QStringLiteral("String"), value_, path_);
    }
    return value_.toString();
}

// Null and a wrong type name the expectation differently in their messages, here and in toArray.
QJsonObject JsonValueReader::toObject() const
{
    if (isNull()) {
        throw DecodingError::valueNotFound(QStringLiteral("KeyedDecodingContainer"), path_);
    }
    if (!value_.isObject()) {
        throw DecodingError::typeMismatch(QStringLiteral("Dictionary"), value_, path_);
    }
    return value_.toObject();
}

QJsonArray JsonValueReader::toArray() const
{
    if (isNull()) {
        throw DecodingError::valueNotFound(QStringLiteral("UnkeyedDecodingContainer"), path_);
    }
    if (!value_.isArray()) {
        throw DecodingError::typeMismatch(QStringLiteral("Array"), value_, path_);
    }
    return value_.toArray();
}

// Reads [x, y] and ignores further elements.
Point JsonValueReader::toPoint() const
{
    const QJsonArray a = toArray();
    // The element count is also the index of the first missing element: [5] at path "p" fails at
    // "p.1", an empty array at "p.0".
    if (a.size() < 2) {
        throw DecodingError::valueNotFound(QStringLiteral("Double"),
                                           join(path_, QString::number(a.size())));
    }
    return Point{JsonValueReader(a.at(0), join(path_, QStringLiteral("0"))).toDouble(),
                 JsonValueReader(a.at(1), join(path_, QStringLiteral("1"))).toDouble()};
}

// Reads [[x, y], [width, height]]. The size is parsed as a point, its x being the width and y the
// height, so [[1, 2], [30, 40]] gives Rect(1, 2, 30, 40), and a bad height is reported at index
// 1.1 below this path.
Rect JsonValueReader::toRect() const
{
    const QJsonArray a = toArray();
    if (a.size() < 2) {
        throw DecodingError::valueNotFound(QStringLiteral("Array"), join(path_, QString::number(a.size())));
    }
    const Point origin = JsonValueReader(a.at(0), join(path_, QStringLiteral("0"))).toPoint();
    const Point size = JsonValueReader(a.at(1), join(path_, QStringLiteral("1"))).toPoint();
    return Rect(origin.x, origin.y, size.x, size.y);
}

// Throws unless the value is an object. `path` is copied for the check and moved afterwards;
// members initialise in declaration order, so object_ has to be declared before path_.
JsonObjectReader::JsonObjectReader(const QJsonValue& value, QString path)
    : object_(JsonValueReader(value, path).toObject()), path_(std::move(path))
{
}

JsonObjectReader::JsonObjectReader(const JsonValueReader& value)
    : JsonObjectReader(value.value(), value.path())
{
}

// A key holding null counts as absent, which makes optional() treat both alike.
bool JsonObjectReader::has(const QString& key) const
{
    const auto it = object_.constFind(key);
    return it != object_.constEnd() && !it->isNull() && !it->isUndefined();
}

QString JsonObjectReader::childPath(const QString& key) const { return join(path_, key); }

// Only a missing key throws here. A null is passed on, and the typed getter then reports it as
// valueNotFound.
JsonValueReader JsonObjectReader::required(const QString& key) const
{
    const auto it = object_.constFind(key);
    if (it == object_.constEnd()) {
        throw DecodingError::keyNotFound(key, path_);
    }
    return JsonValueReader(*it, childPath(key));
}

std::optional<JsonValueReader> JsonObjectReader::optional(const QString& key) const
{
    if (!has(key)) {
        return std::nullopt;
    }
    return JsonValueReader(object_.value(key), childPath(key));
}

// Absent or null gives nullopt, but a value of the wrong type still throws, so a malformed entry
// is not mistaken for a missing one. The string and bool versions work the same way.
std::optional<double> JsonObjectReader::optionalDouble(const QString& key) const
{
    if (auto v = optional(key)) {
        return v->toDouble();
    }
    return std::nullopt;
}

std::optional<QString> JsonObjectReader::optionalString(const QString& key) const
{
    if (auto v = optional(key)) {
        return v->toString();
    }
    return std::nullopt;
}

std::optional<bool> JsonObjectReader::optionalBool(const QString& key) const
{
    if (auto v = optional(key)) {
        return v->toBool();
    }
    return std::nullopt;
}

QJsonArray pointToJson(Point p) { return QJsonArray{p.x, p.y}; }

// Nested as toRect expects: origin first, then width and height.
QJsonArray rectToJson(const Rect& r)
{
    return QJsonArray{pointToJson(r.origin), QJsonArray{r.size.width, r.size.height}};
}

} // namespace tavrinox
