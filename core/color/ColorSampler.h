#pragma once

#include <QList>
#include <QString>

#include "core/color/ColorModel.h"

namespace tavrinox {

namespace ColorSampler {

// The reference names, in table order (earlier entries win ties).
const QList<NamedColor>& defaultNames();

// The entry with the smallest squared RGB distance (alpha ignored); "Unknown" for an empty table.
QString nearestName(const RGBColor& color, const QList<NamedColor>& names);

ColorSample sample(const RGBColor& color, ColorEncoding encoding, const QList<NamedColor>& names);

} // namespace ColorSampler

} // namespace tavrinox
