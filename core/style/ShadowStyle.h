#pragma once

#include <QJsonObject>

#include "core/json/JsonDecoding.h"
#include "core/style/RGBAColor.h"

namespace tavrinox {

// Drop shadow of an exported capture. Lengths are output pixels; offsetY grows downwards.
struct ShadowStyle {
    double blur = 0;
    double offsetX = 0;
    double offsetY = 0;
    double opacity = 0;  // multiplies the colour's alpha
    RGBAColor color;

    // A negative blur becomes 0 and opacity is clamped into 0...1; offsets and colour are kept.
    static ShadowStyle make(double blur, double offsetX, double offsetY, double opacity, RGBAColor color);

    static const ShadowStyle none;
    static const ShadowStyle presentationCard;
    static const ShadowStyle defaultTransparentExport;

    // Drawn at all: a non-zero opacity and a non-zero blur.
    bool isEmpty() const { return opacity == 0 || blur == 0; }

    // The largest blur and offset (either sign) a stored style may ask for: enough for any soft
    // shadow, small enough that the shadow's room around a capture stays a few hundred pixels.
    static constexpr double kMaximumBlur = 100;
    static constexpr double kMaximumOffset = 100;

    // {"blur", "offsetX", "offsetY", "opacity", "color"}, all required. Reading brings blur into
    // 0...kMaximumBlur and each offset into ±kMaximumOffset: a hand-edited file must not make every
    // capture huge or unrenderable. Opacity and colour are read as they are.
    QJsonObject toJson() const;
    static ShadowStyle fromJson(const JsonValueReader& value);

    friend bool operator==(const ShadowStyle&, const ShadowStyle&) = default;
};

} // namespace tavrinox
