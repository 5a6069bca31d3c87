#pragma once

// The contrast check of one colour: a card against a light background and one against a dark
// background, side by side with a divider, each with "Aa" in the colour, the ratio and the
// verdict. Colours are taken as sRGB whatever the sample's encoding.

#include "app/foundation/localization/AppLanguage.h"
#include "core/color/ColorModel.h"

#include <QWidget>

namespace tavrinox {

class ColorContrastRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMinimumCardHeight = 150;

    explicit ColorContrastRow(const ColorSample& sample, AppLanguage language, QWidget* parent = nullptr);

    void setSample(const ColorSample& sample);
    void setLanguage(AppLanguage language);
    const ColorSample& sample() const { return sample_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ColorSample sample_;
    AppLanguage language_;
};

} // namespace tavrinox
