/*
 * Converts a colour of four floating-point components to text, QColor and JSON. Components may lie
 * outside 0...1, because only make clamps on the way in; the text and QColor conversions therefore
 * clamp again.
 */
#include "core/style/RGBAColor.h"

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
int byteValue(double component) { return int(std::round(clampUnit(component) * 255.0)); }

// Tests for finiteness first, since std::clamp would let not-a-number through; infinities become 0
// as well.
float finiteUnit(double v) { return std::isfinite(v) ? float(std::clamp(v, 0.0, 1.0)) : 0.0f; }
} // namespace

const RGBAColor RGBAColor::annotationInk{0, 0, 0, 1};
const RGBAColor RGBAColor::annotationTransparent{0, 0, 0, 0};

RGBAColor RGBAColor::make(double red, double green, double blue, double alpha)
{
    return RGBAColor{clampUnit(red), clampUnit(green), clampUnit(blue), clampUnit(alpha)};
}

QColor RGBAColor::toQColor() const
{
    return QColor::fromRgbF(finiteUnit(red), finiteUnit(green), finiteUnit(blue), finiteUnit(alpha));
}

// Alpha is left out. Each byte is padded to two digits: a component of 0.5 gives 127.5, rounds to
// 128 and prints as "80", while 0 prints as "00".
QString RGBAColor::hexString() const
{
    return QStringLiteral("#%1%2%3")
        .arg(byteValue(red), 2, 16, QLatin1Char('0'))
        .arg(byteValue(green), 2, 16, QLatin1Char('0'))
        .arg(byteValue(blue), 2, 16, QLatin1Char('0'))
        .toUpper();
}

QString RGBAColor::rgbString() const
{
    return QStringLiteral("RGB(%1, %2, %3)").arg(byteValue(red)).arg(byteValue(green)).arg(byteValue(blue));
}

QJsonObject RGBAColor::toJson() const
{
    return QJsonObject{{"red", red}, {"green", green}, {"blue", blue}, {"alpha", alpha}};
}

// Stores the numbers as read, without clamping, so out-of-range components survive being written
// back by toJson.
RGBAColor RGBAColor::fromJson(const JsonValueReader& value)
{
    const JsonObjectReader o(value);
    RGBAColor c;
    c.red = o.requiredDouble(QStringLiteral("red"));
    c.green = o.requiredDouble(QStringLiteral("green"));
    c.blue = o.requiredDouble(QStringLiteral("blue"));
    c.alpha = o.requiredDouble(QStringLiteral("alpha"));
    return c;
}

} // namespace tavrinox
