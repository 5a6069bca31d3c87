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

    // {"blur", "offsetX", "offsetY", "opacity", "color"}, all required, read without clamping.
    QJsonObject toJson() const;
    static ShadowStyle fromJson(const JsonValueReader& value);

    friend bool operator==(const ShadowStyle&, const ShadowStyle&) = default;
};

} // namespace tavrinox
