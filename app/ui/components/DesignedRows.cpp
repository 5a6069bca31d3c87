/*
 * Builds the rows of a card on one base that places an icon, a text block and an optional trailing
 * control side by side. The public constructors create the detail and control widgets and delegate
 * to a second constructor, which hands them to the base for layout and also keeps pointers to
 * them. The toggle row ties its switch to a binding: a user's change is written to it, and
 * refresh() reads it back without writing again. The text fade, the switch knob and the hover fill
 * each follow a MotionValue whose changes trigger a repaint, so painting reads only the current
 * value.
 */
#include "app/ui/components/DesignedRows.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

#include "app/foundation/design/SymbolIcon.h"
#include "app/foundation/design/TavrinoxBorder.h"
#include "app/foundation/design/TavrinoxFont.h"
#include "app/ui/components/WrappedTextBlock.h"
#include "app/foundation/design/TavrinoxMotion.h"
#include "app/ui/components/ComponentSupport.h"
#include "app/ui/components/DesignedIcon.h"
#include "core/text/PhraseLineBreaks.h"

namespace tavrinox {
namespace {

// Scales the alpha the colour already has instead of replacing it: 0.8 with a factor of 0.5 gives
// 0.4, so a translucent token stays translucent.
QColor withAlpha(QColor c, qreal factor)
{
    c.setAlphaF(static_cast<float>(c.alphaF() * factor));
    return c;
}

} // namespace

// The text block alone has a stretch factor, so it takes the width left by the icon and the
// trailing control. Passing null for `trailing` leaves the text the rest of the row.
DesignedRowBase::DesignedRowBase(const QString& title, const QString& systemImage, int textSpacing, int minimumHeight,
                                 QWidget* detail, QWidget* trailing, QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setMinimumHeight(minimumHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(14);
    icon_ = new DesignedIcon(systemImage);
    row->addWidget(icon_, 0, Qt::AlignVCenter);

    // A detail that wraps keeps all its lines beside a trailing control.
    auto* textBlock = new WrappedTextBlock(textSpacing);
    title_ = new TokenLabel(title, TavrinoxFont::rowTitle(), TavrinoxColor::textPrimary());
    textBlock->addWidget(title_);
    textBlock->addWidget(detail);
    row->addWidget(textBlock, 1, Qt::AlignVCenter);
    if (trailing) {
        row->addWidget(trailing, 0, Qt::AlignVCenter);
    }
}

// Info row ------------------------------------------------------------------------------------

DesignedInfoRow::DesignedInfoRow(const QString& title, const QString& detail, const QString& systemImage,
                                 QWidget* parent)
    : DesignedInfoRow(title, new TokenLabel(detail, TavrinoxFont::caption(), TavrinoxColor::textSecondary()),
                      systemImage, parent)
{
}

DesignedInfoRow::DesignedInfoRow(const QString& title, TokenLabel* detail, const QString& systemImage, QWidget* parent)
    : DesignedRowBase(title, systemImage, 3, 64, detail, nullptr, parent), detail_(detail)
{
    detail_->setWordWrap(true);
    detail_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    detail_->setCursor(Qt::IBeamCursor);
    // The row is announced as one phrase, for example "Storage, 12 GB". It is put together once,
    // here, and does not follow later changes to the label.
    setAccessibleName(title + QStringLiteral(", ") + detail_->text());
}

// Cross-fading detail ---------------------------------------------------------------------------

CrossFadeText::CrossFadeText(const QString& text, const QFont& font, DynamicColor color, QWidget* parent)
    : QWidget(parent), text_(text), color_(std::move(color)),
      fade_(new MotionValue(TavrinoxMotion::Style::standard, 1, this))
{
    // Set on the widget itself because measuring and painting both use font(); they have to agree
    // or the text would be cut.
    setFont(font);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // This widget has no layout of its own, so the flag in its size policy is what makes a parent
    // layout ask heightForWidth().
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(fade_, &MotionValue::valueChanged, this, qOverload<>(&QWidget::update));
}

void CrossFadeText::setText(const QString& text)
{
    // An unchanged text must not restart the fade, as a row may be refreshed with the same detail
    // many times.
    if (text == text_) {
        return;
    }
    // A change in the middle of a fade starts from the text being faded in: while A turns into B,
    // setting C drops A and fades from B to C.
    previous_ = text_;
    text_ = text;
    // The height is measured from the new text alone, so the row takes its new size as the fade
    // begins.
    updateGeometry();
    // Start from the old wording and move to the new one.
    fade_->jumpTo(0);
    fade_->setTarget(1);
    // If the motion reached its target at once, there is no fade and the old wording is not
    // needed.
    if (!fade_->isAnimating()) {
        previous_.clear();
    }
    update();
}

bool CrossFadeText::isFading() const { return fade_->isAnimating(); }

int CrossFadeText::heightForWidth(int width) const
{
    // An empty text still keeps the height of one line, so the row does not collapse.
    return std::max(wrappedTextHeight(text_, font(), width), QFontMetrics(font()).height());
}

QSize CrossFadeText::sizeHint() const
{
    // A text 120 wide asks for 120; one 500 wide asks for 300 and the height it needs when wrapped
    // at that width.
    const int width = QFontMetrics(font()).horizontalAdvance(text_);
    return {std::min(width, 300), heightForWidth(std::min(width, 300))};
}

QSize CrossFadeText::minimumSizeHint() const { return {40, QFontMetrics(font()).height()}; }

void CrossFadeText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    const QColor color = color_.resolve(this);
    const qreal progress = fade_->value();
    const int flags = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop;
    // The two texts are drawn over each other with opposite strengths: at a progress of 0.25 the
    // old one has 75% of the colour's alpha and the new one 25%. At 1 only the new text is drawn.
    if (progress < 1 && !previous_.isEmpty()) {
        painter.setPen(withAlpha(color, 1 - progress));
        painter.drawText(rect(), flags, previous_);
    }
    painter.setPen(withAlpha(color, progress));
    painter.drawText(rect(), flags, text_);
}

// Switch ------------------------------------------------------------------------------------------

TavrinoxSwitch::TavrinoxSwitch(QWidget* parent)
    : QAbstractButton(parent), knob_(new MotionValue(TavrinoxMotion::Style::standard, 0, this))
{
    setCheckable(true);
    setFixedSize(sizeHint());
    setFocusPolicy(Qt::StrongFocus);
    connect(knob_, &MotionValue::valueChanged, this, qOverload<>(&QWidget::update));
}

// Qt calls this for setChecked() but not while it handles a click, which is why nextCheckState()
// has to move the knob as well.
void TavrinoxSwitch::checkStateSet() { knob_->setTarget(isChecked() ? 1 : 0); }

void TavrinoxSwitch::nextCheckState()
{
    QAbstractButton::nextCheckState();
    knob_->setTarget(isChecked() ? 1 : 0);
}

void TavrinoxSwitch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal t = knob_->value();
    // Inset by half a pixel so that the smoothed edge is not cut off at the widget's border.
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = track.height() / 2;
    // Off: a plain grey track that reads on cards of either appearance; on: the accent fill.
    const QColor off = TavrinoxColor::border().resolve(this);
    const QColor on = TavrinoxColor::accentFill().resolve(this);
    // Each channel, alpha included, is blended by the knob's progress, so the track changes colour
    // in step with the knob.
    QColor fill = QColor::fromRgbF(static_cast<float>(off.redF() + (on.redF() - off.redF()) * t),
                                   static_cast<float>(off.greenF() + (on.greenF() - off.greenF()) * t),
                                   static_cast<float>(off.blueF() + (on.blueF() - off.blueF()) * t),
                                   static_cast<float>(off.alphaF() + (on.alphaF() - off.alphaF()) * t));
    if (!isEnabled()) {
        painter.setOpacity(0.5);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(track, radius, radius);
    const qreal knobDiameter = track.height() - 4;
    // The knob keeps a gap of 2 at either end. On a track 38 wide and 22 high its diameter is 18
    // and its travel 38 - 4 - 18 = 16, so its left edge moves from 2 to 18 and it ends at 36.
    const qreal x = track.left() + 2 + (track.width() - 4 - knobDiameter) * t;
    painter.setPen(QPen(QColor(0, 0, 0, 40), 0.5));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(x, track.top() + 2, knobDiameter, knobDiameter));
}

