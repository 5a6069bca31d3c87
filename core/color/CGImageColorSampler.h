#pragma once

// Reads one pixel of an image in the colour space of a ColorEncoding.
//
// X11 has no colour management, so the platform's device RGB is stood in for by sRGB: an
// untagged image is taken to hold sRGB values as stored, and `genericRGB` converts into sRGB.
// `native` returns the pixel in the image's own colour space, i.e. the stored values.

#include <QImage>

#include <exception>

#include "core/error/TypedError.h"
#include "core/color/ColorModel.h"
#include "core/geometry/Geometry.h"

namespace tavrinox {

class CGImageColorSamplerError : public TypedError {
public:
    enum class Code {
        cannotCreateContext,
        // An image without pixels or a point with a non-finite coordinate.
        noPixel,
    };
    explicit CGImageColorSamplerError(Code code) : TypedError(code, describe(code)) {}
    Code code() const { return kind<Code>(); }
    friend bool operator==(const CGImageColorSamplerError& a, const CGImageColorSamplerError& b)
    {
        return a.code() == b.code();
    }

private:
    static QString describe(Code code);
};

namespace CGImageColorSampler {

// The pixel under a point in image pixel coordinates (top-left origin); coordinates outside the
// image read the nearest edge pixel. Components are premultiplied, as an 8-bit context stores them.
RGBColor rgbColor(const QImage& image, Point point, ColorEncoding encoding = ColorEncoding::sRGB);

// The same pixel named from ColorSampler::defaultNames().
ColorSample sample(const QImage& image, Point point, ColorEncoding encoding);

} // namespace CGImageColorSampler

} // namespace tavrinox
