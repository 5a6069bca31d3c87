/*
 * Stores the colour state, with each setter signalling only on a real change.
 */
#include "app/foundation/models/ColorHistoryModel.h"

namespace tavrinox {

void ColorHistoryModel::setLastColorSample(const std::optional<ColorSample>& sample)
{
    if (lastColorSample_ != sample) {
        lastColorSample_ = sample;
        emit lastColorSampleChanged();
    }
}

void ColorHistoryModel::setRecentColorSamples(const QList<ColorSample>& samples)
{
    if (recentColorSamples_ != samples) {
        recentColorSamples_ = samples;
        emit recentColorSamplesChanged();
    }
}

void ColorHistoryModel::setColorEncoding(ColorEncoding encoding)
{
    if (colorEncoding_ != encoding) {
        colorEncoding_ = encoding;
        emit colorEncodingChanged();
    }
}

void ColorHistoryModel::selectRecentSample(const ColorSample& sample)
{
    // The encoding goes first, so a slot on lastColorSampleChanged already reads the matching one.
    // recentSampleSelected follows even when the sample was already current.
    setColorEncoding(sample.encoding);
    setLastColorSample(sample);
    emit recentSampleSelected(sample);
}

} // namespace tavrinox
