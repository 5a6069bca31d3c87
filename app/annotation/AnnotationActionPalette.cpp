/*
 * Draws the annotation editor's action strip, five buttons in a capsule, and turns their clicks
 * into calls on the editor model. The palette creates the buttons, places them on each resize and
 * paints the capsule and separators beneath them, while a button paints itself and decides from
 * its own width whether its title fits. Button positions and separator centres come from one
 * layout pass, so painting only reads what the last resize left. The model's change signal leads
 * back here to the text recognition button alone. A filter on the top-level window adds the
 * keyboard route to Copy.
 */
#include "app/annotation/AnnotationActionPalette.h"

#include "app/annotation/AnnotationPanelChrome.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

#include "app/annotation/AnnotationButtonStyles.h"
#include "app/annotation/AnnotationPanelTexts.h"
#include "app/foundation/design/SymbolIcon.h"
#include "app/foundation/design/TavrinoxFont.h"

namespace tavrinox {

namespace {

constexpr qreal kSeparatorWidth = 0.5;
constexpr qreal kSeparatorHeight = 20;
constexpr qreal kSidebarSpacing = 6;
constexpr qreal kButtonHeight = 40;

struct LabelMetrics {
    qreal symbolPointSize;
    QFont::Weight symbolWeight;
    qreal padding;
    qreal spacing;
    qreal symbolFrame;  // 0: the symbol's own side
    QFont font;
    qreal minimumTextScale;
    qreal symbolOnlyWidth;
};

// The values follow the member order of LabelMetrics. The bar counts a title at full size, while
// the sidebar row accepts one shrunk to 82 %.
LabelMetrics metricsFor(AnnotationActionButton::Form form)
{
    if (form == AnnotationActionButton::Form::bar) {
        return {11, QFont::DemiBold, 6, 5, 0, TavrinoxFont::systemFont(13, QFont::Medium), 1, 28};
    }
    return {12, QFont::DemiBold, 9, 7, 14, TavrinoxFont::systemFont(12, QFont::DemiBold), 0.82, 30};
}

// Where the palette's capsule lies in a child's coordinates, so a pressed fill keeps its ends round.
QPainterPath capsuleIn(const QWidget& child)
{
    // Without a parent there is no capsule to follow; the empty path makes paintEvent fill the
    // plain rectangle.
    const QWidget* palette = child.parentWidget();
    if (!palette) {
        return {};
    }
    // For a button 100 points from the palette's left edge this rectangle starts at x = -100, so
    // the clip rounds a button only where it reaches the palette's own ends.
    const QRectF r(QPointF(child.mapFrom(palette, QPoint(0, 0))), QSizeF(palette->size()));
    QPainterPath path;
    path.addRoundedRect(r, r.height() / 2, r.height() / 2);
    return path;
}

} // namespace

AnnotationActionButton::AnnotationActionButton(Form form, QString symbol, std::optional<DynamicColor> tint,
                                               QWidget* parent)
    : QAbstractButton(parent), form_(form), symbol_(std::move(symbol)), tint_(std::move(tint))
{
    // The editor's keys stay with its canvas: a click on an action never takes the focus.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
}

void AnnotationActionButton::setSymbol(const QString& symbol)
{
    if (symbol_ != symbol) {
        symbol_ = symbol;
        update();
    }
}

qreal AnnotationActionButton::idealTitledWidth() const
{
    // In the sidebar row a title 50 wide counts as 41, so the sum is 9 + 14 + 7 + 41 + 9 = 80.
    const LabelMetrics m = metricsFor(form_);
    const qreal symbol = m.symbolFrame > 0 ? m.symbolFrame : SymbolIcon::side(m.symbolPointSize);
    const qreal title = QFontMetricsF(m.font).horizontalAdvance(text()) * m.minimumTextScale;
    return m.padding + symbol + m.spacing + title + m.padding;
}

// The title is measured at its smallest allowed scale, so in the sidebar row a true result can
// still mean that paintEvent has to shrink it.
bool AnnotationActionButton::showsTitle() const { return idealTitledWidth() <= width(); }

QSize AnnotationActionButton::sizeHint() const
{
    // Rounding up keeps the hinted width at or above the ideal one, so a button given its hint
    // shows its title.
    return QSize(int(std::ceil(idealTitledWidth())), int(kButtonHeight));
}

void AnnotationActionButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const AnnotationStripButtonLook look = annotationStripButtonLook(isEnabled(), isDown());
    painter.setOpacity(look.opacity);
    if (look.background) {
        // The capsule clip is meant for the fill alone; restoring drops it before the symbol and
        // title are drawn. The opacity was set earlier and holds for both.
        painter.save();
        const QPainterPath capsule = capsuleIn(*this);
        if (!capsule.isEmpty()) {
            painter.setClipPath(capsule);
        }
        painter.fillRect(rect(), look.background->resolve(this));
        painter.restore();
    }
    const LabelMetrics m = metricsFor(form_);
    // A tint of the button's own wins over the form's colour. It reaches the symbol only; the
    // title is drawn in the primary text colour.
    const QColor symbolColor = tint_ ? tint_->resolve(this)
                                     : (form_ == Form::bar ? TavrinoxColor::textSecondary() : TavrinoxColor::textPrimary())
                                           .resolve(this);
    const QRectF bounds(rect());
    // The lone symbol is drawn at 12 points in either form, although the bar uses 11 beside a
    // title.
    if (!showsTitle()) {
        const qreal side = SymbolIcon::side(12);
        const QRectF box(bounds.center().x() - side / 2, bounds.center().y() - side / 2, side, side);
        SymbolIcon::paint(painter, symbol_, box, 12, m.symbolWeight, symbolColor);
        return;
    }
    const qreal symbolSide = SymbolIcon::side(m.symbolPointSize);
    const qreal symbolFrame = m.symbolFrame > 0 ? m.symbolFrame : symbolSide;
    QFont font = m.font;
    const QFontMetricsF fm(font);
    qreal textWidth = fm.horizontalAdvance(text());
    qreal x = 0;
    if (form_ == Form::bar) {
        // Symbol and title keep their width together, centred in the button.
        const qreal rowWidth = symbolFrame + m.spacing + textWidth;
        // The title is known to fit at full size here, padding included, so x comes out at 6 or
        // more.
        x = bounds.center().x() - rowWidth / 2;
    } else {
        // Leading-aligned; a long title shrinks before it is cut.
        x = m.padding;
        // At a width of 84 the room is 84 - 18 - 14 - 7 = 45. A title 50 wide then asks for a
        // scale of 0.9, which takes a 12 pixel font to 10, because pixel sizes are whole and
        // rounded down.
        const qreal room = bounds.width() - 2 * m.padding - symbolFrame - m.spacing;
        if (textWidth > room && textWidth > 0) {
            font.setPixelSize(std::max(1, int(std::floor(font.pixelSize() * std::max(m.minimumTextScale, room / textWidth)))));
            textWidth = QFontMetricsF(font).horizontalAdvance(text());
        }
    }
    const QRectF symbolBox(x + (symbolFrame - symbolSide) / 2, bounds.center().y() - symbolSide / 2, symbolSide,
                           symbolSide);
    SymbolIcon::paint(painter, symbol_, symbolBox, m.symbolPointSize, m.symbolWeight, symbolColor);
    painter.setFont(font);
    painter.setPen(TavrinoxColor::textPrimary().resolve(this));
    // The text box runs to the button's right edge, across the padding, so the title is elided
    // only when it would leave the button.
    const QRectF textBox(x + symbolFrame + m.spacing, bounds.top(), bounds.right() - (x + symbolFrame + m.spacing),
                         bounds.height());
    painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(font).elidedText(text(), Qt::ElideRight, textBox.width()));
}

