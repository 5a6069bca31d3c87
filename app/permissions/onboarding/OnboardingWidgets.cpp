/*
 * Draws the small display and button parts of the first-run setup as custom Qt widgets. Setters
 * store new state and ask for a repaint; painting then reads that state and resolves the colours
 * against the widget, so no finished picture is kept. The info row instead lets a layout place its
 * child widgets. The keycaps are driven from outside: a MotionValue signals each change, and their
 * scale, colours and outline follow from the value read in that paint. Size hints and painting
 * share their measurements, so the two have to change together.
 */
#include "app/permissions/onboarding/OnboardingWidgets.h"

#include <QHBoxLayout>
#include <QPainter>

#include "app/foundation/design/SymbolIcon.h"
#include "app/foundation/design/TavrinoxBorder.h"
#include "app/foundation/design/TavrinoxFont.h"
#include "app/foundation/design/TavrinoxMotion.h"
#include "app/ui/components/ComponentSupport.h"

namespace tavrinox {

SymbolView::SymbolView(const QString& systemImage, qreal pointSize, QFont::Weight weight, DynamicColor color,
                       QWidget* parent)
    : QWidget(parent), systemImage_(systemImage), pointSize_(pointSize), weight_(weight), color_(std::move(color))
{
    // Mouse events go to whatever lies beneath, so a symbol placed over a clickable widget does
    // not block it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Rounded up, because a fractional side cut down to whole pixels could clip the symbol's edge.
    const int side = qCeil(SymbolIcon::side(pointSize_));
    setMinimumSize(side, side);
}

// A repaint is enough here: the size depends only on pointSize_, which stays the same, so the
// layout need not run again.
void SymbolView::setSymbol(const QString& systemImage, DynamicColor color)
{
    systemImage_ = systemImage;
    color_ = std::move(color);
    update();
}

QSize SymbolView::sizeHint() const
{
    const int side = qCeil(SymbolIcon::side(pointSize_));
    return {side, side};
}

void SymbolView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    SymbolIcon::paint(painter, systemImage_, rect(), pointSize_, weight_, color_.resolve(this));
}

OnboardingInfoRow::OnboardingInfoRow(const QString& text, const QString& systemImage, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // This stretch and the equal one after the text keep the icon and text centred together as a
    // pair.
    row->addStretch(1);
    row->addWidget(new SymbolView(systemImage, 13, QFont::Medium, TavrinoxColor::textPrimary()), 0, Qt::AlignVCenter);
    text_ = new TokenLabel(text, TavrinoxFont::rowTitle(), TavrinoxColor::textPrimary());
    // With the minimum width set below, a text 200 pixels wide asks for 202 and stays on one line,
    // while one of 500 asks for only 340 and may wrap.
    text_->setWordWrap(true);
    text_->setAlignment(Qt::AlignCenter);
    // A wrapping label asks for little width; give it its one-line width while that fits.
    text_->setMinimumWidth(qMin(QFontMetrics(TavrinoxFont::rowTitle()).horizontalAdvance(text) + 2, 340));
    row->addWidget(text_, 0, Qt::AlignVCenter);
    row->addStretch(1);
    setAccessibleName(text);
}

KeyboardVisual::KeyboardVisual(QList<ShortcutVisualKey> keys, MotionValue& press, QWidget* parent)
    : QWidget(parent), keys_(std::move(keys)), press_(press)
{
    // The motion value is held by reference and read in each paint, so it must live as long as
    // this widget is painted.
    connect(&press_, &MotionValue::valueChanged, this, qOverload<>(&QWidget::update));
    setMinimumHeight(kCapHeight);
}

void KeyboardVisual::setKeys(QList<ShortcutVisualKey> keys)
{
    if (keys != keys_) {
        keys_ = std::move(keys);
        // The size hint is summed from the keys, so the layout has to ask for it again as well as
        // repaint.
        updateGeometry();
        update();
    }
}

qreal KeyboardVisual::currentScale() const { return 1.0 - (1.0 - kPressedScale) * press_.value(); }

QFont KeyboardVisual::labelFont() { return TavrinoxFont::keyVisual(); }

// The key's own width is a lower limit that a long label widens. Both sizeHint and paintEvent
// measure with this, which keeps the painted row centred.
qreal KeyboardVisual::capWidth(const ShortcutVisualKey& key)
{
    return std::max(key.width, std::ceil(QFontMetricsF(labelFont()).horizontalAdvance(key.label)) + 2 * kLabelPadding);
}

QSize KeyboardVisual::sizeHint() const
{
    qreal width = 0;
    for (const ShortcutVisualKey& key : keys_) {
        width += capWidth(key);
    }
    // Gaps lie only between caps, so three keys have two. The lower limit of 0 keeps an empty list
    // from giving a negative width.
    width += kSpacing * std::max<qsizetype>(0, keys_.size() - 1);
    return {qCeil(width), kCapHeight};
}

