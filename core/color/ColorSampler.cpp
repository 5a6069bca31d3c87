/*
 * Names a colour after the closest entry of a table and packs colour, encoding and name into a
 * sample. Distances are taken between the components as given, with no colour space conversion, so
 * the encoding is recorded in the sample but has no influence on the name.
 */
#include "core/color/ColorSampler.h"

#include <limits>

namespace tavrinox::ColorSampler {

const QList<NamedColor>& defaultNames()
{
    // Created on first use and shared by reference afterwards.
    static const QList<NamedColor> names{
        {QStringLiteral("Black"), {0, 0, 0, 1}},
        {QStringLiteral("White"), {1, 1, 1, 1}},
        {QStringLiteral("Red"), {1, 0, 0, 1}},
        {QStringLiteral("Orange"), {1, 0.5, 0, 1}},
        {QStringLiteral("Yellow"), {1, 1, 0, 1}},
        {QStringLiteral("Green"), {0, 0.7, 0.18, 1}},
        {QStringLiteral("Cyan"), {0, 0.72, 0.86, 1}},
        {QStringLiteral("Blue"), {0, 0.25, 1, 1}},
        {QStringLiteral("Purple"), {0.52, 0.28, 0.9, 1}},
        {QStringLiteral("Pink"), {1, 0.27, 0.56, 1}},
        {QStringLiteral("Gray"), {0.5, 0.5, 0.5, 1}},
    };
    return names;
}

QString nearestName(const RGBColor& color, const QList<NamedColor>& names)
{
    if (names.isEmpty()) {
        return QStringLiteral("Unknown");
    }
    // Squared distances sort the same way as real ones, so no square root is taken.
    const auto distance = [&color](const RGBColor& other) {
        const double dr = color.red - other.red;
        const double dg = color.green - other.green;
        const double db = color.blue - other.blue;
        return (dg * dg + dr * dr) + db * db;
    };
    qsizetype best = 0;
    double bestDistance = distance(names.front().color);
    for (qsizetype i = 1; i < names.size(); ++i) {
        const double d = distance(names[i].color);
        // For (0.9, 0.4, 0) Red scores 0.17 and Orange 0.02, so Orange takes over. If the colour
        // has a not-a-number component, this comparison fails for every entry and the first name
        // stays.
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return names[best].name;
}

ColorSample sample(const RGBColor& color, ColorEncoding encoding, const QList<NamedColor>& names)
{
    return ColorSample{color, encoding, nearestName(color, names)};
}

} // namespace tavrinox::ColorSampler
