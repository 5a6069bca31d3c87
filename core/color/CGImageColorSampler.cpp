/*
 * Reads one pixel of an image and expresses it in a chosen colour space. rgbColor finds the pixel,
 * converts it only when the spaces differ, and returns values still multiplied by alpha; sample
 * adds the encoding and the nearest colour name. Failures are thrown as CGImageColorSamplerError,
 * and sample lets them through.
 */
#include "core/color/CGImageColorSampler.h"

#include "core/color/ColorSampler.h"

#include <QColorSpace>
#include <QColorTransform>

#include <algorithm>
#include <cmath>

namespace tavrinox {

QString CGImageColorSamplerError::describe(Code code)
{
    return code == Code::noPixel ? "CGImageColorSamplerError.noPixel" : "CGImageColorSamplerError.cannotCreateContext";
}

namespace CGImageColorSampler {

namespace {
int pixelIndex(double coordinate, int size)
{
    // Points outside the image take the nearest edge pixel: with size 100, 120 gives 99 and -0.5
    // gives 0. Clamping as a double comes first because converting an out-of-range double to int
    // is undefined.
    const double v = std::clamp(std::floor(coordinate), 0.0, double(size - 1));
    return int(v);
}

// Device RGB stands in as sRGB (see the header).
QColorSpace deviceSpace() { return QColorSpace(QColorSpace::SRgb); }

QColorSpace targetSpace(ColorEncoding encoding, const QColorSpace& imageSpace)
{
    switch (encoding) {
    case ColorEncoding::native:
        return imageSpace;
    case ColorEncoding::genericRGB:
        return deviceSpace();
    case ColorEncoding::sRGB:
        return QColorSpace(QColorSpace::SRgb);
    case ColorEncoding::adobeRGB1998:
        return QColorSpace(QColorSpace::AdobeRgb);
    case ColorEncoding::displayP3:
        return QColorSpace(QColorSpace::DisplayP3);
    }
    return deviceSpace();
}

// Rounds to nearest, so 0.5 gives 128.
int toByte(double v) { return int(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); }
} // namespace

RGBColor rgbColor(const QImage& image, Point point, ColorEncoding encoding)
{
    // A NaN coordinate would slip through the clamp in pixelIndex, so it has to be refused here.
    if (image.isNull() || image.width() < 1 || image.height() < 1 || !isFinite(point)) {
        throw CGImageColorSamplerError(CGImageColorSamplerError::Code::noPixel);
    }
    const int x = pixelIndex(point.x, image.width());
    const int y = pixelIndex(point.y, image.height());

    // Cutting out the pixel before converting keeps the cost the same for an image of any size.
    // The format fixes the byte order as red, green, blue, alpha.
    const QImage pixel = image.copy(x, y, 1, 1).convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (pixel.isNull()) {
        throw CGImageColorSamplerError(CGImageColorSamplerError::Code::cannotCreateContext);
    }
    const uchar* p = pixel.constScanLine(0);
    int bytes[4] = {p[0], p[1], p[2], p[3]};

    const QColorSpace source = image.colorSpace().isValid() ? image.colorSpace() : deviceSpace();
    QColorSpace target = targetSpace(encoding, source);
    if (!target.isValid()) {
        target = deviceSpace();
    }
    // A fully transparent pixel has no straight colour, and dividing by its alpha would be a
    // division by zero. Equal spaces are skipped so the bytes stay exactly as read.
    if (bytes[3] > 0 && source != target) {
        // Colour conversion works on straight colour; the context stores it premultiplied again.
        const double alpha = bytes[3] / 255.0;
        // A channel byte of 64 under alpha 128 is 0.5 as straight colour. The min keeps rounding
        // from pushing a channel above 1.
        const QColor straight = QColor::fromRgbF(float(std::min(1.0, bytes[0] / 255.0 / alpha)),
                                                 float(std::min(1.0, bytes[1] / 255.0 / alpha)),
                                                 float(std::min(1.0, bytes[2] / 255.0 / alpha)));
        const QColor converted = source.transformationToColorSpace(target).map(straight).toRgb();
        bytes[0] = toByte(converted.redF() * alpha);
        bytes[1] = toByte(converted.greenF() * alpha);
        bytes[2] = toByte(converted.blueF() * alpha);
    }
    return RGBColor::make(bytes[0] / 255.0, bytes[1] / 255.0, bytes[2] / 255.0, bytes[3] / 255.0);
}

ColorSample sample(const QImage& image, Point point, ColorEncoding encoding)
{
    // The name is looked up from the converted, premultiplied colour, so both the encoding and the
    // alpha can change it.
    const RGBColor color = rgbColor(image, point, encoding);
    return ColorSample{color, encoding, ColorSampler::nearestName(color, ColorSampler::defaultNames())};
}

} // namespace CGImageColorSampler

} // namespace tavrinox
