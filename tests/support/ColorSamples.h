#pragma once

// Colour samples written the short way in tests, and their hex forms for comparing lists.

#include <QList>
#include <QString>
#include <QStringList>

#include "core/color/ColorModel.h"

namespace tavrinox::test {

inline ColorSample sampleOf(int r, int g, int b, ColorEncoding encoding = ColorEncoding::sRGB, QString name = "Gray")
{
    return ColorSample{RGBColor::make(r / 255.0, g / 255.0, b / 255.0), encoding, std::move(name)};
}

inline QStringList hexes(const QList<ColorSample>& samples)
{
    QStringList result;
    for (const ColorSample& s : samples) {
        result.append(s.color.hexString());
    }
    return result;
}

} // namespace tavrinox::test