// Toggle row ----------------------------------------------------------------------------------------

DesignedToggleRow::DesignedToggleRow(const QString& title, const QString& detail, const QString& systemImage,
                                     Binding<bool> isOn, QWidget* parent)
    : DesignedToggleRow(title, new CrossFadeText(detail, TavrinoxFont::caption(), TavrinoxColor::textSecondary()),
                        systemImage, std::move(isOn), new TavrinoxSwitch, parent)
{
}

DesignedToggleRow::DesignedToggleRow(const QString& title, CrossFadeText* detail, const QString& systemImage,
                                     Binding<bool> isOn, TavrinoxSwitch* toggle, QWidget* parent)
    : DesignedRowBase(title, systemImage, 3, 76, detail, toggle, parent), detail_(detail), isOn_(std::move(isOn)),
      switch_(toggle), hover_(new MotionValue(TavrinoxMotion::Style::hover, 0, this))
{
    setAttribute(Qt::WA_Hover);
    switch_->setAccessibleName(title);
    // Set before toggled is connected, so taking over the starting value does not write it back to
    // the binding.
    switch_->setChecked(isOn_.get());
    connect(switch_, &QAbstractButton::toggled, this, [this](bool on) {
        // The binding is written only when it differs, so a switch that merely catches up with the
        // flag causes no second write.
        if (isOn_.get() != on) {
            isOn_.set(on);
        }
    });
    connect(hover_, &MotionValue::valueChanged, this, qOverload<>(&QWidget::update));
}

