/*
 * Replaces each byte of a pixel row by its difference from a prediction made out of neighbouring
 * bytes. filterPNGRow turns the requested filter into a type number, stores it in front of the row
 * and lets residuals fill in the rest; in adaptive mode it tries all five types and ranks them
 * with absoluteSum. No state is kept between calls, so the caller passes the unfiltered previous
 * row each time.
 */
#include "core/image/PNGRowFilter.h"

#include <cstdlib>
#include <initializer_list>
#include <cstring>

namespace tavrinox {

namespace {

using Byte = std::uint8_t;

// These numbers go into the stream as each row's first byte, so they must stay the ones PNG
// defines.
enum Type : Byte { kNone = 0, kSub = 1, kUp = 2, kAverage = 3, kPaeth = 4 };

// Picks the neighbour nearest to a + b - c, ties going to a, then b. With a = 10, b = 20, c = 12
// the estimate is 18, the distances are 8, 2 and 6, and b is returned.
Byte paethPredictor(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    return Byte(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// Residuals only (no type byte). The loops are kept branch-free so the compiler can vectorise them.
void residuals(Type type, const Byte* row, const Byte* above, std::size_t n, std::size_t bpp, Byte* out)
{
    const std::size_t head = bpp < n ? bpp : n;
    switch (type) {
    case kNone:
        std::memcpy(out, row, n);
        return;
    case kSub:
        std::memcpy(out, row, head);
        for (std::size_t i = bpp; i < n; ++i) {
            out[i] = Byte(row[i] - row[i - bpp]);
        }
        return;
    case kUp:
        if (!above) {
            std::memcpy(out, row, n);
            return;
        }
        for (std::size_t i = 0; i < n; ++i) {
            // Wraps modulo 256, which a decoder undoes by adding: 5 - 10 is stored as 251.
            out[i] = Byte(row[i] - above[i]);
        }
        return;
    case kAverage:
        for (std::size_t i = 0; i < head; ++i) {
            out[i] = Byte(row[i] - (above ? above[i] >> 1 : 0));
        }
        for (std::size_t i = bpp; i < n; ++i) {
            // The sum is formed in int, so 200 + 100 halves to 150 instead of wrapping first.
            out[i] = Byte(row[i] - ((row[i - bpp] + (above ? above[i] : 0)) >> 1));
        }
        return;
    case kPaeth:
        if (!above) {  // with a zero row above, Paeth predicts the left byte
            residuals(kSub, row, above, n, bpp, out);
            return;
        }
        for (std::size_t i = 0; i < head; ++i) {
            // The first pixel has no left neighbours; with a and c zero, Paeth always predicts the
            // byte above.
            out[i] = Byte(row[i] - above[i]);
        }
        for (std::size_t i = bpp; i < n; ++i) {
            out[i] = Byte(row[i] - paethPredictor(row[i - bpp], above[i], above[i - bpp]));
        }
        return;
    }
}

// Reads residuals as signed, so 255 counts as 1 and 128 as 128: small steps down cost as little as
// small steps up.
std::size_t absoluteSum(const Byte* residual, std::size_t n)
{
    std::size_t sum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const int v = static_cast<std::int8_t>(residual[i]);
        sum += std::size_t(v < 0 ? -v : v);
    }
    return sum;
}

} // namespace

void filterPNGRow(PNGRowFilter filter, const Byte* row, const Byte* above, std::size_t bytes,
                  std::size_t bytesPerPixel, Byte* out, Byte* scratch)
{
    Type type = kNone;
    switch (filter) {
    case PNGRowFilter::none:
        type = kNone;
        break;
    case PNGRowFilter::sub:
        type = kSub;
        break;
    case PNGRowFilter::up:
        type = kUp;
        break;
    case PNGRowFilter::average:
        type = kAverage;
        break;
    case PNGRowFilter::paeth:
        type = kPaeth;
        break;
    case PNGRowFilter::adaptive: {
        out[0] = kNone;
        residuals(kNone, row, above, bytes, bytesPerPixel, out + 1);
        std::size_t best = absoluteSum(out + 1, bytes);
        for (const Type candidate : {kSub, kUp, kAverage, kPaeth}) {
            residuals(candidate, row, above, bytes, bytesPerPixel, scratch + 1);
            const std::size_t sum = absoluteSum(scratch + 1, bytes);
            // Strictly smaller, so a tie keeps the earlier type, starting with none.
            if (sum < best) {
                best = sum;
                scratch[0] = candidate;
                std::memcpy(out, scratch, bytes + 1);
            }
        }
        return;
    }
    }
    out[0] = type;
    residuals(type, row, above, bytes, bytesPerPixel, out + 1);
}

} // namespace tavrinox
