#pragma once

#include <QJsonObject>

#include "core/annotation/AnnotationTool.h"
#include "core/json/JsonDecoding.h"
#include "core/style/RGBAColor.h"

namespace tavrinox {

// How one annotation looks. Fields assigned directly are stored as given; make() and JSON
// reading clamp the numbers.
struct AnnotationStyle {
    RGBAColor stroke;
    RGBAColor fill;
    double lineWidth = 0;         // pixels; a smear mosaic's brush width and block size
    double opacity = 1;           // multiplies the alpha of stroke, fill and outline
    double fontSize = 1;          // pixels, at least 1
    RGBAColor textOutline;
    double textOutlineWidth = 0;  // pixels, at least 0
    AnnotationMosaicMode mosaicMode = AnnotationMosaicMode::block;

    // lineWidth and textOutlineWidth not at least 0 become 0; opacity is clamped into 0...1;
    // a fontSize not above 1 becomes 1 (not-a-number included).
    static AnnotationStyle make(RGBAColor stroke, RGBAColor fill, double lineWidth, double opacity,
                                double fontSize, RGBAColor textOutline, double textOutlineWidth,
                                AnnotationMosaicMode mosaicMode);

    static const AnnotationStyle text;
    static const AnnotationStyle mosaic;
    static const AnnotationStyle highlight;

    QJsonObject toJson() const;
    static AnnotationStyle fromJson(const JsonValueReader& value);

    friend bool operator==(const AnnotationStyle&, const AnnotationStyle&) = default;
};

} // namespace tavrinox