void DesignedToggleRow::refresh()
{
    // Blocks toggled, so reading the flag does not count as a user's change. The knob still moves,
    // because checkStateSet() is a virtual call and not a signal.
    const QSignalBlocker blocker(switch_);
    switch_->setChecked(isOn_.get());
}

// Use this form when the wording depends on the flag; a changed detail cross-fades while the knob
// moves.
void DesignedToggleRow::refresh(const QString& detail)
{
    refresh();
    detail_->setText(detail);
}

qreal DesignedToggleRow::hoverProgress() const { return hover_->value(); }

void DesignedToggleRow::setHovered(bool hovered)
{
    isHovered_ = hovered;
    hover_->setTarget(hovered ? 1 : 0);
}

void DesignedToggleRow::enterEvent(QEnterEvent* event)
{
    setHovered(true);
    QWidget::enterEvent(event);
}

void DesignedToggleRow::leaveEvent(QEvent* event)
{
    setHovered(false);
    QWidget::leaveEvent(event);
}

void DesignedToggleRow::paintEvent(QPaintEvent*)
{
    const qreal t = hover_->value();
    // At rest there is nothing to paint here: the icon, texts and switch are child widgets that
    // draw themselves.
    if (t <= 0) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Keeps the fill of a first or last row within the card's rounded corners.
    clipToEnclosingCard(painter, this);
    painter.fillRect(rect(), withAlpha(TavrinoxColor::subtleFill().resolve(this), t));
}

// Menu row ----------------------------------------------------------------------------------------

MenuValueButton::MenuValueButton(const QString& value, std::function<void(QMenu&)> menuContent, QWidget* parent)
    : QAbstractButton(parent), menuContent_(std::move(menuContent))
{
    setText(value);
    setFont(TavrinoxFont::label());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleDescription(value);
    // The menu is filled anew on each click, so its entries reflect the state at that moment. It
    // opens with its corner at the button's lower left, and exec() returns only once it has
    // closed; a menu without entries is not opened.
    connect(this, &QAbstractButton::clicked, this, [this] {
        QMenu menu(this);
        fillMenu(menu);
        if (!menu.isEmpty()) {
            menu.exec(mapToGlobal(QPoint(0, height())));
        }
    });
}

void MenuValueButton::fillMenu(QMenu& menu) const
{
    // Without a callback the menu stays empty, and a click then opens nothing.
    if (menuContent_) {
        menuContent_(menu);
    }
}

QSize MenuValueButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    // The size policy is fixed, so this hint is the width the button gets. A short value is
    // widened to the minimum, and the indicator's width is added so that paintEvent() can reserve
    // it.
    const int valueWidth = std::max(kMinimumValueWidth, metrics.horizontalAdvance(text()));
    return {valueWidth + kIndicatorWidth, std::max(22, metrics.height())};
}

void MenuValueButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = TavrinoxColor::textPrimary().resolve(this);
    painter.setFont(font());
    painter.setPen(isDown() ? TavrinoxColor::textSecondary().resolve(this) : color);
    // The value is aligned right against the indicator, so a short one ends beside the chevron and
    // its spare width lies on the left.
    const QRect valueRect(0, 0, width() - kIndicatorWidth, height());
    painter.drawText(valueRect, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, text());
    // A small down chevron: the pull-down's own indicator.
    painter.translate(width() - kIndicatorWidth / 2.0, height() / 2.0);
    // Turns the right-pointing chevron clockwise to point down.
    painter.rotate(90);
    SymbolIcon::paint(painter, QStringLiteral("chevron.right"), QRectF(-5, -5, 10, 10), 8, QFont::DemiBold,
                      TavrinoxColor::textSecondary().resolve(this));
}

DesignedMenuRow::DesignedMenuRow(const QString& title, const QString& detail, const QString& value,
                                 const QString& systemImage, DynamicColor detailColor,
                                 std::function<void(QMenu&)> menuContent, QWidget* parent)
    // A short detail beside the menu: a CJK line breaks between phrases, not inside a word.
    : DesignedMenuRow(title, new TokenLabel(joinCjkPhrases(detail), TavrinoxFont::caption(), std::move(detailColor)),
                      new MenuValueButton(value, std::move(menuContent)), systemImage, parent)
{
}

namespace {

// The spacer of at least 12 before the menu, with the stack's 14 on either side of it.
QWidget* menuTrailing(MenuValueButton* button)
{
    auto* trailing = new QWidget;
    auto* layout = new QHBoxLayout(trailing);
    // These 26 and the row's own spacing of 14 keep 40 between the text and the button.
    layout->setContentsMargins(12 + 14, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(button);
    return trailing;
}

} // namespace

DesignedMenuRow::DesignedMenuRow(const QString& title, TokenLabel* detail, MenuValueButton* button,
                                 const QString& systemImage, QWidget* parent)
    : DesignedRowBase(title, systemImage, 4, 76, detail, menuTrailing(button), parent), detail_(detail), button_(button)
{
    detail_->setWordWrap(true);
    // The title names the button, while the value, set as its description when it was created,
    // remains available to a screen reader.
    button_->setAccessibleName(title);
}

} // namespace tavrinox
