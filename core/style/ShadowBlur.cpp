#include "core/style/ShadowBlur.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace tavrinox {

namespace {

constexpr int kPasses = 3;
constexpr int kFractionBits = 8;  // intermediate values keep 8 bits below the 8-bit scale

// Box widths whose three passes have the variance of a Gaussian of the given sigma.
std::array<int, kPasses> boxRadii(double sigma)
{
    const double ideal = std::sqrt(12.0 * sigma * sigma / kPasses + 1.0);
    int lower = int(std::floor(ideal));
    if (lower % 2 == 0) {
        --lower;
    }
    lower = std::max(lower, 1);
    const int upper = lower + 2;
    const double m = (12.0 * sigma * sigma - kPasses * lower * lower - 4.0 * kPasses * lower - 3.0 * kPasses)
                     / (-4.0 * lower - 4.0);
    const int lowerCount = int(std::lround(m));
    std::array<int, kPasses> radii{};
    for (int i = 0; i < kPasses; ++i) {
        radii[std::size_t(i)] = ((i < lowerCount ? lower : upper) - 1) / 2;
    }
    return radii;
}

// One running-sum box pass over n samples spaced by `step`, zero outside.
// Division by the box width as a multiplication by its 32-bit fixed-point reciprocal.
struct Divider {
    explicit Divider(quint64 divisor) : reciprocal((quint64(1) << 32) / divisor) {}
    quint16 operator()(quint64 sum) const { return quint16((sum * reciprocal + (quint64(1) << 31)) >> 32); }
    quint64 reciprocal;
};

void boxPass(const quint16* in, quint16* out, int n, qsizetype step, int radius)
{
    const Divider divide(quint64(2 * radius + 1));
    quint64 sum = 0;
    for (int i = 0; i < std::min(radius, n); ++i) {
        sum += in[i * step];
    }
    for (int i = 0; i < n; ++i) {
        const int enter = i + radius;
        const int leave = i - radius - 1;
        if (enter < n) {
            sum += in[enter * step];
        }
        if (leave >= 0) {
            sum -= in[leave * step];
        }
        out[i * step] = divide(sum);
    }
}

} // namespace

void blurCoverage(quint8* pixels, int width, int height, qsizetype bytesPerLine, double blurRadius)
{
    if (!(blurRadius > 0) || width <= 0 || height <= 0) {
        return;
    }
    const std::array<int, kPasses> radii = boxRadii(blurRadius / 2);
    const std::size_t count = std::size_t(width) * std::size_t(height);
    std::vector<quint16> a(count);
    std::vector<quint16> b(count);
    for (int y = 0; y < height; ++y) {
        const quint8* row = pixels + y * bytesPerLine;
        quint16* dst = a.data() + std::size_t(y) * std::size_t(width);
        for (int x = 0; x < width; ++x) {
            dst[x] = quint16(row[x] << kFractionBits);
        }
    }
    for (const int r : radii) {
        for (int y = 0; y < height; ++y) {
            const std::size_t offset = std::size_t(y) * std::size_t(width);
            boxPass(a.data() + offset, b.data() + offset, width, 1, r);
        }
        a.swap(b);
    }
    // Vertical passes walk the rows together so memory is read in order.
    std::vector<quint64> sums(static_cast<std::size_t>(width));
    for (const int r : radii) {
        const Divider divide(quint64(2 * r + 1));
        std::fill(sums.begin(), sums.end(), 0);
        for (int y = 0; y < std::min(r, height); ++y) {
            const quint16* row = a.data() + std::size_t(y) * std::size_t(width);
            for (int x = 0; x < width; ++x) {
                sums[std::size_t(x)] += row[x];
            }
        }
        for (int y = 0; y < height; ++y) {
            const int enter = y + r;
            const int leave = y - r - 1;
            if (enter < height) {
                const quint16* row = a.data() + std::size_t(enter) * std::size_t(width);
                for (int x = 0; x < width; ++x) {
                    sums[std::size_t(x)] += row[x];
                }
            }
            if (leave >= 0) {
                const quint16* row = a.data() + std::size_t(leave) * std::size_t(width);
                for (int x = 0; x < width; ++x) {
                    sums[std::size_t(x)] -= row[x];
                }
            }
            quint16* out = b.data() + std::size_t(y) * std::size_t(width);
            for (int x = 0; x < width; ++x) {
                out[x] = divide(sums[std::size_t(x)]);
            }
        }
        a.swap(b);
    }
    constexpr int half = 1 << (kFractionBits - 1);
    for (int y = 0; y < height; ++y) {
        quint8* row = pixels + y * bytesPerLine;
        const quint16* src = a.data() + std::size_t(y) * std::size_t(width);
        for (int x = 0; x < width; ++x) {
            row[x] = quint8(std::min(255, (src[x] + half) >> kFractionBits));
        }
    }
}

} // namespace tavrinox
