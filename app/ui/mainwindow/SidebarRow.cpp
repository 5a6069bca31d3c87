/*
 * Draws one sidebar entry by hand: a highlight, a symbol, a title of one or more lines and a focus
 * ring. Selection is a number between 0 and 1 held by selection_; setSelectedRow gives it a new
 * target, each change of value requests a repaint, and paintEvent blends the colours from it.
 * titleLines decides the line breaks and paintEvent sets those lines, so both must work with the
 * same font and width.
 */
#include "app/ui/mainwindow/SidebarRow.h"

#include <QPainter>

#include "app/foundation/design/SymbolIcon.h"
#include "app/foundation/design/TavrinoxBorder.h"
#include "app/foundation/design/TavrinoxColor.h"
#include "app/foundation/design/TavrinoxFont.h"
#include "app/foundation/design/TavrinoxMotion.h"
#include "app/ui/components/ComponentSupport.h"
#include "app/ui/mainwindow/SidebarItems.h"
#include "core/text/PhraseLineBreaks.h"

namespace tavrinox {

namespace {

constexpr int kPadding = 8;
constexpr int kSpacing = 8;
constexpr int kIconBox = 18;
constexpr qreal kRadius = 8;
// The title may run into half of the row's trailing padding before it breaks.
constexpr int kTitleTrailingInset = kPadding / 2;

QColor mix(const QColor& from, const QColor& to, qreal progress)
{
    // Straight-line blend of each channel, alpha included: from 0.2 to 0.6 at progress 0.5 gives
    // 0.4.
    const auto blend = [progress](float a, float b) { return a + (b - a) * float(progress); };
    const QColor a = from.toRgb();
    const QColor b = to.toRgb();
    return QColor::fromRgbF(blend(a.redF(), b.redF()), blend(a.greenF(), b.greenF()), blend(a.blueF(), b.blueF()),
                            blend(a.alphaF(), b.alphaF()));
}

const QFont& titleFont() { return TavrinoxFont::rowTitle(); }

// Where the title starts: after the padding, the symbol's box and the spacing.
constexpr qreal kTitleLeft = kPadding + kIconBox + kSpacing;

} // namespace

SidebarRow::SidebarRow(AppNavigationSection section, const QString& title, QWidget* parent)
    : QAbstractButton(parent), section_(section),
      selection_(new MotionValue(TavrinoxMotion::Style::standard, 0, this))
{
    setText(title);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    // The row takes focus from the Tab key but not from a click, so clicking does not bring up the
    // focus ring.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(title);
    // update() has several overloads; this picks the one without arguments, so the new value is
    // not passed on.
    connect(selection_, &MotionValue::valueChanged, this, qOverload<>(&QWidget::update));
}

void SidebarRow::setSelectedRow(bool selected)
{
    // The checked state changes at once, while the drawn highlight follows through selection_.
    setChecked(selected);
    selection_->setTarget(selected ? 1 : 0);
    update();
}

qreal SidebarRow::selectionProgress() const { return selection_->value(); }

QStringList SidebarRow::titleLines() const
{
    // The title starts at 8 + 18 + 8 = 34 and stops 4 before the edge, so a row 132 wide leaves it
    // 94.
    const qreal width = this->width() - kTitleTrailingInset - kTitleLeft;
    // A title that fits is returned whole, without going through the phrase joining and wrapping.
    if (QFontMetricsF(titleFont()).horizontalAdvance(text()) <= width) {
        return {text()};
    }
    return wrapLines(joinCjkPhrases(text()), titleFont(), width, 2);
}

QSize SidebarRow::sizeHint() const { return {140, kHeight}; }

QSize SidebarRow::minimumSizeHint() const { return {kPadding * 2 + kIconBox, kHeight}; }

void SidebarRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal progress = selection_->value();
    const QRectF bounds = rect();

    if (progress > 0) {
        QColor fill = TavrinoxColor::sidebarSelection().resolve(this);
        // Scales the colour's own alpha, so a translucent fill fades in up to its designed
        // strength and not to full opacity.
        fill.setAlphaF(fill.alphaF() * float(progress));
        painter.fillPath(continuousRoundedRect(bounds, kRadius), fill);
        QColor outline = TavrinoxColor::accentBorder().resolve(this);
        outline.setAlphaF(outline.alphaF() * float(progress));
        TavrinoxBorder{kRadius, outline, 1}.drawInside(painter, bounds);
    }

    const QColor iconColor =
        mix(TavrinoxColor::textMuted().resolve(this), TavrinoxColor::accent().resolve(this), progress);
    const QColor titleColor =
        mix(TavrinoxColor::textSecondary().resolve(this), TavrinoxColor::textPrimary().resolve(this), progress);

    const QRectF iconBox(kPadding, (height() - kIconBox) / 2.0, kIconBox, kIconBox);
    SymbolIcon::paint(painter, sectionSystemImage(section_), iconBox, 13, QFont::Normal, iconColor);

    // Must equal the width used in titleLines(), or lines broken for one width would be drawn in
    // another.
    const qreal available = width() - kTitleTrailingInset - kTitleLeft;
    const QFont& font = titleFont();
    const QStringList lines = titleLines();
    // Two lines share the row's height; they sit closer than the font's own spacing would set them.
    const qreal step = std::min(QFontMetricsF(font).lineSpacing(), (height() - 2) / 2.0);
    painter.setFont(font);
    painter.setPen(titleColor);
    // Centres the block of lines. In a row 36 high with a font spacing of 18, the step is min(18,
    // 17) = 17, so two lines start at 1 and a single line at 9.5.
    qreal top = (height() - step * lines.size()) / 2;
    for (const QString& line : lines) {
        painter.drawText(QRectF(kTitleLeft, top, available, step), Qt::AlignVCenter | Qt::AlignLeft, line);
        top += step;
    }

    // Drawn last so it lies over the selection outline, and at full strength whether or not the
    // row is selected.
    if (hasFocus()) {
        QColor ring = TavrinoxColor::accent().resolve(this);
        TavrinoxBorder{kRadius, ring, 1}.drawInside(painter, bounds);
    }
}

} // namespace tavrinox
