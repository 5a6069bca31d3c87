#pragma once

#include <QColor>
#include <QJsonObject>
#include <QString>

#include "core/json/JsonDecoding.h"

namespace tavrinox {

// The colour of annotation and screenshot styles, and of a picked colour (`RGBColor`):
// components meant to lie in 0...1.
struct RGBAColor {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 0;

    // Clamps each component into 0...1 (not-a-number becomes 0).
    static RGBAColor make(double red, double green, double blue, double alpha = 1);

    static const RGBAColor annotationInk;          // (0, 0, 0, 1)
    static const RGBAColor annotationTransparent;  // (0, 0, 0, 0)

    QColor toQColor() const;

    // "#RRGGBB", upper-case, alpha not shown.
    QString hexString() const;
    // "RGB(255, 128, 0)".
    QString rgbString() const;

    // {"red", "green", "blue", "alpha"}, all required, read without clamping.
    QJsonObject toJson() const;
    static RGBAColor fromJson(const JsonValueReader& value);

    friend bool operator==(const RGBAColor&, const RGBAColor&) = default;
};

} // namespace tavrinox
