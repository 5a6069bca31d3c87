#pragma once

// Conversions between picked colour samples, Qt colours and annotation colours.

#include <QColor>
#include <QColorSpace>

#include "core/color/ColorModel.h"
#include "core/style/RGBAColor.h"

namespace tavrinox {

// The encoding's colour space; native and generic RGB are taken as sRGB (the device space).
QColorSpace colorSpace(ColorEncoding encoding);
// The sample in sRGB, each component clamped into 0...1.
RGBAColor rgbaColor(const ColorSample& sample);
// An sRGB sample of sRGB components, clamped, named by the nearest default name.
ColorSample colorSample(const RGBAColor& srgb);
// The same for a colour of the toolkit.
ColorSample colorSample(const QColor& color);
// Opaque black in sRGB.
const ColorSample& defaultAnnotationColorSample();

} // namespace tavrinox
