/*
 * Turns one state of a selection into ready-to-draw layers, and works out which parts of the view
 * those layers touch. `update` comes first: it stores the inputs and fills the layers, and the
 * painting and region methods read only what it stored. A repaint after a change compares two
 * copies of the object, one taken before `update` and one after. Layers that do not apply are
 * marked hidden but keep their old geometry, so each reader checks the flag before using a frame.
 */
#include "app/capture/selection/ScreenshotSelectionLayers.h"

#include "core/geometry/SelectionOverlayEdgeModel.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tavrinox {

namespace {

QRectF toQRectF(const Rect& r)
{
    const Rect s = r.standardized();
    return QRectF(s.minX(), s.minY(), s.width(), s.height());
}

// Sized in pixels, not typographic points, so the text keeps its size in view coordinates whatever
// the screen's logical DPI. A fractional size is cut to a whole number.
QFont mediumFont(qreal pixelSize)
{
    QFont font;
    font.setPixelSize(int(pixelSize));
    font.setWeight(QFont::Medium);
    // The desktop's sans-serif face; its digits are of equal width in the usual faces, so the
    // size label does not jitter while a drag changes it.
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QPainterPath roundedRectPath(const QRectF& rect, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

// The smallest whole-number rectangle that contains `r`. QRect's second corner is inclusive, hence
// the -1: 10.2 to 20.5 becomes edges 10 and 21, stored as 10 to 20, which is 11 wide.
QRect outward(const QRectF& r)
{
    const int left = int(std::floor(r.left()));
    const int top = int(std::floor(r.top()));
    const int right = int(std::ceil(r.right()));
    const int bottom = int(std::ceil(r.bottom()));
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

} // namespace

QFont ScreenshotSelectionLayers::labelFont() { return mediumFont(12); }
QFont ScreenshotSelectionLayers::instructionFont() { return mediumFont(14); }

// Drops the sign as well as the fraction, so a size of -640.9 by 480.2 reads "640 x 480".
QString ScreenshotSelectionLayers::sizeText(Size size)
{
    const auto whole = [](Float v) { return QString::number(static_cast<qint64>(std::trunc(std::fabs(v)))); };
    return whole(size.width) + QStringLiteral(" x ") + whole(size.height);
}

// The layers start hidden, so painting before the first `update` draws nothing.
ScreenshotSelectionLayers::ScreenshotSelectionLayers()
{
    // Fixed styles: even-odd veil (the selection becomes a hole), 2-point outline, hairline, plate radius 6.
    dimming_.fill = dimmingColor();
    primary_.lineWidth = 2;
    accent_.lineWidth = 1;
    labelBackground_.cornerRadius = 6;
}

// Recomputes the layers from the arguments alone, apart from the fixed styles. The label limits
// below use the width and height of `bounds`, not its right and bottom edges, so `bounds` has to
// start at the origin.
void ScreenshotSelectionLayers::update(std::optional<Rect> selection, bool showsDimming, bool showsFrame,
                                       std::optional<QString> instruction, const QRectF& bounds, qreal cornerRadius,
                                       qreal scale, std::optional<Size> labelSize)
{
    contentsScale_ = scale;
    bounds_ = bounds;
    cornerRadius_ = cornerRadius;
    selection_ = selection ? std::optional<Rect>(selection->standardized()) : std::nullopt;

    std::optional<SelectionOverlayEdgeModel> edges;
    if (selection_) {
        edges.emplace(*selection_, cornerRadius, 1);
    }

    dimming_.hidden = !showsDimming;
    dimming_.frame = bounds;
    QPainterPath veil;
    veil.setFillRule(Qt::OddEvenFill);
    veil.addRect(bounds);
    // Without a selection the veil stays one solid rectangle over the whole of `bounds`.
    if (edges) {
        veil.addRoundedRect(toQRectF(edges->dimCutoutRect()), cornerRadius, cornerRadius);
    }
    dimming_.path = veil;
    dimming_.fill = dimmingColor();

    // The outlines and the size label appear and vanish together, and only with a selection. The
    // hole in the veil does not depend on this: a selection without a frame still cuts it.
    const bool framed = edges && showsFrame;
    primary_.hidden = accent_.hidden = !framed;
    labelBackground_.hidden = label_.hidden = !framed;
    if (framed) {
        primary_.frame = accent_.frame = bounds;
        primary_.path = roundedRectPath(toQRectF(edges->highlightRect()), cornerRadius);
        accent_.path = roundedRectPath(toQRectF(edges->accentStrokeRect()), edges->accentCornerRadius());
        primary_.stroke = outlineColor();
        accent_.stroke = hairlineColor();

        label_.text = sizeText(labelSize ? *labelSize : selection_->size);
        label_.font = labelFont();
        label_.color = textColor();
        const QFontMetricsF metrics(label_.font);
        const qreal textWidth = metrics.horizontalAdvance(label_.text);
        const qreal textHeight = metrics.height();
        // Hangs 8 below the selection, but stays 8 above the panel's bottom edge, and inside
        // its left and right edges: a selection at the edge of a screen has its size on it too.
        const qreal plateWidth = textWidth + 16;
        // 18 is the plate's 10 of vertical padding plus the 8 of clearance. With text 15 high in a
        // panel 1080 high, the top stops at 1047 and the plate, 25 high, ends at 1072. A selection
        // ending at 600 puts it at 608.
        const qreal plateTop = std::min(qreal(selection_->maxY()) + 8, bounds.height() - textHeight - 18);
        // The outer limit of 0 wins when the plate is wider than the panel, so the start of the
        // text stays visible. A plate 80 wide for a selection at 1900 in a panel 1920 wide moves
        // left to 1840.
        const qreal plateLeft = std::max(qreal(0), std::min(qreal(selection_->minX()), bounds.width() - plateWidth));
        const QRectF plate(plateLeft, plateTop, plateWidth, textHeight + 10);
        labelBackground_.frame = plate;
        labelBackground_.background = plateColor();
        // Takes back the padding added above, 16 across and 10 down, so the text rectangle has
        // exactly the measured size.
        label_.frame = plate.adjusted(8, 5, -8, -5);
    }

    // Independent of the selection and the frame: the instruction can show before anything is
    // selected.
    instruction_.hidden = !instruction.has_value();
    if (instruction) {
        instruction_.text = *instruction;
        instruction_.font = instructionFont();
        instruction_.color = textColor();
        const QFontMetricsF metrics(instruction_.font);
        instruction_.frame = QRectF(24, 24, metrics.horizontalAdvance(*instruction), metrics.height());
    }
}

// Leaves the painter's state as it found it and works within the transform already set, so a
// caller can shift the origin to paint just a piece of the panel.
void ScreenshotSelectionLayers::paint(QPainter& painter) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (!dimming_.hidden && dimming_.fill) {
        painter.fillPath(dimming_.path, *dimming_.fill);
    }
    // Strokes are centred on their path, so half the line width falls on either side. The regions
    // below have to leave room for that.
    for (const ShapeLayer* layer : {&primary_, &accent_}) {
        if (layer->hidden || !layer->stroke) {
            continue;
        }
        QPen pen(*layer->stroke, layer->lineWidth);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.strokePath(layer->path, pen);
    }
    if (!labelBackground_.hidden) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(labelBackground_.background);
        painter.drawRoundedRect(labelBackground_.frame, labelBackground_.cornerRadius, labelBackground_.cornerRadius);
    }
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (const TextLayer* layer : {&label_, &instruction_}) {
        if (layer->hidden) {
            continue;
        }
        painter.setFont(layer->font);
        painter.setPen(layer->color);
        painter.drawText(layer->frame, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, layer->text);
    }
    painter.restore();
}

// The edge band is the grown selection minus its clear inside. For a selection of 200 x 100 at
// (100, 100) with radius 8, the outer rectangle runs from 97 to 303 across and the clear part from
// 112 to 288. When the selection is too small to have a clear part, all of it counts as band.
QRegion ScreenshotSelectionLayers::selectionRegion() const
{
    QRegion region;
    if (!selection_) {
        return region;
    }
    // The outlines live in a band along the edges; the corners curve inside it.
    const QRectF s = toQRectF(*selection_);
    const qreal reach = 3;
    const qreal inner = cornerRadius_ + reach;
    const QRect outer = outward(s.adjusted(-reach, -reach, reach, reach));
    region += outer;
    region -= clearRegion();
    return region;
}

// Insets by the corner radius plus the band's reach, so the result stays a plain rectangle free of
// curved corners. With radius 8 the inset is 11, and a selection 22 or less in either direction
// has no clear part.
QRegion ScreenshotSelectionLayers::clearRegion() const
{
    if (!selection_) {
        return {};
    }
    const QRectF s = toQRectF(*selection_);
    const qreal inner = cornerRadius_ + 3;
    if (s.width() <= 2 * inner || s.height() <= 2 * inner) {
        return {};
    }
    // Rounding outward moves each edge by less than one, so taking one off each side again keeps
    // the region within the inset.
    return QRegion(outward(s.adjusted(inner, inner, -inner, -inner)).adjusted(1, 1, -1, -1));
}

// Hidden gives an empty rectangle, which adds nothing to a region. The margin of one leaves room
// for the antialiased edge.
QRect ScreenshotSelectionLayers::plateRect() const
{
    return labelBackground_.hidden ? QRect() : outward(labelBackground_.frame).adjusted(-1, -1, 1, 1);
}

QRect ScreenshotSelectionLayers::instructionRect() const
{
    return instruction_.hidden ? QRect() : outward(instruction_.frame).adjusted(-2, -2, 2, 2);
}

// The band counts even while the outlines are hidden, because the rounded corners of the veil's
// hole still have to be painted there.
QRegion ScreenshotSelectionLayers::chromeRegion() const
{
    QRegion region = selectionRegion();
    region += plateRect();
    region += instructionRect();
    return region;
}

// Both arguments must be complete states left by `update`. The result may cover more than what
// changed, since bands and text rectangles are added whole.
QRegion ScreenshotSelectionLayers::changedRegion(const ScreenshotSelectionLayers& before,
                                                 const ScreenshotSelectionLayers& after)
{
    // A change of size, veil or scale can alter any pixel, so the finer comparison is skipped and
    // the whole panel is returned.
    if (before.bounds_ != after.bounds_ || before.dimming_.hidden != after.dimming_.hidden
        || before.contentsScale_ != after.contentsScale_) {
        return QRegion(outward(after.bounds_));
    }
    QRegion region;
    // The first test has to stay first: it ensures that `after` has a selection whenever `before`
    // has one, so the dereference that follows is valid.
    const bool sameSelection = before.selection_.has_value() == after.selection_.has_value()
                            && (!before.selection_ || before.selection_->equalTo(*after.selection_))
                            && before.cornerRadius_ == after.cornerRadius_ && before.primary_.hidden == after.primary_.hidden;
    if (!sameSelection) {
        region += before.selectionRegion();
        region += after.selectionRegion();
        // Inside the bands only the hole itself can have changed: the area in one selection but
        // not the other.
        QRegion hole;
        if (before.selection_) {
            hole += outward(toQRectF(*before.selection_));
        }
        QRegion newHole;
        if (after.selection_) {
            newHole += outward(toQRectF(*after.selection_));
        }
        // A selection from 100 to 300 moved right by 50 leaves two strips, 100 to 150 and 300 to
        // 350. The overlap shows the same frozen pixels before and after.
        region += hole.xored(newHole);
    }
    // The text is compared too, because "640" and "641" can take up the same rectangle. Adding
    // both rectangles erases the old plate as well as drawing the new one.
    if (before.plateRect() != after.plateRect() || before.label_.text != after.label_.text) {
        region += before.plateRect();
        region += after.plateRect();
    }
    if (before.instructionRect() != after.instructionRect() || before.instruction_.text != after.instruction_.text) {
        region += before.instructionRect();
        region += after.instructionRect();
    }
    return region;
}

} // namespace tavrinox
