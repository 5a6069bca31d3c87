/*
 * Defines how the annotation panels' buttons look and paints two kinds of them. Free functions
 * turn a button's state into colours, opacity and scale without needing a widget. The icon and
 * text buttons collect their live state in currentLook(), pass it to the matching function and
 * draw the result, so no look is cached. Both own a motion value that the pressed and released
 * signals steer and whose changes ask for a repaint. The strip looks are only computed here;
 * whoever draws such a button applies them.
 */
#include "app/annotation/AnnotationButtonStyles.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "app/foundation/design/AccessibilityPreferences.h"
#include "app/foundation/design/SymbolIcon.h"
#include "app/foundation/design/TavrinoxBorder.h"
#include "app/foundation/design/TavrinoxFont.h"
#include "app/foundation/design/TavrinoxMotion.h"

namespace tavrinox {
namespace {

const DynamicColor kWhite = TavrinoxColor::dynamic(Qt::white, Qt::white);

void scaleAboutCentre(QPainter& painter, const QRectF& bounds, double scale)
{
    // Moving the centre to the origin and back keeps it fixed: at 0.94 the left edge of a 32 point
    // button goes from 0 to 0.96. The transform stays on the painter, so everything drawn later is
    // scaled too.
    if (scale != 1.0) {
        painter.translate(bounds.center());
        painter.scale(scale, scale);
        painter.translate(-bounds.center());
    }
}

// Pressed while the pointer holds the button down; a disabled button never shows it.
bool showsPressed(const QAbstractButton& button) { return button.isEnabled() && button.isDown(); }

} // namespace

AnnotationIconButtonLook annotationIconButtonLook(bool enabled, bool pressed, bool selected, bool primary,
                                                  bool destructive, bool reduceMotion)
{
    // Both flags require an enabled button, so a disabled one loses its accent fill even while
    // selected.
    const bool accent = enabled && (selected || primary);
    const bool down = enabled && pressed;
    // The foreground is chosen in the order accent, disabled, destructive, ordinary. The
    // background given here is replaced in either branch below.
    AnnotationIconButtonLook look{
        accent ? kWhite
               : !enabled ? TavrinoxColor::textTertiary()
                          : destructive ? TavrinoxColor::danger() : TavrinoxColor::textSecondary(),
        TavrinoxColor::hoverFill(), std::nullopt, 1};
    if (accent) {
        // Destructive wins over the accent colour, so a selected destructive button is filled with
        // the danger colour. The outline stays empty in this branch.
        look.background = destructive ? (down ? TavrinoxColor::danger().withOpacity(0.78) : TavrinoxColor::danger())
                                      : (down ? TavrinoxColor::accentFillPressed() : TavrinoxColor::accentFill());
    } else {
        // The hover fill doubles as the resting fill, for disabled buttons as well.
        look.background = !down ? TavrinoxColor::hoverFill()
                                : destructive ? TavrinoxColor::dangerBackground().withOpacity(0.72)
                                              : TavrinoxColor::pressedFill();
        look.outline = destructive ? TavrinoxColor::dangerBorder() : TavrinoxColor::border();
    }
    // With reduced motion the press shows by its colour alone.
    look.scale = down && !reduceMotion ? 0.94 : 1;
    return look;
}

AnnotationTextButtonLook annotationTextButtonLook(bool enabled, bool pressed, bool reduceMotion)
{
    const bool down = enabled && pressed;
    return {enabled ? TavrinoxColor::textPrimary() : TavrinoxColor::textTertiary(),
            down ? TavrinoxColor::pressedFill() : TavrinoxColor::hoverFill(), TavrinoxColor::border(),
            down && !reduceMotion ? 0.97 : 1};
}

AnnotationStripButtonLook annotationStripButtonLook(bool enabled, bool pressed)
{
    // Without a background the caller fills nothing, and whatever lies beneath the button stays
    // visible.
    return {enabled ? 1 : 0.46, enabled && pressed ? std::optional(TavrinoxColor::pressedFill()) : std::nullopt};
}

AnnotationStripButtonLook annotationActionHitAreaLook(bool enabled, bool hovering)
{
    // The fill follows the pointer instead of the press, so pressing alone does not change this
    // look.
    return {enabled ? 1 : 0.46,
            enabled && hovering ? std::optional(TavrinoxColor::hoverFill().withOpacity(0.72)) : std::nullopt};
}

// --- icon button ----------------------------------------------------------------------------

AnnotationIconButton::AnnotationIconButton(const QString& symbol, const QString& title, QWidget* parent)
    : QAbstractButton(parent), symbol_(symbol), press_(new MotionValue(TavrinoxMotion::Style::press, 0, this))
{
    setToolTip(title);
    setAccessibleName(title);
    setFocusPolicy(Qt::NoFocus);  // the editor keeps the keyboard for its commands
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::ArrowCursor);
    connect(this, &QAbstractButton::pressed, this, [this] { press_->setTarget(1); });
    connect(this, &QAbstractButton::released, this, [this] { press_->setTarget(0); });
    // QWidget::update has several overloads; the empty qOverload picks the one without arguments.
    connect(press_, &MotionValue::valueChanged, this, qOverload<>(&QWidget::update));
}

void AnnotationIconButton::setSelected(bool selected)
{
    if (selected_ != selected) {
        selected_ = selected;
        // Selection is otherwise told by colour only, so it is put into words for assistive tools.
        setAccessibleDescription(selected ? QStringLiteral("selected") : QString());
        update();
    }
}

void AnnotationIconButton::setPrimary(bool primary)
{
    if (primary_ != primary) {
        primary_ = primary;
        update();
    }
}

void AnnotationIconButton::setDestructive(bool destructive)
{
    if (destructive_ != destructive) {
        destructive_ = destructive;
        update();
    }
}

