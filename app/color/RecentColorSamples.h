#pragma once

// The recent-colour list: newest first, one entry per hex text, at most a limit of entries.

#include "core/color/ColorModel.h"

#include <QList>

namespace tavrinox {

inline constexpr int kRecentColorSampleLimit = 8;

// The list with `sample` in front and every other entry of its hex text removed, cut to `limit`.
QList<ColorSample> insertingRecentColorSample(const ColorSample& sample, const QList<ColorSample>& samples,
                                              int limit);

} // namespace tavrinox