void KeyboardVisual::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal pressed = press_.value();
    const qreal scale = currentScale();
    const QSize hint = sizeHint();
    qreal x = (width() - hint.width()) / 2.0;
    const qreal y = (height() - kCapHeight) / 2.0;
    const QColor fill = pressed > 0.5 ? TavrinoxColor::subtleFill().resolve(this)
                                      : TavrinoxColor::insetBackground().resolve(this);
    const QColor outline = pressed > 0.5 ? TavrinoxColor::accent().resolve(this)
                                         : TavrinoxColor::keycapBorder().resolve(this);
    // Grows from 1.2 to 1.6 with the press. Half of the widest line is 0.8, which stays within the
    // 1-pixel inset of the outline's path.
    const qreal lineWidth = 1.2 + 0.4 * pressed;
    const QColor text = TavrinoxColor::textSecondary().resolve(this);
    for (const ShortcutVisualKey& key : keys_) {
        const qreal keyWidth = capWidth(key);
        const QRectF cap(x, y, keyWidth, kCapHeight);
        painter.save();
        // Scales each cap about its own centre: at 0.9, a cap from 100 to 160 is drawn from 103 to
        // 157. The save and restore around it stop the scaling from adding up from key to key.
        painter.translate(cap.center());
        painter.scale(scale, scale);
        painter.translate(-cap.center());
        const QPainterPath shape = continuousRoundedRect(cap.adjusted(1, 1, -1, -1), 12);
        painter.fillPath(shape, fill);
        painter.setPen(QPen(outline, lineWidth));
        painter.drawPath(shape);
        painter.setPen(text);
        QFont labelFont = KeyboardVisual::labelFont();
        // Shrinks a label down to 0.45 of its size before it is cut, should the caps ever be
        // narrower than their labels.
        const qreal room = keyWidth - 2 * kLabelPadding;
        // Takes the first size that fits: a label 50 pixels wide at size 25, with room for 40,
        // ends near factor 0.8, size 20. The last step is accepted even if too wide, and
        // elidedText then cuts the label.
        for (qreal factor = 1.0; factor >= 0.45; factor -= 0.05) {
            QFont candidate = labelFont;
            candidate.setPixelSize(qMax(1, qRound(25 * factor)));
            if (QFontMetricsF(candidate).horizontalAdvance(key.label) <= room || factor - 0.05 < 0.45) {
                labelFont = candidate;
                break;
            }
        }
        const QFontMetricsF labelMetrics(labelFont);
        const QFont subFont = TavrinoxFont::caption();
        const QFontMetricsF subMetrics(subFont);
        // Label and optional sublabel are centred as one block with a 1-pixel gap, so a key
        // without a sublabel has its label in the middle.
        const qreal blockHeight = labelMetrics.height() + (key.sublabel ? 1 + subMetrics.height() : 0);
        qreal top = cap.center().y() - blockHeight / 2;
        painter.setFont(labelFont);
        painter.drawText(QRectF(cap.left() + 4, top, cap.width() - 8, labelMetrics.height()), Qt::AlignCenter,
                         labelMetrics.elidedText(key.label, Qt::ElideRight, room));
        if (key.sublabel) {
            top += labelMetrics.height() + 1;
            painter.setFont(subFont);
            painter.drawText(QRectF(cap.left() + 2, top, cap.width() - 4, subMetrics.height()), Qt::AlignCenter,
                             subMetrics.elidedText(*key.sublabel, Qt::ElideRight, cap.width() - 4));
        }
        painter.restore();
        // Advances by the unscaled width, so neighbouring caps hold their places while pressed.
        x += keyWidth + kSpacing;
    }
}

StepDot::StepDot(QWidget* parent) : QAbstractButton(parent)
{
    setFixedSize(kSide, kSide);
    setCursor(Qt::PointingHandCursor);
    // The dot can be reached with Tab, but a click does not move the focus to it.
    setFocusPolicy(Qt::TabFocus);
}

void StepDot::setCurrent(bool current)
{
    if (current_ != current) {
        current_ = current;
        update();
    }
}

void StepDot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(currentOpacity());
    const qreal diameter = current_ ? 7 : 6;
    const QColor color = current_ ? TavrinoxColor::accent().resolve(this) : TavrinoxColor::textSecondary().resolve(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    // drawEllipse takes radii, hence the halves: 3.5 for the current dot and 3 for the others.
    painter.drawEllipse(QRectF(rect()).center(), diameter / 2, diameter / 2);
}

PlainTextButton::PlainTextButton(const QString& text, QSize minimum, QWidget* parent)
    : QAbstractButton(parent), minimum_(minimum)
{
    setText(text);
    setFont(TavrinoxFont::body());
    setCursor(Qt::PointingHandCursor);
}

// Only the painting stops; the button keeps its place in the layout, and its enabled state is left
// alone.
void PlainTextButton::setInvisible(bool invisible)
{
    invisible_ = invisible;
    update();
}

QSize PlainTextButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    // The minimum applies to each dimension separately: a 60 by 18 text becomes 68 by 22, and a
    // minimum of 90 by 20 makes that 90 by 22.
    return QSize(metrics.horizontalAdvance(text()) + 8, metrics.height() + 4).expandedTo(minimum_);
}

void PlainTextButton::paintEvent(QPaintEvent*)
{
    if (invisible_) {
        return;
    }
    QPainter painter(this);
    QColor color = TavrinoxColor::textSecondary().resolve(this);
    // Disabled is tested first and halves the colour's own alpha, so 0.8 becomes 0.4.
    if (!isEnabled()) {
        color.setAlphaF(color.alphaF() * 0.5);
    } else if (isDown()) {
        color = TavrinoxColor::textPrimary().resolve(this);
    }
    painter.setPen(color);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, text());
}

StepPanel::StepPanel(QWidget* parent) : QWidget(parent) { setProperty(kCardPropertyName, true); }

void StepPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = QRectF(rect());
    painter.fillPath(continuousRoundedRect(bounds, 8), TavrinoxColor::cardBackground().resolve(this));
    // Drawn after the fill, which would otherwise cover it, and with the same radius of 8 so that
    // both follow one edge.
    TavrinoxBorder{8, TavrinoxColor::border().resolve(this), 1}.drawInside(painter, bounds);
}

} // namespace tavrinox