AnnotationActionPalette::AnnotationActionPalette(AnnotationEditorModel& model, Form form, QWidget* parent)
    : QWidget(parent), model_(model), form_(form)
{
    // Leaves the corners outside the capsule see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    const AppStrings& strings = model_.inputs().strings;
    const AppLanguage language = strings.language;
    struct ButtonEntry {
        Action action;
        QString title;
        QString tooltip;
        const char* symbol;
        std::optional<DynamicColor> tint;
    };
    const ButtonEntry entries[] = {
        {Action::save, strings.text(AppStringKey::save), strings.text(AppStringKey::save), "square.and.arrow.down", {}},
        {Action::pin, AnnotationPanelTexts::pinLabel(language), AnnotationPanelTexts::pinTooltip(language), "pin", {}},
        {Action::textRecognition, QStringLiteral("OCR"), AnnotationPanelTexts::textRecognitionActionTitle(language),
         "text.viewfinder", {}},
        {Action::copy, strings.text(AppStringKey::copy), strings.text(AppStringKey::copy), "checkmark",
         TavrinoxColor::success()},
        {Action::cancel, strings.text(AppStringKey::cancel), strings.text(AppStringKey::cancel), "xmark",
         TavrinoxColor::danger()},
    };
    for (const ButtonEntry& entry : entries) {
        // The palette is the parent: it owns the button, and capsuleIn() relies on finding it
        // there.
        auto* button = new AnnotationActionButton(form, QString::fromLatin1(entry.symbol), entry.tint, this);
        button->setText(entry.title);
        button->setToolTip(entry.tooltip);
        button->setAccessibleName(entry.tooltip);
        // The table ends with the constructor while the connection lives on, so the lambda takes
        // its own copy of the action.
        const Action action = entry.action;
        connect(button, &QAbstractButton::clicked, this, [this, action] { perform(action); });
        // The slot is the enum value, so the buttons stand in the order of Action, whatever the
        // order of the table.
        buttons_[int(action)] = button;
    }
    connect(&model_, &AnnotationEditorModel::changed, this, [this](AnnotationEditorChanges changes) {
        if (changes.testFlag(AnnotationEditorChange::textRecognition)) {
            updateTextRecognitionButton();
        }
    });
    // The signal reports only what changes after the connection, so a reading already under way is
    // picked up here.
    updateTextRecognitionButton();
}

