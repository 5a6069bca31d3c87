/*
 * Checks reading a pixel's colour from a bitmap and the geometry that leads to that pixel. The
 * sampling tests read a small image with known pixels through CGImageColorSampler, in several
 * encodings and at points outside the image. The loupe tests need no image: they map a view point
 * to image coordinates and place a crop square around a centre. In both halves finite points
 * outside the image are pulled back to its nearest edge.
 */
#include "core/color/CGImageColorSampler.h"
#include "core/color/ColorLoupeGeometry.h"
#include "core/image/Bitmap.h"
#include "tests/support/QtPrinters.h"

#include <QColorSpace>

#include <gtest/gtest.h>

#include <cmath>

using namespace tavrinox;

namespace {
// 10 x 10 sRGB bitmap: opaque red at (0, 2), opaque grey (128) at (9, 9), red at half alpha at
// (5, 5), everything else transparent.
QImage testImage()
{
    // Only three pixels are written below, so the bitmap must arrive cleared for the transparent
    // case to hold.
    QImage image = makeBitmap(10, 10);
    // Writes four bytes per pixel in the order red, green, blue, alpha. Colour bytes are
    // premultiplied, which is why half-transparent red is 128, 0, 0, 128 and not 255, 0, 0, 128.
    auto set = [&image](int x, int y, uchar r, uchar g, uchar b, uchar a) {
        uchar* p = image.scanLine(y) + 4 * x;
        p[0] = r; p[1] = g; p[2] = b; p[3] = a;
    };
    set(0, 2, 255, 0, 0, 255);
    set(9, 9, 128, 128, 128, 255);
    set(5, 5, 128, 0, 0, 128);
    return image;
}

void expectNear(const RGBColor& actual, const RGBColor& expected, const char* label)
{
    // One and a half steps of an 8-bit channel, about 0.006, which leaves room for rounding during
    // colour conversion.
    const double tolerance = 1.5 / 255.0;
    EXPECT_NEAR(actual.red, expected.red, tolerance) << label;
    EXPECT_NEAR(actual.green, expected.green, tolerance) << label;
    EXPECT_NEAR(actual.blue, expected.blue, tolerance) << label;
    EXPECT_NEAR(actual.alpha, expected.alpha, tolerance) << label;
}
} // namespace

TEST(ColorSampling, ReadsClampedPixelInEachEncoding)
{
    const QImage image = testImage();
    struct Case { const char* label; Point point; ColorEncoding encoding; RGBColor expected; const char* name; };
    // Coordinates are floored and then clamped to 0 to 9, so (-3.7, 2.2) reads pixel (0, 2) and
    // (10.5, 9.99) reads (9, 9). Names come from the premultiplied components: half red has 0.502
    // in sRGB, nearer to 1 and so Red, but 0.9175 * 128 / 255 = 0.461 in P3, nearer to 0 and so
    // Black.
    const Case cases[] = {
        {"red sRGB", {-3.7, 2.2}, ColorEncoding::sRGB, {1, 0, 0, 1}, "Red"},
        {"red native", {0.5, 2.9}, ColorEncoding::native, {1, 0, 0, 1}, "Red"},
        {"red device", {0, 2}, ColorEncoding::genericRGB, {1, 0, 0, 1}, "Red"},
        {"red P3", {0, 2}, ColorEncoding::displayP3, {0.9175, 0.2003, 0.1386, 1}, "Red"},
        {"red Adobe", {0, 2}, ColorEncoding::adobeRGB1998, {0.8594, 0, 0, 1}, "Red"},
        {"grey edge", {10.5, 9.99}, ColorEncoding::sRGB, {128 / 255.0, 128 / 255.0, 128 / 255.0, 1}, "Gray"},
        {"grey P3 stays neutral", {1e300, 1e300}, ColorEncoding::displayP3, {128 / 255.0, 128 / 255.0, 128 / 255.0, 1}, "Gray"},
        {"half red premultiplied", {5, 5}, ColorEncoding::sRGB, {128 / 255.0, 0, 0, 128 / 255.0}, "Red"},
        {"half red P3 premultiplied", {5, 5}, ColorEncoding::displayP3, {0.9175 * 128 / 255, 0.2003 * 128 / 255, 0.1386 * 128 / 255, 128 / 255.0}, "Black"},
        {"transparent", {3, 3}, ColorEncoding::displayP3, {0, 0, 0, 0}, "Black"},
    };
    for (const Case& c : cases) {
        const ColorSample s = CGImageColorSampler::sample(image, c.point, c.encoding);
        expectNear(s.color, c.expected, c.label);
        EXPECT_EQ(s.encoding, c.encoding) << c.label;
        EXPECT_EQ(s.nearestName, QString::fromLatin1(c.name)) << c.label;
    }
    // An opaque primary must come back exactly, so this comparison uses no tolerance.
    EXPECT_EQ(CGImageColorSampler::rgbColor(image, {0, 2}), (RGBColor{1, 0, 0, 1}));
    EXPECT_EQ(CGImageColorSampler::rgbColor(image, {0, 2}).hexString(), QStringLiteral("#FF0000"));
}

