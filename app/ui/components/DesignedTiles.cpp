/*
 * Implements two self-painted buttons whose animated values run from 0 to 1. Mouse and selection
 * changes set a target on a motion value, its valueChanged signal requests a repaint, and the
 * paint code derives scale, fill or blended colours from the value at that moment. Wrapping and
 * line height come from shared helpers, so the action tile's height calculation and its painting
 * use the same measurements. Clicks count inside the rounded outline, not in the cut-off corners.
 */
#include "app/ui/components/DesignedTiles.h"

#include <QEnterEvent>
#include <QFontMetricsF>
#include <QPainter>

#include "app/foundation/design/AccessibilityPreferences.h"
#include "app/foundation/design/SymbolIcon.h"
#include "app/foundation/design/TavrinoxBorder.h"
#include "app/foundation/design/TavrinoxColor.h"
#include "app/foundation/design/TavrinoxFont.h"
#include "app/foundation/design/TavrinoxMotion.h"
#include "app/ui/components/ComponentSupport.h"
#include "app/ui/components/DesignedIcon.h"

namespace tavrinox {
namespace {

constexpr int kSidePadding = 16;
constexpr int kBadge = 34;
constexpr int kSpacing = 14;
constexpr int kSpacerMinimum = 12;
constexpr int kChevron = 12;

QColor mix(const QColor& a, const QColor& b, qreal t)
{
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t),
                            static_cast<float>(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

qreal lineHeight(const QFont& font) { return QFontMetricsF(font).lineSpacing(); }

// Stacks lines that are already wrapped, starting at the top of the box. The box's height is not
// used, so callers may pass 0; nothing here limits how far down the text runs.
void drawLines(QPainter& painter, const QStringList& lines, const QFont& font, const QRectF& box, Qt::Alignment align)
{
    painter.setFont(font);
    const qreal step = lineHeight(font);
    qreal y = box.top();
    for (const QString& line : lines) {
        painter.drawText(QRectF(box.left(), y, box.width(), step), align | Qt::AlignTop | Qt::TextSingleLine, line);
        y += step;
    }
}

} // namespace

// Action tile -----------------------------------------------------------------------------------

DesignedActionTile::DesignedActionTile(const QString& title, const QString& detail, const QString& systemImage,
                                       QWidget* parent)
    : QAbstractButton(parent), detail_(detail), systemImage_(systemImage),
      hover_(new MotionValue(TavrinoxMotion::Style::hover, 0, this)),
      press_(new MotionValue(TavrinoxMotion::Style::press, 0, this))
{
    setText(title);
    setAttribute(Qt::WA_Hover);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(title);
    setAccessibleDescription(detail);
    // Press and release just move the target; the repaints come from the valueChanged connections
    // below, so the tile shrinks and grows back gradually.
    connect(this, &QAbstractButton::pressed, this, [this] { press_->setTarget(1); });
    connect(this, &QAbstractButton::released, this, [this] { press_->setTarget(0); });
    connect(hover_, &MotionValue::valueChanged, this, qOverload<>(&QWidget::update));
    connect(press_, &MotionValue::valueChanged, this, qOverload<>(&QWidget::update));
}

int DesignedActionTile::textWidth(int tileWidth) const
{
    // Subtracts the fixed parts, 132 px in total, from the tile: at 320 px wide, 320 - 32 - 34 -
    // 42 - 12 - 12 leaves 188 px for text. The lower bound of 1 keeps the wrapping width positive
    // in very narrow tiles.
    return std::max(1, tileWidth - 2 * kSidePadding - kBadge - 3 * kSpacing - kSpacerMinimum - kChevron);
}

int DesignedActionTile::heightForWidth(int width) const
{
    const int w = textWidth(width);
    // One title line, a 4 px gap and the wrapped detail lines. The title counts once because
    // painting elides it instead of wrapping it. Short details fall back to the minimum height.
    const qreal text = lineHeight(TavrinoxFont::rowTitle()) + 4 +
                       wrapLines(detail_, TavrinoxFont::caption(), w).size() * lineHeight(TavrinoxFont::caption());
    return std::max(kMinimumHeight, static_cast<int>(std::ceil(text)));
}

QSize DesignedActionTile::sizeHint() const { return {320, heightForWidth(320)}; }

QSize DesignedActionTile::minimumSizeHint() const { return {200, kMinimumHeight}; }

qreal DesignedActionTile::currentScale() const
{
    if (AccessibilityPreferences::reduceMotion()) {
        return 1.0;
    }
    // Runs from 1 at rest to kPressedScale when fully pressed; at a press value of 0.5 it is 1 -
    // 0.015 * 0.5 = 0.9925. Under reduced motion the tile keeps its full size.
    return 1.0 - (1.0 - kPressedScale) * press_->value();
}

QColor DesignedActionTile::currentChevronColor() const
{
    // Follows the hover flag directly, so the chevron changes colour at once while the background
    // fades through hover_.
    return (isHovered_ ? TavrinoxColor::accent() : TavrinoxColor::textTertiary()).resolve(this);
}

qreal DesignedActionTile::hoverProgress() const { return hover_->value(); }

void DesignedActionTile::enterEvent(QEnterEvent* event)
{
    isHovered_ = true;
    hover_->setTarget(1);
    update();
    QAbstractButton::enterEvent(event);
}

void DesignedActionTile::leaveEvent(QEvent* event)
{
    isHovered_ = false;
    hover_->setTarget(0);
    update();
    QAbstractButton::leaveEvent(event);
}

void DesignedActionTile::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    // A new width can wrap the detail into more or fewer lines. The layout is asked to measure
    // again when the current height no longer matches, and the comparison avoids requests once it
    // has settled.
    if (heightForWidth(width()) != height()) {
        updateGeometry();
    }
}

bool DesignedActionTile::hitButton(const QPoint& pos) const
{
    // Tests the centre of the pixel, hence the half-pixel offset: pixel (0, 0) is tested at (0.5,
    // 0.5), which lies outside the rounded corner.
    return continuousRoundedRect(rect(), 8).contains(QPointF(pos) + QPointF(0.5, 0.5));
}

void DesignedActionTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF bounds = rect();
    const qreal scale = currentScale();
    // Moves the origin to the centre, scales and moves back, so the tile shrinks evenly towards
    // its middle. Everything drawn afterwards is scaled, while the widget's geometry and click
    // area stay the same.
    if (scale != 1.0) {
        painter.translate(bounds.center());
        painter.scale(scale, scale);
        painter.translate(-bounds.center());
    }
    // The fill's own alpha is multiplied by the hover value, so a fill of alpha 0.08 is drawn at
    // 0.04 halfway through. Saving and restoring the painter keeps the card clip away from the
    // badge and text.
    if (const qreal t = hover_->value(); t > 0) {
        painter.save();
        clipToEnclosingCard(painter, this);
        QColor fill = TavrinoxColor::subtleFill().resolve(this);
        fill.setAlphaF(static_cast<float>(fill.alphaF() * t));
        painter.fillRect(bounds, fill);
        painter.restore();
    }
    const qreal cy = bounds.center().y();
    DesignedIcon::paintBadge(painter, QRectF(kSidePadding, cy - kBadge / 2.0, kBadge, kBadge), systemImage_, this);

