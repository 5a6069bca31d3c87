#pragma once

// PNG row filters (filter method 0): each byte is predicted from its left neighbour `a`, the byte
// above `b` and the byte above-left `c`, and the residual is compressed instead.

#include <cstddef>
#include <cstdint>

namespace tavrinox {

enum class PNGRowFilter { none, sub, up, average, paeth, adaptive };

// Writes the filter type byte and the filtered row to `out` (1 + bytes). `above` is null for the
// first row. `adaptive` picks, per row, the type with the smallest sum of absolute residuals
// (treated as signed bytes); `scratch` then needs room for 1 + bytes.
void filterPNGRow(PNGRowFilter filter, const std::uint8_t* row, const std::uint8_t* above, std::size_t bytes,
                  std::size_t bytesPerPixel, std::uint8_t* out, std::uint8_t* scratch);

} // namespace tavrinox
