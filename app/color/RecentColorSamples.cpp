/*
 * Builds a fresh list of the sample followed by the older entries of other hex text, in their
 * order, and cuts it from the back.
 */
#include "app/color/RecentColorSamples.h"

namespace tavrinox {

QList<ColorSample> insertingRecentColorSample(const ColorSample& sample, const QList<ColorSample>& samples, int limit)
{
    const QString hex = sample.color.hexString();
    QList<ColorSample> result{sample};
    for (const ColorSample& existing : samples) {
        if (existing.color.hexString() != hex) {
            result.append(existing);
        }
    }
    if (result.size() > limit) {
        // A negative limit counts as zero, which drops even the new sample.
        result.resize(std::max(0, limit));
    }
    return result;
}

} // namespace tavrinox
