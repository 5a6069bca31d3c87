/*
 * Supplies the preset styles, the clamping factory and the JSON form of a style. Reading ends in
 * make, so decoded numbers obey its ranges, whereas the presets are initialised field by field and
 * must already hold values in range. Writing emits every field, while reading lets the outline
 * width and the mosaic mode be absent.
 */
#include "core/annotation/AnnotationStyle.h"

#include <algorithm>

namespace tavrinox {

namespace {
// Stands in for a missing JSON key and equals the width in the presets; the struct's own default
// is 0.
constexpr double kDefaultTextOutlineWidth = 2;
}

// Constant-initialised: safe to read from any thread and from other static initialisers.
constinit const AnnotationStyle AnnotationStyle::text{
    RGBAColor{0, 0, 0, 1}, RGBAColor{0, 0, 0, 0}, 2, 1, 24, RGBAColor{1, 1, 1, 0.94}, 2, AnnotationMosaicMode::block};
constinit const AnnotationStyle AnnotationStyle::mosaic{
    RGBAColor{0, 0, 0, 1}, RGBAColor{0, 0, 0, 1}, 12, 1, 18, RGBAColor{0, 0, 0, 0}, 2, AnnotationMosaicMode::block};
// Stroke and fill carry their own alpha, which opacity multiplies: at opacity 0.5 they would paint
// at 0.21 and 0.06.
constinit const AnnotationStyle AnnotationStyle::highlight{
    RGBAColor{0, 0, 0, 0.42}, RGBAColor{0, 0, 0, 0.12}, 0, 1, 18, RGBAColor{0, 0, 0, 0}, 2,
    AnnotationMosaicMode::block};

AnnotationStyle AnnotationStyle::make(RGBAColor stroke, RGBAColor fill, double lineWidth, double opacity,
                                      double fontSize, RGBAColor textOutline, double textOutlineWidth,
                                      AnnotationMosaicMode mosaicMode)
{
    AnnotationStyle s;
    s.stroke = stroke;
    s.fill = fill;
    // The comparisons are phrased so that not-a-number fails them and takes the fallback;
    // std::max(lineWidth, 0.0) would let it through.
    s.lineWidth = lineWidth >= 0 ? lineWidth : 0;
    s.opacity = opacity > 0 ? std::min(opacity, 1.0) : 0;
    s.fontSize = fontSize > 1 ? fontSize : 1;
    s.textOutline = textOutline;
    s.textOutlineWidth = textOutlineWidth >= 0 ? textOutlineWidth : 0;
    s.mosaicMode = mosaicMode;
    return s;
}

QJsonObject AnnotationStyle::toJson() const
{
    return QJsonObject{{"stroke", stroke.toJson()},
                       {"fill", fill.toJson()},
                       {"lineWidth", lineWidth},
                       {"opacity", opacity},
                       {"fontSize", fontSize},
                       {"textOutline", textOutline.toJson()},
                       {"textOutlineWidth", textOutlineWidth},
                       {"mosaicMode", rawValue(mosaicMode)}};
}

AnnotationStyle AnnotationStyle::fromJson(const JsonValueReader& value)
{
    const JsonObjectReader o(value);
    const RGBAColor stroke = RGBAColor::fromJson(o.required(QStringLiteral("stroke")));
    const RGBAColor fill = RGBAColor::fromJson(o.required(QStringLiteral("fill")));
    const double lineWidth = o.requiredDouble(QStringLiteral("lineWidth"));
    const double opacity = o.requiredDouble(QStringLiteral("opacity"));
    const double fontSize = o.requiredDouble(QStringLiteral("fontSize"));
    const RGBAColor textOutline = RGBAColor::fromJson(o.required(QStringLiteral("textOutline")));
    const double textOutlineWidth =
        o.optionalDouble(QStringLiteral("textOutlineWidth")).value_or(kDefaultTextOutlineWidth);
    const auto mode = o.optional(QStringLiteral("mosaicMode"));
    // Only an absent key falls back to block; a present but unknown word makes the decoder throw.
    const AnnotationMosaicMode mosaicMode = mode ? annotationMosaicModeFromJson(*mode) : AnnotationMosaicMode::block;
    return make(stroke, fill, lineWidth, opacity, fontSize, textOutline, textOutlineWidth, mosaicMode);
}

} // namespace tavrinox
