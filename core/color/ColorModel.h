#pragma once

// The picked-colour vocabulary shared by the colour picker, the editor and the settings store.

#include <QJsonObject>
#include <QString>

#include <array>
#include <optional>

#include "core/json/JsonDecoding.h"
#include "core/style/RGBAColor.h"

namespace tavrinox {

// The colour space a colour was sampled in. Raw values equal the case names.
enum class ColorEncoding { native, genericRGB, sRGB, adobeRGB1998, displayP3 };

// In the order the picker cycles through them.
inline constexpr std::array<ColorEncoding, 5> allColorEncodings{
    ColorEncoding::native, ColorEncoding::genericRGB, ColorEncoding::sRGB,
    ColorEncoding::adobeRGB1998, ColorEncoding::displayP3};

QString rawValue(ColorEncoding encoding);
// Exact match of a raw value; nothing for any other text.
std::optional<ColorEncoding> colorEncodingFromRawValue(const QString& raw);

// A picked colour, components in the colour space of the encoding it was sampled in. The same
// value as every other colour of the program, so it is stored, clamped and compared one way.
using RGBColor = RGBAColor;

struct NamedColor {
    QString name;
    RGBColor color;
    friend bool operator==(const NamedColor&, const NamedColor&) = default;
};

struct ColorSample {
    RGBColor color;
    ColorEncoding encoding = ColorEncoding::sRGB;
    QString nearestName;

    // {"color", "encoding", "nearestName"}, all required; the stored name is kept as read.
    QJsonObject toJson() const;
    static ColorSample fromJson(const JsonValueReader& value);

    friend bool operator==(const ColorSample&, const ColorSample&) = default;
};

} // namespace tavrinox
