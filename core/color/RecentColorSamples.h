#pragma once

// The recent-colour list, the same for the colour page, the annotation editor and the stored
// colour state: newest first, one entry per hex text, at most a limit of entries. Two samples
// are the same colour when their hex texts are equal, whatever their encodings or the digits
// beyond what the hex text shows.

#include "core/color/ColorModel.h"

#include <QList>

namespace tavrinox {

inline constexpr int kRecentColorSampleLimit = 8;

// The list with `sample` in front and every other entry of its hex text removed, cut to `limit`.
QList<ColorSample> insertingRecentColorSample(const ColorSample& sample, const QList<ColorSample>& samples,
                                              int limit = kRecentColorSampleLimit);

// The first sample of every hex text, in order.
QList<ColorSample> uniqueColorSamplesByHex(const QList<ColorSample>& samples);

// What a stored or handed-over list shows: unique by hex text, cut to `limit`.
QList<ColorSample> normalizedRecentColorSamples(const QList<ColorSample>& samples,
                                                int limit = kRecentColorSampleLimit);

} // namespace tavrinox