TEST(ColorSampling, NativeKeepsTheImagesOwnSpace)
{
    QImage image = testImage();
    // Setting the colour space relabels the image without touching its bytes, so 255, 0, 0 now
    // means P3 red, and reading it as native or as P3 gives the same numbers.
    image.setColorSpace(QColorSpace(QColorSpace::DisplayP3));
    expectNear(CGImageColorSampler::rgbColor(image, {0, 2}, ColorEncoding::native), {1, 0, 0, 1}, "native");
    expectNear(CGImageColorSampler::rgbColor(image, {0, 2}, ColorEncoding::displayP3), {1, 0, 0, 1}, "P3");
    // P3 red lies outside sRGB: the 8-bit result clips into range.
    const RGBColor inSRGB = CGImageColorSampler::rgbColor(image, {0, 2}, ColorEncoding::sRGB);
    EXPECT_EQ(inSRGB.red, 1.0);
    EXPECT_EQ(inSRGB.green, 0.0);
}

TEST(ColorSampling, RefusesPointsWithoutPixel)
{
    const QImage image = testImage();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case { QImage image; Point point; };
    // Non-finite coordinates are refused rather than clamped, unlike the huge but finite 1e300
    // above. A null image has no pixel to clamp to.
    const Case cases[] = {
        {image, {std::nan(""), 1}},
        {image, {1, inf}},
        {image, {-inf, 1}},
        {QImage(), {0, 0}},
    };
    for (const Case& c : cases) {
        try {
            CGImageColorSampler::rgbColor(c.image, c.point, ColorEncoding::sRGB);
            ADD_FAILURE() << "sampled " << c.point.x << ", " << c.point.y;
        } catch (const CGImageColorSamplerError& e) {
            EXPECT_EQ(e.code(), CGImageColorSamplerError::Code::noPixel);
        }
    }
}

TEST(ColorLoupe, MapsViewPointsIntoImage)
{
    struct Case { Point view; Rect rect; Size image; Point expected; };
    // The vertical axis flips: y is measured down from the rectangle's upper edge at 200. View
    // point (150, 150) gives x = 50 * 400 / 200 = 100 and y = (200 - 150) * 200 / 100 = 100.
    // Results are limited to the last pixel, here 399 and 199, and never fall below 0, even for an
    // image smaller than one pixel. An empty rectangle or image gives the origin, and a NaN
    // affects only its own axis.
    const Case cases[] = {
        {{150, 150}, {100, 100, 200, 100}, {400, 200}, {100, 100}},
        {{99, 201}, {100, 100, 200, 100}, {400, 200}, {0, 0}},
        {{400, 50}, {100, 100, 200, 100}, {400, 200}, {399, 199}},
        {{150, 150}, {100, 100, 0, 100}, {400, 200}, {0, 0}},
        {{150, 150}, {100, 100, 200, 100}, {0, 200}, {0, 0}},
        {{150, 150}, {100, 100, 200, 100}, {0.5, 0.5}, {0, 0}},
        {{std::nan(""), 150}, {100, 100, 200, 100}, {400, 200}, {0, 100}},
    };
    for (const Case& c : cases) {
        const Point p = ColorLoupeGeometry::imagePoint(c.view, c.rect, c.image);
        EXPECT_EQ(p, c.expected) << c.view.x << ", " << c.view.y;
    }
}

TEST(ColorLoupe, CropSquareStaysInsideImage)
{
    struct Case { Point centre; Size image; int side; Rect expected; };
    // The centre is floored and half the side taken off: 5 - 5 = 0 and 100 - 5 = 95. Near the far
    // edge the square slides back, 1000 - 11 = 989, so it keeps its size. It shrinks only when the
    // image is smaller, separately on each axis. A side below 1 counts as 1.
    const Case cases[] = {
        {{5.6, 100.2}, {1000, 1000}, 11, {0, 95, 11, 11}},
        {{998, 998}, {1000, 1000}, 11, {989, 989, 11, 11}},
        {{3, 2}, {6, 4}, 11, {0, 0, 6, 4}},
        {{7.9, 3.1}, {100, 100}, 0, {7, 3, 1, 1}},
        {{7.9, 3.1}, {100, 100}, -4, {7, 3, 1, 1}},
        {{50, 50}, {0, 100}, 11, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ColorLoupeGeometry::cropRect(c.centre, c.image, c.side), c.expected)
            << c.centre.x << ", " << c.centre.y << " side " << c.side;
    }
}
