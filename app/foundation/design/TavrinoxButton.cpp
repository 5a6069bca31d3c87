/*
 * Draws a push button whose fill and size follow an animated press value between 0 and 1. Press
 * and release signals set the target of that value, and its changes schedule repaints. Painting
 * reads the colours and scale afresh, draws the background first, then fits the label by shrinking
 * it and finally by eliding it. The background step leaves its scaling on the painter, so the
 * label drawn afterwards shrinks with the button.
 */
#include "app/foundation/design/TavrinoxButton.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "app/foundation/design/AccessibilityPreferences.h"
#include "app/foundation/design/TavrinoxBorder.h"
#include "app/foundation/design/TavrinoxFont.h"
#include "app/foundation/design/TavrinoxMotion.h"

namespace tavrinox {
namespace {

// Blends each channel linearly, alpha included. The ends return the inputs untouched, so a
// progress outside 0 to 1 cannot produce an out-of-range channel.
QColor mix(const QColor& a, const QColor& b, qreal t)
{
    if (t <= 0) {
        return a;
    }
    if (t >= 1) {
        return b;
    }
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t),
                            static_cast<float>(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

const DynamicColor kWhite = TavrinoxColor::dynamic(Qt::white, Qt::white);

} // namespace

// Disabled wins over pressed for both kinds. Between resting and pressed only the fill differs;
// border and label keep their colours.
TavrinoxButton::Look TavrinoxButton::look(Kind kind, bool enabled, bool pressed)
{
    if (kind == Kind::primary) {
        if (!enabled) {
            return {TavrinoxColor::disabledFill(), TavrinoxColor::cardBorder(), TavrinoxColor::textTertiary()};
        }
        return {pressed ? TavrinoxColor::accentFillPressed() : TavrinoxColor::accentFill(), TavrinoxColor::accentFill(),
                kWhite};
    }
    const bool showsPressed = enabled && pressed;
    return {showsPressed ? TavrinoxColor::pressedFill() : TavrinoxColor::controlBackground(),
            TavrinoxColor::controlBorder(), enabled ? TavrinoxColor::textPrimary() : TavrinoxColor::textTertiary()};
}

// The motion value is a child of the button and is deleted with it. The overload selection is
// needed because QWidget has several update functions; the one without arguments repaints the
// whole button.
TavrinoxButton::TavrinoxButton(Kind kind, const QString& text, QWidget* parent)
    : QAbstractButton(parent), kind_(kind), press_(new MotionValue(TavrinoxMotion::Style::press, 0, this))
{
    setText(text);
    setFont(TavrinoxFont::button());
    setCursor(Qt::ArrowCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
    connect(this, &QAbstractButton::pressed, this, [this] { press_->setTarget(1); });
    connect(this, &QAbstractButton::released, this, [this] { press_->setTarget(0); });
    connect(press_, &MotionValue::valueChanged, this, qOverload<>(&QWidget::update));
}

void TavrinoxButton::setMinWidth(std::optional<int> width)
{
    minWidth_ = width;
    // Layouts cache size hints, so they must be told to ask again.
    updateGeometry();
}

int TavrinoxButton::labelWidth() const
{
    // Rounding up keeps a fractional advance, such as 50.2, from losing part of a pixel and making
    // the label shrink at its preferred width.
    return static_cast<int>(std::ceil(QFontMetricsF(font()).horizontalAdvance(text())));
}

QSize TavrinoxButton::sizeHint() const
{
    const int height = std::max(kMinimumHeight, QFontMetrics(font()).height());
    int width = labelWidth() + 2 * horizontalPadding(kind_);
    if (minWidth_) {
        width = std::max(width, *minWidth_);
    }
    return {width, height};
}

QSize TavrinoxButton::minimumSizeHint() const
{
    // Reserves room for just the ellipsis between the paddings, so a layout may squeeze the button
    // well below its label's width.
    int width = 2 * horizontalPadding(kind_) + QFontMetrics(font()).horizontalAdvance(QStringLiteral("…"));
    if (minWidth_) {
        width = std::max(width, *minWidth_);
    }
    return {width, kMinimumHeight};
}

qreal TavrinoxButton::pressProgress() const
{
    // A disabled button shows no pressed look, whatever the pointer does.
    return isEnabled() ? press_->value() : 0.0;
}

qreal TavrinoxButton::currentScale() const
{
    if (AccessibilityPreferences::reduceMotion()) {
        return 1.0;
    }
    // Halfway through a press the scale is 1 − 0.02 × 0.5 = 0.99.
    return 1.0 - (1.0 - kPressedScale) * pressProgress();
}

QColor TavrinoxButton::currentFill() const
{
    const QColor resting = look(kind_, isEnabled(), false).fill.resolve(this);
    const QColor pressed = look(kind_, isEnabled(), true).fill.resolve(this);
    return mix(resting, pressed, pressProgress());
}

QColor TavrinoxButton::currentBorder() const { return look(kind_, isEnabled(), isDown()).border.resolve(this); }

QColor TavrinoxButton::currentLabelColor() const { return look(kind_, isEnabled(), isDown()).label.resolve(this); }

// A primary button 100 wide leaves 68 for its label. A label of 75 is scaled to about 0.91; one of
// 100 would need 0.68 and stops at 0.85. An empty label returns 1 before the division.
qreal TavrinoxButton::labelScale() const
{
    const qreal available = width() - 2.0 * horizontalPadding(kind_);
    const qreal needed = QFontMetricsF(font()).horizontalAdvance(text());
    if (needed <= available || needed <= 0) {
        return 1.0;
    }
    return std::max(kMinimumTextScale, available / needed);
}

bool TavrinoxButton::isLabelElided() const
{
    const qreal available = width() - 2.0 * horizontalPadding(kind_);
    // With 68 available, a label of 100 still takes 85 at the smallest scale, so it is elided.
    return QFontMetricsF(font()).horizontalAdvance(text()) * kMinimumTextScale > available;
}

QRectF TavrinoxButton::paintBackground(QPainter& painter) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    const qreal scale = currentScale();
    if (scale != 1.0) {
        // Scaling works about the origin, so the centre is moved there and back to shrink the
        // button evenly on its four sides.
        painter.translate(bounds.center());
        painter.scale(scale, scale);
        painter.translate(-bounds.center());
    }
    painter.fillPath(continuousRoundedRect(bounds, kCornerRadius), currentFill());
    TavrinoxBorder{kCornerRadius, currentBorder(), 1}.drawInside(painter, bounds);
    return bounds;
}

void TavrinoxButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF bounds = paintBackground(painter);

    const qreal textScale = labelScale();
    // The width is converted to unscaled text units because the painter is scaled later. For 68
    // available at scale 0.85, the text may be 80 units long before it is elided.
    const qreal available = (bounds.width() - 2.0 * horizontalPadding(kind_)) / textScale;
    const QFontMetricsF metrics(font());
    const QString shown = metrics.elidedText(text(), Qt::ElideRight, available);
    painter.setFont(font());
    painter.setPen(currentLabelColor());
    painter.translate(bounds.center());
    painter.scale(textScale, textScale);
    // The origin is now the button's centre, so the rectangle extends equally to both sides of
    // zero.
    const QRectF textRect(-available / 2, -bounds.height() / (2 * textScale), available, bounds.height() / textScale);
    painter.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine, shown);
}

bool TavrinoxButton::hitButton(const QPoint& pos) const
{
    // Tests the centre of the pixel against the unscaled shape: clicks in the cut-off corners
    // miss, and the press animation does not move the clickable edge.
    return continuousRoundedRect(rect(), kCornerRadius).contains(QPointF(pos) + QPointF(0.5, 0.5));
}

void TavrinoxButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::PaletteChange) {
        update();
    }
    QAbstractButton::changeEvent(event);
}

} // namespace tavrinox
