/*
 * Moves colours between picked samples, plain sRGB components and Qt colours. Samples on their way
 * out go through a Qt colour transform when their encoding is not treated as sRGB; colours on
 * their way in are tagged sRGB and named from the default table.
 */
#include "core/color/ColorSampleConversion.h"

#include <QColorTransform>

#include <algorithm>
#include <cmath>

#include "core/color/ColorSampler.h"

namespace tavrinox {

namespace {

// std::clamp alone would let not-a-number through. Positive infinity also becomes 0 here, not 1.
double unit(double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; }

} // namespace

QColorSpace colorSpace(ColorEncoding encoding)
{
    switch (encoding) {
    case ColorEncoding::adobeRGB1998:
        return QColorSpace(QColorSpace::AdobeRgb);
    case ColorEncoding::displayP3:
        return QColorSpace(QColorSpace::DisplayP3);
    case ColorEncoding::sRGB:
    case ColorEncoding::native:
    case ColorEncoding::genericRGB:
        break;
    }
    return QColorSpace(QColorSpace::SRgb);
}

RGBAColor rgbaColor(const ColorSample& sample)
{
    const RGBColor& c = sample.color;
    const QColorSpace space = colorSpace(sample.encoding);
    double r = c.red, g = c.green, b = c.blue;
    // Samples already taken as sRGB skip the transform, so their components keep double precision
    // instead of being narrowed to float.
    if (space != QColorSpace(QColorSpace::SRgb)) {
        const QColorTransform toSRgb = space.transformationToColorSpace(QColorSpace(QColorSpace::SRgb));
        // Alpha stays out of the mapping and is taken from the sample unchanged until the final
        // clamp.
        const QColor mapped = toSRgb.map(QColor::fromRgbF(float(unit(r)), float(unit(g)), float(unit(b))));
        r = mapped.redF();
        g = mapped.greenF();
        b = mapped.blueF();
    }
    return RGBAColor{unit(r), unit(g), unit(b), unit(c.alpha)};
}

ColorSample colorSample(const RGBAColor& srgb)
{
    const RGBColor c = RGBColor::make(srgb.red, srgb.green, srgb.blue, srgb.alpha);
    return ColorSampler::sample(c, ColorEncoding::sRGB, ColorSampler::defaultNames());
}

ColorSample colorSample(const QColor& color)
{
    // A colour held as HSV or CMYK is converted once here, so the four reads below come from the
    // same RGB value.
    const QColor rgb = color.toRgb();
    return colorSample(RGBAColor{rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF()});
}

const ColorSample& defaultAnnotationColorSample()
{
    // Built on the first call, so the name table is not needed during static initialisation.
    static const ColorSample sample = colorSample(RGBAColor{0, 0, 0, 1});
    return sample;
}

} // namespace tavrinox
