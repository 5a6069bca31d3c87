/*
 * Maintains a short list of recent colours without repeats. Inserting puts the new sample first
 * and then uses the same normalising step as stored lists.
 */
#include "core/color/RecentColorSamples.h"

#include <QSet>

#include <algorithm>

namespace tavrinox {

QList<ColorSample> insertingRecentColorSample(const ColorSample& sample, const QList<ColorSample>& samples, int limit)
{
    const QString hex = sample.color.hexString();
    QList<ColorSample> result{sample};
    for (const ColorSample& existing : samples) {
        // An older entry goes even if its encoding or name differs, so the new sample's details
        // win.
        if (existing.color.hexString() != hex) {
            result.append(existing);
        }
    }
    return normalizedRecentColorSamples(result, limit);
}

QList<ColorSample> uniqueColorSamplesByHex(const QList<ColorSample>& samples)
{
    QList<ColorSample> unique;
    QSet<QString> seen;
    for (const ColorSample& sample : samples) {
        const QString hex = sample.color.hexString();
        if (!seen.contains(hex)) {
            seen.insert(hex);
            unique.append(sample);
        }
    }
    return unique;
}

QList<ColorSample> normalizedRecentColorSamples(const QList<ColorSample>& samples, int limit)
{
    // Repeats go before the cut and so take up no places: A, A, B with limit 2 gives A, B. The
    // limit is raised to 0 because mid reads -1 as "everything".
    return uniqueColorSamplesByHex(samples).mid(0, std::max(0, limit));
}

} // namespace tavrinox