    const int w = textWidth(width());
    // Wraps at the same width and in the same font as heightForWidth; if the two differed, the
    // lines drawn could exceed the height asked for.
    const QStringList detailLines = wrapLines(detail_, TavrinoxFont::caption(), w);
    const qreal titleHeight = lineHeight(TavrinoxFont::rowTitle());
    const qreal blockHeight = titleHeight + 4 + detailLines.size() * lineHeight(TavrinoxFont::caption());
    const qreal x = kSidePadding + kBadge + kSpacing;
    // Centres title and detail as one block. In a 76 px tile, a block 50 px high starts at 38 - 25
    // = 13.
    const qreal top = cy - blockHeight / 2;
    painter.setPen(TavrinoxColor::textPrimary().resolve(this));
    const QString title = QFontMetricsF(TavrinoxFont::rowTitle()).elidedText(text(), Qt::ElideRight, w);
    drawLines(painter, {title}, TavrinoxFont::rowTitle(), QRectF(x, top, w, titleHeight), Qt::AlignLeft);
    painter.setPen(TavrinoxColor::textSecondary().resolve(this));
    drawLines(painter, detailLines, TavrinoxFont::caption(), QRectF(x, top + titleHeight + 4, w, 0), Qt::AlignLeft);

    const QRectF chevron(bounds.right() - kSidePadding - kChevron, cy - kChevron / 2.0, kChevron, kChevron);
    SymbolIcon::paint(painter, QStringLiteral("chevron.right"), chevron, 11, QFont::DemiBold, currentChevronColor());
}

// Selection tile --------------------------------------------------------------------------------------

SelectionTile::SelectionTile(const QString& title, const std::optional<QString>& detail, const QString& systemImage,
                             bool isSelected, QWidget* parent)
    : QAbstractButton(parent), detail_(detail), systemImage_(systemImage),
      selection_(new MotionValue(TavrinoxMotion::Style::standard, isSelected ? 1 : 0, this))
{
    setText(title);
    // Checkable only so that assistive technologies report the selection.
    setCheckable(true);
    // Must follow setCheckable, because a button that is not checkable ignores setChecked.
    setChecked(isSelected);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The height depends on whether there is a detail, not on the text's length, so tiles of one
    // kind line up side by side.
    setFixedHeight(isCompact() ? kCompactHeight : kDetailedHeight);
    setAccessibleName(title);
    if (detail_) {
        setAccessibleDescription(*detail_);
    }
    connect(selection_, &MotionValue::valueChanged, this, qOverload<>(&QWidget::update));
}