AnnotationActionPalette::~AnnotationActionPalette() = default;

AnnotationActionButton* AnnotationActionPalette::button(Action action) const { return buttons_[int(action)]; }

void AnnotationActionPalette::perform(Action action)
{
    switch (action) {
    case Action::save: model_.finish(AnnotationEditorModel::Output::save); return;
    case Action::pin: model_.finish(AnnotationEditorModel::Output::pin); return;
    case Action::textRecognition: model_.startTextRecognition(); return;
    case Action::copy: model_.finish(AnnotationEditorModel::Output::copy); return;
    // Cancel drops an open text entry: nothing is committed.
    case Action::cancel: model_.cancel(); return;
    }
}

void AnnotationActionPalette::updateTextRecognitionButton()
{
    // Title, symbol and enabled state all follow one model flag, so this can run at any time and
    // as often as needed. Disabling the button while a reading runs keeps a second click from
    // starting another. A title of another width needs no new layout, since showsTitle() is asked
    // again at each paint.
    AnnotationActionButton* ocr = button(Action::textRecognition);
    const bool reading = model_.isRecognizingText();
    ocr->setText(reading ? AnnotationPanelTexts::readingLabel(model_.inputs().strings.language) : QStringLiteral("OCR"));
    ocr->setSymbol(reading ? QStringLiteral("hourglass") : QStringLiteral("text.viewfinder"));
    ocr->setEnabled(!reading);
    ocr->update();
}

