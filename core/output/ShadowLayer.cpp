/*
 * Makes a soft black shadow from a bitmap's alpha. alphaPlaneOf extracts coverage as floats from 0
 * to 1, and shadowImage shifts a copy, blurs it with three box filters in each direction and
 * writes the result as alpha. Staying in float until the end avoids rounding to bytes between the
 * passes. Everything beyond the plane's edges counts as empty, so coverage shifted out is lost
 * before the blur.
 */
#include "core/output/ShadowLayer.h"

#include "core/image/Bitmap.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tavrinox {

namespace {
// Moves every row right by dx (fractional, linear interpolation); outside counts as empty.
void shiftHorizontally(std::vector<float>& plane, int width, int height, double dx)
{
    if (dx == 0) {
        return;
    }
    // floor, not truncation, keeps the fraction between 0 and 1 for negative shifts: -2.25 splits
    // into -3 and 0.75, so each pixel takes 0.25 of the one 3 to its right and 0.75 of the one 2
    // to its right.
    const double whole = std::floor(dx);
    const float fraction = float(dx - whole);
    const long long shift = (long long)whole;
    std::vector<float> row(width);
    for (int y = 0; y < height; ++y) {
        float* line = plane.data() + std::size_t(y) * width;
        // The line is overwritten in place while its old neighbours are still needed.
        std::copy(line, line + width, row.begin());
        for (int x = 0; x < width; ++x) {
            const long long a = x - shift;
            const long long b = a - 1;
            const float va = (a >= 0 && a < width) ? row[std::size_t(a)] : 0.0f;
            const float vb = (b >= 0 && b < width) ? row[std::size_t(b)] : 0.0f;
            line[x] = (1 - fraction) * va + fraction * vb;
        }
    }
}

// Same interpolation as shiftHorizontally, between two source rows; a null row pointer stands for
// an empty row.
void shiftVertically(std::vector<float>& plane, int width, int height, double dy)
{
    if (dy == 0) {
        return;
    }
    const double whole = std::floor(dy);
    const float fraction = float(dy - whole);
    const long long shift = (long long)whole;
    // A full copy, since for a downward shift the rows being read have already been overwritten.
    std::vector<float> source = plane;
    for (int y = 0; y < height; ++y) {
        const long long a = y - shift;
        const long long b = a - 1;
        const float* ra = (a >= 0 && a < height) ? source.data() + std::size_t(a) * width : nullptr;
        const float* rb = (b >= 0 && b < height) ? source.data() + std::size_t(b) * width : nullptr;
        float* line = plane.data() + std::size_t(y) * width;
        for (int x = 0; x < width; ++x) {
            line[x] = (1 - fraction) * (ra ? ra[x] : 0.0f) + fraction * (rb ? rb[x] : 0.0f);
        }
    }
}

// Radii of three box filters whose succession approximates a Gaussian of this deviation.
std::array<int, 3> boxRadii(double sigma)
{
    constexpr int n = 3;
    // The ideal box width is seldom an odd integer, so the nearest odd widths below and above are
    // mixed. Odd widths have a centre pixel and do not displace the image. For a deviation of 10
    // the ideal is 20.02, giving widths 19 and 21.
    const double ideal = std::sqrt(12 * sigma * sigma / n + 1);
    int lower = int(std::floor(ideal));
    if (lower % 2 == 0) {
        --lower;
    }
    lower = std::max(lower, 1);
    const int upper = lower + 2;
    // How many boxes take the smaller width to come closest to the wanted variance. For a
    // deviation of 10 this is 1.5, rounded to 2, which gives radii 9, 9 and 10.
    const double idealCount = (12 * sigma * sigma - n * lower * lower - 4 * n * lower - 3 * n) / (-4.0 * lower - 4);
    const int count = int(std::lround(idealCount));
    std::array<int, 3> radii{};
    for (int i = 0; i < n; ++i) {
        radii[i] = ((i < count ? lower : upper) - 1) / 2;
    }
    return radii;
}

// Running sum over 2 * radius + 1 pixels, so the cost does not grow with the radius. Radius 0,
// which small deviations give, changes nothing.
void boxBlurRows(std::vector<float>& plane, int width, int height, int radius)
{
    if (radius <= 0) {
        return;
    }
    const float scale = 1.0f / float(2 * radius + 1);
    std::vector<float> row(width);
    for (int y = 0; y < height; ++y) {
        float* line = plane.data() + std::size_t(y) * width;
        std::copy(line, line + width, row.begin());
        // Seeded with the first radius pixels; the loop adds the one that completes the window.
        // With radius 1, the row 0 0 3 0 becomes 0 1 1 1.
        double sum = 0;
        for (int x = 0; x < std::min(radius, width); ++x) {
            sum += row[x];
        }
        for (int x = 0; x < width; ++x) {
            if (x + radius < width) {
                sum += row[x + radius];
            }
            if (x - radius - 1 >= 0) {
                sum -= row[x - radius - 1];
            }
            // Divides by the full window even at the borders, so the blur fades there as if
            // surrounded by empty pixels.
            line[x] = float(sum) * scale;
        }
    }
}

void boxBlurColumns(std::vector<float>& plane, int width, int height, int radius)
{
    if (radius <= 0) {
        return;
    }
    const float scale = 1.0f / float(2 * radius + 1);
    const std::vector<float> source = plane;
    // One running sum per column lets the rows be walked in memory order. Double limits the error
    // that repeated adding and subtracting builds up.
    std::vector<double> sums(width, 0.0);
    for (int y = 0; y < std::min(radius, height); ++y) {
        const float* line = source.data() + std::size_t(y) * width;
        for (int x = 0; x < width; ++x) {
            sums[x] += line[x];
        }
    }
    for (int y = 0; y < height; ++y) {
        const float* add = y + radius < height ? source.data() + std::size_t(y + radius) * width : nullptr;
        const float* remove = y - radius - 1 >= 0 ? source.data() + std::size_t(y - radius - 1) * width : nullptr;
        float* out = plane.data() + std::size_t(y) * width;
        for (int x = 0; x < width; ++x) {
            if (add) {
                sums[x] += add[x];
            }
            if (remove) {
                sums[x] -= remove[x];
            }
            out[x] = float(sums[x]) * scale;
        }
    }
}
} // namespace

