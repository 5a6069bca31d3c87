/*
 * Implements a slider over doubles, a labelled switch row, a button with a two-font label and a
 * selectable tile. The slider and the switch hold a binding: they read it for their first state
 * and write user changes back, and the slider's settingKnob_ flag separates its own knob moves
 * from the user's. The button and the tile paint themselves, so the sums in their size methods
 * must match those in their paint methods. The tile reports clicks through its button base and
 * takes its colours from the selection given at construction and from hover.
 */
#include "app/ui/settings/export/ExportPageControls.h"

#include <QEnterEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

#include <cmath>

#include "app/foundation/design/SymbolIcon.h"
#include "app/foundation/design/TavrinoxBorder.h"
#include "app/foundation/design/TavrinoxButton.h"
#include "app/foundation/design/TavrinoxColor.h"
#include "app/foundation/design/TavrinoxFont.h"
#include "app/ui/components/ComponentSupport.h"
#include "app/ui/components/DesignedIcon.h"
#include "app/ui/components/DesignedRows.h"
#include "app/ui/settings/export/ExportSettingsValues.h"

namespace tavrinox {

// ---- WindowSafeSlider ------------------------------------------------------------------------

WindowSafeSlider::WindowSafeSlider(Binding<double> value, double lower, double upper, double step, QWidget* parent)
    : QSlider(Qt::Horizontal, parent), value_(std::move(value)), lower_(lower), upper_(upper), step_(step)
{
    // QSlider counts in whole numbers, so the double range is spread over the positions 0 to
    // kResolution, whatever its bounds are.
    setRange(0, kResolution);
    // One keyboard step is the distance between two snapped values: a range of 0 to 1 with a step
    // of 0.05 gives 500 positions. The minimum of 1 keeps the keys working when a step is too fine
    // for the resolution and rounds to 0.
    setSingleStep(std::max(1, position(lower_ + step_) - position(lower_)));
    setPageStep(std::max(1, position(lower_ + 10 * step_) - position(lower_)));
    setFocusPolicy(Qt::StrongFocus);
    setFixedHeight(24);
    settingKnob_ = true;
    setValue(position(value_.get()));
    settingKnob_ = false;
    // Connected after the first setValue, so building the slider does not write to the binding.
    connect(this, &QSlider::valueChanged, this, &WindowSafeSlider::moved);
}

// Maps a value to a knob position: with bounds 0.2 and 1.0, 0.6 lies halfway and gives 5000.
// Values outside the bounds go to the nearer end. An empty or reversed range would divide by zero
// or turn the scale round, so it gives 0, as do NaN and both infinities.
int WindowSafeSlider::position(double value) const
{
    if (!(upper_ > lower_) || !std::isfinite(value)) {
        return 0;
    }
    const double fraction = std::clamp((value - lower_) / (upper_ - lower_), 0.0, 1.0);
    return int(std::lround(fraction * kResolution));
}

// The inverse of position(), exact only to half a position, which is why moved() hands the binding
// the snapped value and not this one.
double WindowSafeSlider::knobValue() const { return lower_ + (upper_ - lower_) * value() / double(kResolution); }

void WindowSafeSlider::moved(int)
{
    // setValue emits valueChanged at once, so the correction below re-enters this method; without
    // the flag it would snap and write a second time.
    if (settingKnob_) {
        return;
    }
    const double snapped = ExportSettingsValues::snapSliderValue(knobValue(), lower_, upper_, step_);
    settingKnob_ = true;
    // The knob jumps to the snapped place before the binding is written. If the snap yields 0.65
    // on a range of 0 to 1, the knob goes to 6500 and the binding receives 0.65 itself. A
    // syncFromBinding() called during that write then finds the knob in place.
    setValue(position(snapped));
    settingKnob_ = false;
    value_.set(snapped);
}

void WindowSafeSlider::syncFromBinding()
{
    const double bound = value_.get();
    // The tolerance keeps the knob still for small differences: with a step of 0.05 and the knob
    // at 0.65, a bound 0.66 changes nothing, while 0.70 moves it. Written as a negation so that a
    // NaN, which fails every comparison, also leaves the knob alone.
    if (!(std::fabs(knobValue() - bound) > step_ * 0.5)) {
        return;
    }
    // The flag stops this move from being snapped and written back, so the binding keeps its value
    // even when that lies between two steps.
    settingKnob_ = true;
    setValue(position(bound));
    settingKnob_ = false;
}

void WindowSafeSlider::mousePressEvent(QMouseEvent* event)
{
    // Set before the signal, so a receiver that asks isPressActive() already gets true.
    pressActive_ = true;
    emit editingChanged(true);
    if (event->button() == Qt::LeftButton) {
        // A click on the groove moves the knob there, and the press goes on as a drag.
        QStyleOptionSlider option;
        initStyleOption(&option);
        const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
        if (!handle.contains(event->position().toPoint())) {
            const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
            // The handle's left edge can travel only the groove's width less its own. With a
            // groove of 220 starting at 0 and a handle of 20, a click at 110 gives x = 100 of 200,
            // position 5000, which centres the handle under the pointer. Clicks beyond either end
            // give the minimum or maximum.
            const int span = std::max(1, groove.width() - handle.width());
            const int x = int(event->position().x()) - groove.x() - handle.width() / 2;
            setValue(QStyle::sliderValueFromPosition(minimum(), maximum(), x, span));
        }
    }
    // Runs after the jump because the base class tests the pointer against the handle's current
    // place. The jump has by then passed through moved(), so the binding is already updated.
    QSlider::mousePressEvent(event);
}

void WindowSafeSlider::mouseReleaseEvent(QMouseEvent* event)
{
    // The base class finishes the drag first, so a last change of value reaches the binding before
    // editingChanged(false) is sent.
    QSlider::mouseReleaseEvent(event);
    if (!pressActive_) {
        return;
    }
    pressActive_ = false;
    emit editingChanged(false);
}

// ---- ExportCompletionToggle ------------------------------------------------------------------

ExportCompletionToggle::ExportCompletionToggle(const QString& title, const QString& systemImage, Binding<bool> isOn,
                                               QWidget* parent)
    : QWidget(parent)
{
    setMinimumHeight(48);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    // The children are made without a parent; the layout, already installed on this widget, hands
    // them to it, and it deletes them.
    row->addWidget(new DesignedIcon(systemImage), 0, Qt::AlignVCenter);
    title_ = new TokenLabel(title, TavrinoxFont::rowTitle(), TavrinoxColor::textPrimary());
    title_->setWordWrap(true);
    row->addWidget(title_, 1, Qt::AlignVCenter);
    switch_ = new TavrinoxSwitch;
    switch_->setAccessibleName(title);
    // Set before the connection, so showing the first state writes nothing. Later changes made
    // elsewhere do not move the switch from here.
    switch_->setChecked(isOn.get());
    // The lambda keeps its own copy of the binding, since the parameter is gone once the
    // constructor returns.
    connect(switch_, &QAbstractButton::toggled, this, [isOn](bool on) {
        if (isOn.get() != on) {
            isOn.set(on);
        }
    });
    row->addWidget(switch_, 0, Qt::AlignVCenter);
}

// ---- TemplateTokenButton ---------------------------------------------------------------------

namespace {

constexpr int kTokenGap = 5;
constexpr int kTokenPadding = 12;

QFont tokenFont()
{
    QFont font = TavrinoxFont::monospaced();
    font.setPixelSize(11);
    return font;
}

} // namespace

TemplateTokenButton::TemplateTokenButton(const QString& title, const QString& token, const QString& help,
                                         QWidget* parent)
    : TavrinoxButton(Kind::secondary, title, parent), token_(token)
{
    setToolTip(help);
    // text() holds the title alone, so the token is added here for screen readers.
    setAccessibleName(title + QLatin1Char(' ') + token);
    setAccessibleDescription(help);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize TemplateTokenButton::sizeHint() const
{
    // Each part is measured in the font it is drawn in: a title of 28.4 and a token of 41.3 give
    // 28.4 + 5 + 41.3 + 24 = 98.7. Rounding up to 99 keeps the last glyph whole.
    const qreal width = QFontMetricsF(font()).horizontalAdvance(text()) + kTokenGap
                        + QFontMetricsF(tokenFont()).horizontalAdvance(token_) + 2 * kTokenPadding;
    return {int(std::ceil(width)), TavrinoxButton::kMinimumHeight};
}

void TemplateTokenButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF bounds = paintBackground(painter);

    const qreal titleWidth = QFontMetricsF(font()).horizontalAdvance(text());
    const qreal tokenWidth = QFontMetricsF(tokenFont()).horizontalAdvance(token_);
    // Centres title and token as one group. If the button is narrower than its hint, the group
    // stays at the left padding and the token loses its end first.
    const qreal start = std::max<qreal>(kTokenPadding, (bounds.width() - titleWidth - kTokenGap - tokenWidth) / 2);
    painter.setFont(font());
    painter.setPen(currentLabelColor());
    // drawText clips to its rectangle, so one spare pixel protects glyphs from rounding.
    painter.drawText(QRectF(start, 0, titleWidth + 1, bounds.height()), Qt::AlignLeft | Qt::AlignVCenter, text());
    painter.setFont(tokenFont());
    painter.setPen(TavrinoxColor::textMuted().resolve(this));
    painter.drawText(QRectF(start + titleWidth + kTokenGap, 0, tokenWidth + 1, bounds.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, token_);
}

// ---- ExportInlineSelectionOption -------------------------------------------------------------

namespace {

constexpr qreal kTileRadius = 7;
constexpr int kTilePadding = 8;
constexpr int kSymbolFrame = 34;
constexpr int kStackSpacing = 7;
constexpr int kTextSpacing = 2;
// Enters only the height calculation; paintEvent centres the content, which turns it into free
// space above and below.
constexpr int kVerticalInset = 10;

const QFont& tileTitleFont() { return TavrinoxFont::rowTitle(); }
const QFont& tileDetailFont() { return TavrinoxFont::caption(); }

} // namespace

ExportInlineSelectionOption::ExportInlineSelectionOption(const QString& title, const std::optional<QString>& detail,
                                                         const QString& systemImage, bool isSelected, QWidget* parent)
    : QAbstractButton(parent), detail_(detail), systemImage_(systemImage), isSelected_(isSelected)
{
    setText(title);
    setAccessibleName(title);
    if (detail) {
        setAccessibleDescription(*detail);
    }
    // Must precede setChecked, which a button that is not checkable ignores.
    setCheckable(true);
    setChecked(isSelected);  // carries the selected state for accessibility
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

qreal ExportInlineSelectionOption::textWidth() const { return std::max(1, width() - 2 * kTilePadding); }

QStringList ExportInlineSelectionOption::titleLines() const { return wrapLines(text(), tileTitleFont(), textWidth(), 2); }

QStringList ExportInlineSelectionOption::detailLines() const
{
    return detail_ ? wrapLines(*detail_, tileDetailFont(), textWidth(), 2) : QStringList();
}

bool ExportInlineSelectionOption::isTextCut() const
{
    // Wraps again without a limit, because the limited lists never hold more than two lines and
    // cannot show that more were needed.
    return wrapLines(text(), tileTitleFont(), textWidth()).size() > 2
           || (detail_ && wrapLines(*detail_, tileDetailFont(), textWidth()).size() > 2);
}

int ExportInlineSelectionOption::heightForWidth(int width) const
{
    // Repeats textWidth() for the proposed width, since layouts ask before the tile has that size.
    const int text = std::max(1, width - 2 * kTilePadding);
    int height = kSymbolFrame + kStackSpacing + wrappedTextHeight(this->text(), tileTitleFont(), text, 2);
    if (detail_) {
        height += kTextSpacing + wrappedTextHeight(*detail_, tileDetailFont(), text, 2);
    }
    // A title block of 36 and a detail block of 14 give 34 + 7 + 36 + 2 + 14 + 20 = 113. A title
    // of 18 alone gives 79 and is raised to 88.
    return std::max(kMinimumHeight, height + 2 * kVerticalInset);
}

QSize ExportInlineSelectionOption::sizeHint() const { return {120, heightForWidth(120)}; }
QSize ExportInlineSelectionOption::minimumSizeHint() const { return {60, kMinimumHeight}; }

QColor ExportInlineSelectionOption::currentBackground() const
{
    if (isSelected_) {
        return TavrinoxColor::accentBackground().resolve(this);
    }
    return isHovered_ ? TavrinoxColor::controlBackground().resolve(this) : QColor(Qt::transparent);
}

QColor ExportInlineSelectionOption::currentBorderColor() const
{
    if (isSelected_) {
        return TavrinoxColor::accent().resolve(this);
    }
    return isHovered_ ? TavrinoxColor::accentBorder().resolve(this) : QColor(Qt::transparent);
}

qreal ExportInlineSelectionOption::currentBorderWidth() const { return isSelected_ ? 1.4 : 1.0; }

QColor ExportInlineSelectionOption::currentSymbolColor() const
{
    return (isSelected_ ? TavrinoxColor::accent() : TavrinoxColor::textSecondary()).resolve(this);
}

void ExportInlineSelectionOption::enterEvent(QEnterEvent* event)
{
    isHovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void ExportInlineSelectionOption::leaveEvent(QEvent* event)
{
    isHovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void ExportInlineSelectionOption::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    painter.fillPath(continuousRoundedRect(box, kTileRadius), currentBackground());
    // A tile neither selected nor hovered has a transparent border, so drawing it is skipped.
    if (currentBorderColor().alpha() > 0) {
        TavrinoxBorder{kTileRadius, currentBorderColor(), currentBorderWidth()}.draw(painter, box);
    }

    const QStringList title = titleLines();
    const QStringList detail = detailLines();
    const qreal titleLine = QFontMetricsF(tileTitleFont()).lineSpacing();
    const qreal detailLine = QFontMetricsF(tileDetailFont()).lineSpacing();
    // Must add up the same parts as heightForWidth(), or the content would no longer fit the
    // height the layout granted.
    qreal contentHeight = kSymbolFrame + kStackSpacing + title.size() * titleLine;
    if (!detail.isEmpty()) {
        contentHeight += kTextSpacing + detail.size() * detailLine;
    }
    // A content height of 93 in a tile of 113 starts at 10. Content taller than the tile starts
    // above it and is cut equally at both ends.
    qreal y = (height() - contentHeight) / 2;
    SymbolIcon::paint(painter, systemImage_, QRectF((width() - kSymbolFrame) / 2.0, y, kSymbolFrame, kSymbolFrame), 20,
                      QFont::Medium, currentSymbolColor());
    y += kSymbolFrame + kStackSpacing;
    painter.setFont(tileTitleFont());
    painter.setPen(TavrinoxColor::textPrimary().resolve(this));
    for (const QString& line : title) {
        painter.drawText(QRectF(kTilePadding, y, textWidth(), titleLine), Qt::AlignHCenter | Qt::AlignVCenter, line);
        y += titleLine;
    }
    if (!detail.isEmpty()) {
        y += kTextSpacing;
        painter.setFont(tileDetailFont());
        painter.setPen(TavrinoxColor::textSecondary().resolve(this));
        for (const QString& line : detail) {
            painter.drawText(QRectF(kTilePadding, y, textWidth(), detailLine), Qt::AlignHCenter | Qt::AlignVCenter,
                             line);
            y += detailLine;
        }
    }
}

} // namespace tavrinox
