#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include "app/foundation/localization/AppStrings.h"
#include "core/style/RGBAColor.h"

namespace tavrinox {

// A named colour of the editor's palette, opaque sRGB.
struct AnnotationColorSwatch {
    QString name;
    QColor color;
    RGBAColor rgba;
};

// The two fixed palettes of eight, named in the resolved interface language.
QList<AnnotationColorSwatch> vividColorSwatches(const AppStrings& strings);
QList<AnnotationColorSwatch> morandiColorSwatches(const AppStrings& strings);

// Whether a swatch shows the given colour: red, green and blue each closer than 0.01.
bool isSwatchSelected(const AnnotationColorSwatch& swatch, const RGBAColor& current);

} // namespace tavrinox