// Expects four bytes per pixel with alpha as the fourth.
AlphaPlane alphaPlaneOf(const QImage& bitmap)
{
    AlphaPlane plane{bitmap.width(), bitmap.height(), {}};
    plane.values.resize(std::size_t(plane.width) * plane.height);
    for (int y = 0; y < plane.height; ++y) {
        const uchar* line = bitmap.constScanLine(y);
        float* out = plane.values.data() + std::size_t(y) * plane.width;
        for (int x = 0; x < plane.width; ++x) {
            out[x] = float(line[4 * x + 3]) / 255.0f;
        }
    }
    return plane;
}

// Here positive dy moves the shadow down. A null image is returned when the bitmap cannot be made.
QImage shadowImage(const AlphaPlane& coverage, double dx, double dy, double blur, double opacity)
{
    QImage image = makeBitmap(coverage.width, coverage.height);
    if (image.isNull()) {
        return {};
    }
    std::vector<float> plane = coverage.values;
    shiftHorizontally(plane, coverage.width, coverage.height, dx);
    shiftVertically(plane, coverage.width, coverage.height, dy);
    if (blur > 0) {
        // The deviation is half the blur: a blur of 20 uses 10.
        for (const int radius : boxRadii(blur / 2)) {
            boxBlurRows(plane, coverage.width, coverage.height, radius);
            boxBlurColumns(plane, coverage.width, coverage.height, radius);
        }
    }
    const float strength = float(std::clamp(opacity, 0.0, 1.0)) * 255.0f;
    for (int y = 0; y < coverage.height; ++y) {
        uchar* line = image.scanLine(y);
        const float* in = plane.data() + std::size_t(y) * coverage.width;
        for (int x = 0; x < coverage.width; ++x) {
            // The clamp removes small overshoots from the running sums before the byte conversion.
            // Coverage 0.5 at opacity 0.25 gives 31.875, stored as 32.
            const float a = std::clamp(in[x], 0.0f, 1.0f) * strength;
            line[4 * x + 3] = uchar(std::lround(a));  // black: colour bytes stay 0
        }
    }
    return image;
}

} // namespace tavrinox
