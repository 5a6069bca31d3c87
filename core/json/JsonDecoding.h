#pragma once

// Strict JSON reading for the persisted value types. A failure throws DecodingError with one of
// the four kinds a typed decoder distinguishes and a fixed English description; readers never
// produce a partly read value.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>
#include <stdexcept>

#include "core/error/TypedError.h"
#include "core/geometry/Geometry.h"

namespace tavrinox {

enum class DecodingErrorKind { keyNotFound, valueNotFound, typeMismatch, dataCorrupted };

class DecodingError : public TypedError {
public:
    DecodingError(DecodingErrorKind kind, QString description, QString codingPath = {});

    DecodingErrorKind kind() const { return TypedError::kind<DecodingErrorKind>(); }
    // description(): the fixed English text of the failure, without the coding path.
    // Dotted path of keys and indexes from the document root, e.g. "geometry.rect._0".
    const QString& codingPath() const { return codingPath_; }

    static DecodingError keyNotFound(const QString& key, const QString& path);
    static DecodingError valueNotFound(const QString& expectedType, const QString& path);
    static DecodingError typeMismatch(const QString& expectedType, const QJsonValue& found,
                                      const QString& path);
    static DecodingError dataCorrupted(const QString& description, const QString& path);

private:
    QString codingPath_;
};

// Parses a whole document. Invalid JSON is dataCorrupted ("The given data was not valid JSON.").
QJsonValue parseJson(const QByteArray& data);
// Compact encoding, as stored in user defaults.
QByteArray compactJson(const QJsonObject& object);

// Reads one JSON value at a known coding path.
class JsonValueReader {
public:
    JsonValueReader(QJsonValue value, QString path = {});

    const QJsonValue& value() const { return value_; }
    const QString& path() const { return path_; }
    bool isNull() const { return value_.isNull() || value_.isUndefined(); }

    // A finite number. Booleans and strings are type mismatches.
    double toDouble() const;
    // A number with no fractional part that fits into 64 bits.
    qint64 toInteger() const;
    bool toBool() const;
    QString toString() const;
    QJsonObject toObject() const;
    QJsonArray toArray() const;
    // [x, y]
    Point toPoint() const;
    // [[x, y], [width, height]]
    Rect toRect() const;

private:
    QJsonValue value_;
    QString path_;
};

// Reads the members of one JSON object. Missing and null members count as absent for the
// optional readers; the required readers throw keyNotFound or valueNotFound.
class JsonObjectReader {
public:
    explicit JsonObjectReader(const QJsonValue& value, QString path = {});
    explicit JsonObjectReader(const JsonValueReader& value);

    const QJsonObject& object() const { return object_; }
    const QString& path() const { return path_; }
    bool has(const QString& key) const;  // present and not null

    JsonValueReader required(const QString& key) const;
    std::optional<JsonValueReader> optional(const QString& key) const;

    double requiredDouble(const QString& key) const { return required(key).toDouble(); }
    QString requiredString(const QString& key) const { return required(key).toString(); }
    std::optional<double> optionalDouble(const QString& key) const;
    std::optional<QString> optionalString(const QString& key) const;
    std::optional<bool> optionalBool(const QString& key) const;

    QString childPath(const QString& key) const;

private:
    QJsonObject object_;
    QString path_;
};

QJsonArray pointToJson(Point p);
QJsonArray rectToJson(const Rect& r);

} // namespace tavrinox