void SelectionTile::setSelected(bool selected)
{
    // The checked state changes at once, while the colours and border follow the motion value.
    // Clicks do not get here by themselves, as nextCheckState is empty; the owner has to call this
    // on both the old and the new choice.
    setChecked(selected);
    selection_->setTarget(selected ? 1 : 0);
    update();
}

QColor SelectionTile::currentBackground() const
{
    // Both ends are resolved on each call, so a changed appearance takes effect at the next
    // repaint, even in the middle of an animation.
    return mix(TavrinoxColor::tileBackground().resolve(this), TavrinoxColor::accentBackground().resolve(this),
               selection_->value());
}

QColor SelectionTile::currentBorderColor() const
{
    return mix(TavrinoxColor::border().resolve(this), TavrinoxColor::accent().resolve(this), selection_->value());
}

// Grows from 1 px to 1.4 px as the tile becomes selected; halfway it is 1.2 px.
qreal SelectionTile::currentBorderWidth() const { return 1.0 + 0.4 * selection_->value(); }

QColor SelectionTile::currentSymbolColor() const
{
    return mix(TavrinoxColor::textSecondary().resolve(this), TavrinoxColor::accent().resolve(this),
               selection_->value());
}

// The 24 px are the 12 px insets on both sides in paintEvent; change them together, or the lines
// will no longer fit the content box.
QStringList SelectionTile::titleLines() const { return wrapLines(text(), TavrinoxFont::rowTitle(), width() - 24, 2); }

QSize SelectionTile::sizeHint() const { return {140, isCompact() ? kCompactHeight : kDetailedHeight}; }

QSize SelectionTile::minimumSizeHint() const { return {60, isCompact() ? kCompactHeight : kDetailedHeight}; }

bool SelectionTile::hitButton(const QPoint& pos) const
{
    return continuousRoundedRect(rect(), 8).contains(QPointF(pos) + QPointF(0.5, 0.5));
}

void SelectionTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF bounds = rect();
    painter.fillPath(continuousRoundedRect(bounds, 8), currentBackground());
    TavrinoxBorder{8, currentBorderColor(), currentBorderWidth()}.drawInside(painter, bounds);

    const QRectF content = bounds.adjusted(12, 12, -12, -12);
    const QStringList title = titleLines();
    const qreal titleHeight = title.size() * lineHeight(TavrinoxFont::rowTitle());
    const QSizeF symbolFrame(24, 22);
    if (isCompact()) {
        // Symbol, 6 px gap and title are centred as one block. With one title line of 18 px in the
        // 80 px tile, the block is 46 px high and starts at 40 - 23 = 17.
        const qreal blockHeight = symbolFrame.height() + 6 + titleHeight;
        const qreal top = content.center().y() - blockHeight / 2;
        SymbolIcon::paint(painter, systemImage_,
                          QRectF(content.center().x() - symbolFrame.width() / 2, top, symbolFrame.width(),
                                 symbolFrame.height()),
                          18, QFont::Medium, currentSymbolColor());
        painter.setPen(TavrinoxColor::textPrimary().resolve(this));
        drawLines(painter, title, TavrinoxFont::rowTitle(),
                  QRectF(content.left(), top + symbolFrame.height() + 6, content.width(), titleHeight), Qt::AlignHCenter);
        return;
    }
    SymbolIcon::paint(painter, systemImage_, QRectF(content.topLeft(), symbolFrame), 18, QFont::Medium,
                      currentSymbolColor());
    // The detailed layout is anchored to the top instead: the title starts at 12 + 22 + 8 = 42 px,
    // and a second title line pushes the detail down.
    qreal y = content.top() + symbolFrame.height() + 8;
    painter.setPen(TavrinoxColor::textPrimary().resolve(this));
    drawLines(painter, title, TavrinoxFont::rowTitle(), QRectF(content.left(), y, content.width(), titleHeight),
              Qt::AlignLeft);
    y += titleHeight + 3;
    painter.setPen(TavrinoxColor::textSecondary().resolve(this));
    // Dereferencing detail_ is valid here because the compact branch, taken when it is empty, has
    // already returned. Two lines at most keep the detail within the fixed height.
    drawLines(painter, wrapLines(*detail_, TavrinoxFont::caption(), content.width(), 2), TavrinoxFont::caption(),
              QRectF(content.left(), y, content.width(), 0), Qt::AlignLeft);
}

} // namespace tavrinox