AnnotationIconButtonLook AnnotationIconButton::currentLook() const
{
    return annotationIconButtonLook(isEnabled(), isDown(), selected_, primary_, destructive_,
                                    AccessibilityPreferences::reduceMotion());
}

void AnnotationIconButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AnnotationIconButtonLook look = currentLook();
    const QRectF bounds = rect();
    // The press shrinks the button along the press motion rather than at once.
    const double progress = isEnabled() ? press_->value() : 0.0;
    scaleAboutCentre(painter, bounds, 1.0 - (1.0 - look.scale) * (isDown() ? 1.0 : progress));
    painter.fillPath(continuousRoundedRect(bounds, kCornerRadius), look.background.resolve(this));
    if (look.outline) {
        TavrinoxBorder{kCornerRadius, look.outline->resolve(this), 1}.drawInside(painter, bounds);
    }
    // In a 32 point button this box runs from 5 to 27 on both axes.
    const QRectF label(bounds.center() - QPointF(11, 11), QSizeF(22, 22));
    SymbolIcon::paint(painter, symbol_, label, 13, QFont::Normal, look.foreground.resolve(this));
}

void AnnotationIconButton::changeEvent(QEvent* event)
{
    // The paint reads the enabled state and resolves its colours against this widget, so either
    // change makes the drawn button out of date.
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::PaletteChange) {
        update();
    }
    QAbstractButton::changeEvent(event);
}

// --- text button ----------------------------------------------------------------------------

AnnotationTextButton::AnnotationTextButton(const QString& symbol, const QString& text, QWidget* parent)
    : QAbstractButton(parent), symbol_(symbol), press_(new MotionValue(TavrinoxMotion::Style::press, 0, this))
{
    setText(text);
    setFont(TavrinoxFont::systemFont(11, QFont::DemiBold));
    setFocusPolicy(Qt::NoFocus);
    // The preferred width lets a layout squeeze the button down to minimumSizeHint().
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setCursor(Qt::ArrowCursor);
    connect(this, &QAbstractButton::pressed, this, [this] { press_->setTarget(1); });
    connect(this, &QAbstractButton::released, this, [this] { press_->setTarget(0); });
    connect(press_, &MotionValue::valueChanged, this, qOverload<>(&QWidget::update));
}

qreal AnnotationTextButton::contentWidth() const
{
    // A point of slack: text laid out at exactly its measured width may be elided by rounding.
    const qreal textWidth = std::ceil(QFontMetricsF(font()).horizontalAdvance(text())) + 1;
    // The 4 is the gap between symbol and text, and paintEvent steps by the same amount. A text
    // measured at 50.3 counts as 51 + 1 = 52.
    return symbol_.isEmpty() ? textWidth : SymbolIcon::side(11) + 4 + textWidth;
}

QSize AnnotationTextButton::sizeHint() const
{
    return {int(std::ceil(contentWidth())) + 2 * kHorizontalInset, kHeight};
}

QSize AnnotationTextButton::minimumSizeHint() const
{
    // For a content width of 60 this gives 48 + 20 = 68. At that width paintEvent scales the label
    // to exactly 0.8, the smallest size before it has to elide.
    return {int(std::ceil(contentWidth() * 0.8)) + 2 * kHorizontalInset, kHeight};
}

AnnotationTextButtonLook AnnotationTextButton::currentLook() const
{
    return annotationTextButtonLook(isEnabled(), isDown(), AccessibilityPreferences::reduceMotion());
}

void AnnotationTextButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AnnotationTextButtonLook look = currentLook();
    const QRectF bounds = rect();
    const double progress = isEnabled() ? press_->value() : 0.0;
    scaleAboutCentre(painter, bounds, 1.0 - (1.0 - look.scale) * (isDown() ? 1.0 : progress));
    painter.fillPath(continuousRoundedRect(bounds, kCornerRadius), look.background.resolve(this));
    TavrinoxBorder{kCornerRadius, look.outline.resolve(this), 1}.drawInside(painter, bounds);

    const QColor colour = look.foreground.resolve(this);
    const qreal available = bounds.width() - 2 * kHorizontalInset;
    const qreal needed = contentWidth();
    // With 60 needed and 42 available the ratio 0.7 is held at 0.8. The label may then be 42 / 0.8
    // = 52.5 wide in its own units, and the text is cut to what is left of that.
    const qreal textScale = needed > available && needed > 0 ? std::max(0.8, available / needed) : 1.0;
    // From here on coordinates are relative to the button's centre and in label units before
    // scaling, which is why the available width is divided by the scale. This comes on top of the
    // press scaling already on the painter.
    painter.translate(bounds.center());
    painter.scale(textScale, textScale);
    const qreal width = std::min(needed, available / textScale);
    qreal x = -width / 2;
    if (!symbol_.isEmpty()) {
        const qreal side = SymbolIcon::side(11);
        SymbolIcon::paint(painter, symbol_, QRectF(x, -side / 2, side, side), 11, QFont::DemiBold, colour);
        x += side + 4;
    }
    const QFontMetricsF metrics(font());
    // What remains to the right of x: the whole width without a symbol, otherwise the width less
    // the symbol and its gap.
    const qreal textWidth = width - (x + width / 2);
    painter.setFont(font());
    painter.setPen(colour);
    painter.drawText(QRectF(x, -bounds.height() / 2, textWidth, bounds.height()), Qt::AlignVCenter | Qt::AlignLeft,
                     metrics.elidedText(text(), Qt::ElideRight, textWidth));
}

void AnnotationTextButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::PaletteChange) {
        update();
    }
    QAbstractButton::changeEvent(event);
}

} // namespace tavrinox