void AnnotationActionPalette::layOutButtons()
{
    separators_.clear();
    const qreal w = width();
    const qreal h = height();
    auto place = [h](AnnotationActionButton* button, qreal x, qreal width) {
        // Buttons are at least 40 high and centred: in a palette 36 high they start at -2 and
        // reach past it by 2 on either side.
        const qreal top = (h - std::max(kButtonHeight, h)) / 2;
        button->setGeometry(QRectF(x, top, width, std::max(kButtonHeight, h)).toAlignedRect());
    };
    if (form_ == Form::bar) {
        // Five equal buttons share what the four separators leave.
        const qreal each = std::max<qreal>(0, (w - 4 * kSeparatorWidth) / 5);
        // With w = 302 each button is 60 wide. They start at 0, 60.5, 121, 181.5 and 242, with
        // separator centres at 60.25, 120.75, 181.25 and 241.75.
        qreal x = 0;
        for (int i = 0; i < 5; ++i) {
            place(buttons_[i], x, each);
            x += each;
            if (i < 4) {
                separators_.append(x + kSeparatorWidth / 2);
                x += kSeparatorWidth;
            }
        }
        return;
    }
    // Save, Pin, OCR, separator, Copy, Cancel, 6 points apart.
    const qreal each = std::max<qreal>(0, (w - kSeparatorWidth - 5 * kSidebarSpacing) / 5);
    // Five gaps are counted because the separator has one on each side. With w = 330.5 each button
    // is 60 wide, at 0, 66, 132, 204.5 and 270.5, and the separator is centred at 198.25.
    qreal x = 0;
    for (int i = 0; i < 5; ++i) {
        place(buttons_[i], x, each);
        x += each + kSidebarSpacing;
        if (i == 2) {
            separators_.append(x + kSeparatorWidth / 2);
            x += kSeparatorWidth + kSidebarSpacing;
        }
    }
}

void AnnotationActionPalette::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Qt delivers a resize event before a widget is first shown, so the separators are known by
    // the first paint.
    layOutButtons();
}

void AnnotationActionPalette::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Ctrl+Return presses Copy from wherever the window's keys land.
    if (QWidget* w = window(); w != watchedWindow_) {
        // The palette may have moved to another window since it was last shown, so the old filter
        // goes first. The QPointer is null if that window has been destroyed.
        if (watchedWindow_) {
            watchedWindow_->removeEventFilter(this);
        }
        watchedWindow_ = w;
        w->installEventFilter(this);
    }
}

bool AnnotationActionPalette::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == watchedWindow_ && event->type() == QEvent::KeyPress && isVisible()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keypad modifier is not among these, so Ctrl with the keypad's Enter works as well.
        constexpr Qt::KeyboardModifiers others = Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier;
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & Qt::ControlModifier) && !(key->modifiers() & others)) {
            // Going through click() keeps the one path into perform() and does nothing while the
            // button is disabled.
            button(Action::copy)->click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QPainterPath AnnotationActionPalette::outline() const
{
    // The inset is half the 0.5 pen width, so the stroke stays within the widget.
    const QRectF r = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
    QPainterPath path;
    path.addRoundedRect(r, r.height() / 2, r.height() / 2);
    return path;
}

void AnnotationActionPalette::paintEvent(QPaintEvent*)
{
    // Qt paints children after their parent, so a button's pressed fill lies over this capsule.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QPainterPath capsule = outline();
    painter.fillPath(capsule, AnnotationPanelChrome::panelFill(this));
    QPen pen(TavrinoxColor::cardBorder().withOpacity(0.48).resolve(this), 0.5);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.strokePath(capsule, pen);
    const QColor separator = TavrinoxColor::cardBorder().withOpacity(0.72).resolve(this);
    for (const qreal x : separators_) {
        painter.fillRect(QRectF(x - kSeparatorWidth / 2, (height() - kSeparatorHeight) / 2, kSeparatorWidth,
                                kSeparatorHeight),
                         separator);
    }
}

} // namespace tavrinox
