#include "core/color/ColorModel.h"

#include <algorithm>
#include <cmath>

namespace tavrinox {

namespace {
double clampUnit(double v)
{
    if (!(v > 0)) {
        return 0;  // negative and not-a-number
    }
    return std::min(v, 1.0);
}

// 0...255 with halves away from zero; components read from JSON are not clamped, so clamp here.
int byteValue(double component)
{
    return int(std::round(clampUnit(component) * 255.0));
}

struct EncodingName {
    ColorEncoding encoding;
    const char* raw;
};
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
        if (raw == QLatin1String(e.raw)) {
            return e.encoding;
        }
    }
    return std::nullopt;
}

RGBColor RGBColor::make(double red, double green, double blue, double alpha)
{
    return RGBColor{clampUnit(red), clampUnit(green), clampUnit(blue), clampUnit(alpha)};
}

QString RGBColor::hexString() const
{
    return QStringLiteral("#%1%2%3")
        .arg(byteValue(red), 2, 16, QLatin1Char('0'))
        .arg(byteValue(green), 2, 16, QLatin1Char('0'))
        .arg(byteValue(blue), 2, 16, QLatin1Char('0'))
        .toUpper();
}

QString RGBColor::rgbString() const
{
    return QStringLiteral("RGB(%1, %2, %3)").arg(byteValue(red)).arg(byteValue(green)).arg(byteValue(blue));
}

QJsonObject RGBColor::toJson() const
{
    return QJsonObject{{"red", red}, {"green", green}, {"blue", blue}, {"alpha", alpha}};
}

RGBColor RGBColor::fromJson(const JsonValueReader& value)
{
    const JsonObjectReader o(value);
    RGBColor c;
    c.red = o.requiredDouble(QStringLiteral("red"));
    c.green = o.requiredDouble(QStringLiteral("green"));
    c.blue = o.requiredDouble(QStringLiteral("blue"));
    c.alpha = o.requiredDouble(QStringLiteral("alpha"));
    return c;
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
