/*
 * Builds shadow values and converts them to and from JSON. `make` limits blur and opacity but
 * keeps offsets, while `fromJson` limits blur and offsets but keeps opacity, so the two are not
 * interchangeable.
 */
#include "core/style/ShadowStyle.h"

#include <algorithm>

namespace tavrinox {

// Constant-initialised, so other static initialisers may read them safely.
constinit const ShadowStyle ShadowStyle::none{0, 0, 0, 0, RGBAColor{0, 0, 0, 1}};
// `ScreenshotStyle::fromJson` recognises the preset by comparing with these exact numbers.
constinit const ShadowStyle ShadowStyle::presentationCard{40, 0, 0, 0.3, RGBAColor{0, 0, 0, 1}};
constinit const ShadowStyle ShadowStyle::defaultTransparentExport{40, 0, 0, 0.3, RGBAColor{0, 0, 0, 1}};

ShadowStyle ShadowStyle::make(double blur, double offsetX, double offsetY, double opacity, RGBAColor color)
{
    ShadowStyle s;
    s.blur = blur > 0 ? blur : 0;  // negative and not-a-number
    s.offsetX = offsetX;
    s.offsetY = offsetY;
    // The comparison is false for not-a-number, which therefore becomes 0; 1.7 becomes 1.
    s.opacity = opacity > 0 ? std::min(opacity, 1.0) : 0;
    s.color = color;
    return s;
}

QJsonObject ShadowStyle::toJson() const
{
    return QJsonObject{{"blur", blur},
                       {"offsetX", offsetX},
                       {"offsetY", offsetY},
                       {"opacity", opacity},
                       {"color", color.toJson()}};
}

ShadowStyle ShadowStyle::fromJson(const JsonValueReader& value)
{
    const JsonObjectReader o(value);
    ShadowStyle s;
    // A stored blur of 250 reads as 100, and an offset of -130 as -100.
    s.blur = std::clamp(o.requiredDouble(QStringLiteral("blur")), 0.0, kMaximumBlur);
    s.offsetX = std::clamp(o.requiredDouble(QStringLiteral("offsetX")), -kMaximumOffset, kMaximumOffset);
    s.offsetY = std::clamp(o.requiredDouble(QStringLiteral("offsetY")), -kMaximumOffset, kMaximumOffset);
    // Kept unclamped here; the renderer limits the product of opacity and colour alpha.
    s.opacity = o.requiredDouble(QStringLiteral("opacity"));
    s.color = RGBAColor::fromJson(o.required(QStringLiteral("color")));
    return s;
}

} // namespace tavrinox
