#include "core/style/ShadowBlur.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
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
    const std::size_t w = std::size_t(width);
    // One working plane, written in full before it is read, so it is left uninitialised.
    std::unique_ptr<quint16[]> plane(new (std::nothrow) quint16[w * std::size_t(height)]);
    if (!plane) {
        return;  // out of memory: a sharp shadow rather than none
    }
    const auto row = [&](int y) { return plane.get() + std::size_t(y) * w; };
    const auto sameRows = [&](int a, int b) { return std::memcmp(row(a), row(b), w * sizeof(quint16)) == 0; };

    // Horizontal passes. Shadow shapes repeat rows (a card's sides), so a row equal to the one
    // above it takes that row's result.
    std::vector<quint16> line(w);
    for (int y = 0; y < height; ++y) {
        const quint8* src = pixels + y * bytesPerLine;
        if (y > 0 && std::memcmp(src, src - bytesPerLine, w) == 0) {
            std::copy_n(row(y - 1), w, row(y));
            continue;
        }
        quint16* dst = row(y);
        bool empty = true;
        for (int x = 0; x < width; ++x) {
            dst[x] = quint16(src[x] << kFractionBits);
            empty = empty && src[x] == 0;
        }
        if (empty) {
            continue;  // a zero row stays zero
        }
        for (const int r : radii) {
            std::copy_n(dst, w, line.data());
            boxPass(line.data(), dst, width, 1, r);
        }
    }

    // Vertical passes, in place, walking the rows together so memory is read in order. A row
    // whose whole window lies in a run of equal rows keeps its value and is skipped. The
    // previous values of processed rows are kept in a ring of r + 1 rows for when they leave
    // the window.
    std::vector<quint64> sums(w);
    std::vector<int> runStart(static_cast<std::size_t>(height));
    std::vector<int> runEnd(static_cast<std::size_t>(height));
    std::vector<bool> processed(static_cast<std::size_t>(height));
    for (const int r : radii) {
        for (int y = 0; y < height; ++y) {
            runStart[std::size_t(y)] = y > 0 && sameRows(y, y - 1) ? runStart[std::size_t(y) - 1] : y;
        }
        for (int y = height - 1; y >= 0; --y) {
            runEnd[std::size_t(y)] =
                y + 1 < height && runStart[std::size_t(y) + 1] == runStart[std::size_t(y)] ? runEnd[std::size_t(y) + 1] : y;
        }
        const Divider divide(quint64(2 * r + 1));
        const std::size_t ringRows = std::size_t(r) + 1;
        std::vector<quint16> ring(ringRows * w);
        std::fill(processed.begin(), processed.end(), false);
        const auto original = [&](int y) {
            return processed[std::size_t(y)] ? ring.data() + (std::size_t(y) % ringRows) * w : row(y);
        };
        bool sumsValid = false;
        for (int y = 0; y < height; ++y) {
            if (y - r >= 0 && y + r < height && runStart[std::size_t(y)] <= y - r && runEnd[std::size_t(y)] >= y + r) {
                sumsValid = false;  // the average of equal rows is the row itself
                continue;
            }
            if (!sumsValid) {
                std::fill(sums.begin(), sums.end(), 0);
                for (int k = std::max(0, y - r); k <= std::min(height - 1, y + r); ++k) {
                    const quint16* in = original(k);
                    for (std::size_t x = 0; x < w; ++x) {
                        sums[x] += in[x];
                    }
                }
                sumsValid = true;
            } else {
                const int enter = y + r;
                const int leave = y - r - 1;
                if (enter < height) {
                    const quint16* in = row(enter);
                    for (std::size_t x = 0; x < w; ++x) {
                        sums[x] += in[x];
                    }
                }
                if (leave >= 0) {
                    const quint16* old = original(leave);
                    for (std::size_t x = 0; x < w; ++x) {
                        sums[x] -= old[x];
                    }
                }
            }
            quint16* out = row(y);
            std::copy_n(out, w, ring.data() + (std::size_t(y) % ringRows) * w);
            processed[std::size_t(y)] = true;
            for (std::size_t x = 0; x < w; ++x) {
                out[x] = divide(sums[x]);
            }
        }
    }
    constexpr int half = 1 << (kFractionBits - 1);
    for (int y = 0; y < height; ++y) {
        quint8* dst = pixels + y * bytesPerLine;
        const quint16* src = row(y);
        for (int x = 0; x < width; ++x) {
            dst[x] = quint8(std::min(255, (src[x] + half) >> kFractionBits));
        }
    }
}

} // namespace tavrinox
