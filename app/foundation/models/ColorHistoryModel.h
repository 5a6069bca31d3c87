#pragma once

// The colour picker's history: the current colour, the recent colours (newest first) and the
// encoding new picks are made in. Written by the program; the colour page shows it and chooses a
// recent colour through selectRecentSample.

#include <QList>
#include <QObject>

#include <optional>

#include "core/color/ColorModel.h"

namespace tavrinox {

class ColorHistoryModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(std::optional<tavrinox::ColorSample> lastColorSample READ lastColorSample WRITE setLastColorSample
                   NOTIFY lastColorSampleChanged)
    Q_PROPERTY(QList<tavrinox::ColorSample> recentColorSamples READ recentColorSamples WRITE setRecentColorSamples
                   NOTIFY recentColorSamplesChanged)
    Q_PROPERTY(tavrinox::ColorEncoding colorEncoding READ colorEncoding WRITE setColorEncoding NOTIFY
                   colorEncodingChanged)
public:
    explicit ColorHistoryModel(QObject* parent = nullptr) : QObject(parent) {}

    const std::optional<ColorSample>& lastColorSample() const { return lastColorSample_; }
    void setLastColorSample(const std::optional<ColorSample>& sample);
    const QList<ColorSample>& recentColorSamples() const { return recentColorSamples_; }
    void setRecentColorSamples(const QList<ColorSample>& samples);
    ColorEncoding colorEncoding() const { return colorEncoding_; }
    void setColorEncoding(ColorEncoding encoding);

    // Makes `sample` current, in its own encoding, without reordering the recent colours; then
    // tells recentSampleSelected, for the owner to store and announce the choice.
    Q_INVOKABLE void selectRecentSample(const tavrinox::ColorSample& sample);

signals:
    void lastColorSampleChanged();
    void recentColorSamplesChanged();
    void colorEncodingChanged();
    void recentSampleSelected(const tavrinox::ColorSample& sample);

private:
    std::optional<ColorSample> lastColorSample_;
    QList<ColorSample> recentColorSamples_;
    ColorEncoding colorEncoding_ = ColorEncoding::sRGB;
};

} // namespace tavrinox
