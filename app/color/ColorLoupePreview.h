#pragma once

// A round, loupe-like swatch of one colour: a shaded 5 x 5 pixel grid on a card-coloured disc,
// the centre cell outlined as the loupe's sample marks it.

#include <QWidget>

#include "core/color/ColorModel.h"

namespace tavrinox {

class ColorLoupePreview : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kDiscDiameter = 132;
    static constexpr qreal kCellSide = 21;
    static constexpr qreal kCentreMarkSide = 12;
    // Room around the disc for its shadow (blur 14, 8 down), which a widget cannot draw beyond.
    static constexpr qreal kShadowMargin = 30;

    explicit ColorLoupePreview(const RGBColor& rgb = RGBColor{0, 0, 0, 1}, QWidget* parent = nullptr);

    RGBColor rgb() const { return rgb_; }
    void setRgb(const RGBColor& rgb);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The grid's square, centred in `bounds`.
    static QRectF gridRect(const QRectF& bounds);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    RGBColor rgb_;
};

} // namespace tavrinox
