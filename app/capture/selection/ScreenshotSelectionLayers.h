#pragma once

// The drawing of one selection overlay panel, as six layers painted back to front: the veil
// with a rounded hole at the selection, the light outline, the dark hairline just outside it,
// the plate and text of the size label, and the instruction line. `update` only computes the
// layers; `paint` draws them. View coordinates: origin at the top-left, y down.

#include "core/geometry/Geometry.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPainterPath>
#include <QRectF>
#include <QRegion>
#include <QString>

#include <optional>

class QPainter;

namespace tavrinox {

class ScreenshotSelectionLayers {
public:
    struct ShapeLayer {
        bool hidden = true;
        QRectF frame;
        QPainterPath path;
        std::optional<QColor> fill;
        std::optional<QColor> stroke;
        qreal lineWidth = 0;
    };
    struct PlateLayer {
        bool hidden = true;
        QRectF frame;
        QColor background;
        qreal cornerRadius = 0;
    };
    struct TextLayer {
        bool hidden = true;
        QRectF frame;
        QString text;
        QFont font;
        QColor color;
    };

    static QColor dimmingColor() { return QColor::fromRgbF(0, 0, 0, 0.46f); }
    static QColor outlineColor() { return QColor::fromRgbF(1, 1, 1, 0.96f); }
    static QColor hairlineColor() { return QColor::fromRgbF(0, 0, 0, 0.82f); }
    static QColor plateColor() { return QColor::fromRgbF(0, 0, 0, 0.74f); }
    static QColor textColor() { return QColor::fromRgbF(1, 1, 1, 0.96f); }
    static QFont labelFont();        // medium, 12
    static QFont instructionFont();  // medium, 14

    // The label text: whole points toward zero, "640 x 480".
    static QString sizeText(Size size);

    ScreenshotSelectionLayers();

    // `selection` in view coordinates; `labelSize` is the size the label reads (the selection
    // in points), none for the selection's own size.
    void update(std::optional<Rect> selection, bool showsDimming, bool showsFrame, std::optional<QString> instruction,
                const QRectF& bounds, qreal cornerRadius, qreal scale, std::optional<Size> labelSize = std::nullopt);

    void paint(QPainter& painter) const;

    // The part of the view whose pixels differ between two states of the layers (the veil's
    // hole, the outlines, the label and the instruction of either state).
    static QRegion changedRegion(const ScreenshotSelectionLayers& before, const ScreenshotSelectionLayers& after);

    // Where the drawing is more than the plain veil outside the selection or the plain frozen
    // screen inside it: the selection's edge band, the size label and the instruction.
    QRegion chromeRegion() const;
    // Inside the selection, off its edge band: the frozen screen shows there as it is.
    QRegion clearRegion() const;

    const ShapeLayer& dimming() const { return dimming_; }
    const ShapeLayer& primary() const { return primary_; }
    const ShapeLayer& accent() const { return accent_; }
    const PlateLayer& labelBackground() const { return labelBackground_; }
    const TextLayer& label() const { return label_; }
    const TextLayer& instruction() const { return instruction_; }
    qreal contentsScale() const { return contentsScale_; }
    const std::optional<Rect>& selection() const { return selection_; }
    qreal cornerRadius() const { return cornerRadius_; }
    const QRectF& bounds() const { return bounds_; }

private:
    QRegion selectionRegion() const;
    QRect plateRect() const;
    QRect instructionRect() const;

    ShapeLayer dimming_;
    ShapeLayer primary_;
    ShapeLayer accent_;
    PlateLayer labelBackground_;
    TextLayer label_;
    TextLayer instruction_;
    qreal contentsScale_ = 1;
    std::optional<Rect> selection_;
    qreal cornerRadius_ = 0;
    QRectF bounds_;
};

} // namespace tavrinox
