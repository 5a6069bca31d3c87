/*
 * Translates encodings to and from their stored text, and picked samples to and from JSON. One
 * table serves both directions, so a name that toJson writes is one that fromJson finds again.
 * Decoding throws instead of falling back to a default encoding.
 */
#include "core/color/ColorModel.h"

#include <algorithm>
#include <cmath>

namespace tavrinox {

namespace {
struct EncodingName {
    ColorEncoding encoding;
    const char* raw;
};
// A new enumerator needs a row here as well: without one it is written without a name, and the
// sample is then rejected on reading.
constexpr EncodingName kEncodingNames[] = {
    {ColorEncoding::native, "native"},
    {ColorEncoding::genericRGB, "genericRGB"},
    {ColorEncoding::sRGB, "sRGB"},
    {ColorEncoding::adobeRGB1998, "adobeRGB1998"},
    {ColorEncoding::displayP3, "displayP3"},
};
} // namespace

QString rawValue(ColorEncoding encoding)
{
    for (const EncodingName& e : kEncodingNames) {
        if (e.encoding == encoding) {
            return QString::fromLatin1(e.raw);
        }
    }
    return {};
}

std::optional<ColorEncoding> colorEncodingFromRawValue(const QString& raw)
{
    for (const EncodingName& e : kEncodingNames) {
        // Case counts: "sRGB" matches while "srgb" finds nothing.
        if (raw == QLatin1String(e.raw)) {
            return e.encoding;
        }
    }
    return std::nullopt;
}

QJsonObject ColorSample::toJson() const
{
    return QJsonObject{{"color", color.toJson()}, {"encoding", rawValue(encoding)}, {"nearestName", nearestName}};
}

ColorSample ColorSample::fromJson(const JsonValueReader& value)
{
    const JsonObjectReader o(value);
    ColorSample s;
    s.color = RGBColor::fromJson(o.required(QStringLiteral("color")));
    const QString raw = o.requiredString(QStringLiteral("encoding"));
    const std::optional<ColorEncoding> encoding = colorEncodingFromRawValue(raw);
    // The error carries the rejected text and the path of its key, so the bad entry can be located
    // in the stored data.
    if (!encoding) {
        throw DecodingError::dataCorrupted(
            QStringLiteral("Cannot initialize ColorEncoding from invalid String value %1").arg(raw),
            o.childPath(QStringLiteral("encoding")));
    }
    s.encoding = *encoding;
    s.nearestName = o.requiredString(QStringLiteral("nearestName"));
    return s;
}

} // namespace tavrinox
