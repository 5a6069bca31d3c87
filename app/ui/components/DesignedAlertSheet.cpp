/*
 * Asks a question in a frameless modal sheet with a symbol, texts and a row of buttons. The caller
 * adds buttons, may name a default and shows the sheet; a click stores the button in clicked_ and
 * then accepts or rejects the dialog. Changes to the detail or the buttons end in fitSize(), which
 * fixes the size anew. With a parent, the sheet centres itself on the parent's window when shown
 * and again whenever that window moves or resizes.
 */
#include "app/ui/components/DesignedAlertSheet.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

#include "app/foundation/design/SymbolIcon.h"
#include "app/foundation/design/TavrinoxButton.h"
#include "app/foundation/design/TavrinoxFont.h"
#include "app/ui/components/ComponentSupport.h"

namespace tavrinox {

namespace {

constexpr int kPadding = 24;
constexpr int kSymbolSide = 28;

// A secondary button whose label warns: the answer that cannot be undone.
class DestructiveButton : public TavrinoxButton {
public:
    explicit DestructiveButton(const QString& text) : TavrinoxButton(Kind::secondary, text) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QRectF bounds = paintBackground(painter);
        const qreal scale = labelScale();
        // The label is drawn under a scaled painter, so the free width is converted to unscaled
        // units first. With 96 free and a scale of 0.8 the label may take 120 units, which cover
        // 96 on screen.
        const qreal available = (bounds.width() - 2.0 * horizontalPadding(kind())) / scale;
        painter.setFont(font());
        painter.setPen((isEnabled() ? TavrinoxColor::danger() : TavrinoxColor::textTertiary()).resolve(this));
        // The origin moves to the centre before scaling, so a shrunken label stays in the middle;
        // the text rectangle below is therefore laid out around zero.
        painter.translate(bounds.center());
        painter.scale(scale, scale);
        const QString shown = QFontMetricsF(font()).elidedText(text(), Qt::ElideRight, available);
        painter.drawText(QRectF(-available / 2, -bounds.height() / 2, available, bounds.height()), Qt::AlignCenter,
                         shown);
    }
};

} // namespace

// Draws the symbol at the head of the sheet. It shows a warning triangle until setSymbol()
// replaces it, and its fixed size means a new symbol needs no new layout.
class DesignedAlertSheet::SymbolView : public QWidget {
public:
    SymbolView() { setFixedSize(kSymbolSide, kSymbolSide); }
    void set(const QString& name, DynamicColor color)
    {
        name_ = name;
        color_ = std::move(color);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        SymbolIcon::paint(painter, name_, QRectF(rect()), 20, QFont::Medium, color_.resolve(this));
    }

private:
    QString name_ = QStringLiteral("exclamationmark.triangle");
    DynamicColor color_ = TavrinoxColor::warning();
};

DesignedAlertSheet::DesignedAlertSheet(const QString& title, const QString& message, QWidget* parent)
    : QDialog(parent), symbol_(new SymbolView),
      title_(new TokenLabel(title, TavrinoxFont::systemFont(15, QFont::DemiBold), TavrinoxColor::textPrimary())),
      message_(new TokenLabel(message, TavrinoxFont::body(), TavrinoxColor::textSecondary())),
      detail_(new TokenLabel(QString(), TavrinoxFont::systemFont(12), TavrinoxColor::textSecondary())),
      buttonRow_(new QHBoxLayout)
{
    // No frame of its own: the sheet is part of the window it belongs to, like the help sheets.
    Qt::WindowFlags flags = Qt::Dialog | Qt::FramelessWindowHint;
    if (!parent) {
        // Alone, it asks over the editor's full-screen windows, which stay on top.
        flags |= Qt::WindowStaysOnTopHint;
    }
    setWindowFlags(flags);
    // With a parent only that window and its ancestors are blocked; without one the whole
    // application waits for the answer.
    setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    if (parent) {
        // A window placed by the window manager only learns its place some time after it shows:
        // a sheet opened meanwhile follows once it does.
        parent->window()->installEventFilter(this);
    }
    setWindowTitle(title);
    setAccessibleName(title);
    setAccessibleDescription(message);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kPadding, kPadding, kPadding, 20);
    layout->setSpacing(0);
    auto* head = new QHBoxLayout;
    head->setSpacing(12);
    head->addWidget(symbol_, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(8);
    title_->setObjectName(QStringLiteral("alertSheetTitle"));
    title_->setWordWrap(true);
    message_->setObjectName(QStringLiteral("alertSheetMessage"));
    message_->setWordWrap(true);
    message_->setVisible(!message.isEmpty());
    detail_->setObjectName(QStringLiteral("alertSheetDetail"));
    detail_->setWordWrap(true);
    detail_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Hidden widgets take no room in the layout, so the sheet has no gap here until setDetail()
    // brings a text.
    detail_->hide();
    texts->addWidget(title_);
    texts->addWidget(message_);
    texts->addWidget(detail_);
    head->addLayout(texts, 1);
    layout->addLayout(head);
    layout->addSpacing(20);
    buttonRow_->setSpacing(8);
    buttonRow_->addStretch(1);
    layout->addLayout(buttonRow_);
    fitSize();
}

void DesignedAlertSheet::setDetail(const QString& detail)
{
    detail_->setText(detail);
    detail_->setVisible(!detail.isEmpty());
    fitSize();
}

void DesignedAlertSheet::setSymbol(const QString& systemImage, DynamicColor color)
{
    symbol_->set(systemImage, std::move(color));
}

// Buttons stand from left to right in the order they are added, pushed to the right edge by the
// stretch in front of them. The cancel role rejects the dialog and the other roles accept it, so
// an action and a destructive answer end with the same result code and only clicked_ tells them
// apart.
QAbstractButton* DesignedAlertSheet::addButton(const QString& title, Role role, const QString& objectName)
{
    TavrinoxButton* button = role == Role::destructive
                                 ? new DestructiveButton(title)
                                 : new TavrinoxButton(role == Role::action ? TavrinoxButton::Kind::primary
                                                                           : TavrinoxButton::Kind::secondary,
                                                      title);
    button->setObjectName(objectName);
    button->setFocusPolicy(Qt::StrongFocus);
    // A long translation wraps the row's text, never the sheet: the labels shrink, then elide.
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(button, &QAbstractButton::clicked, this, [this, button, role] {
        // Set before the dialog ends, because accept() and reject() emit their signals at once and
        // a handler may already ask which button was used.
        clicked_ = button;
        if (role == Role::cancel) {
            reject();
        } else {
            accept();
        }
    });
    buttonRow_->addWidget(button);
    buttons_.append(button);
    fitSize();
    return button;
}

// Names the button that Enter presses when no button of the sheet has the focus. Null removes the
// default and leaves the focus where it is.
void DesignedAlertSheet::setDefaultButton(QAbstractButton* button)
{
    default_ = button;
    if (button) {
        button->setFocus();
    }
}

QString DesignedAlertSheet::title() const { return title_->text(); }
QString DesignedAlertSheet::message() const { return message_->text(); }
QString DesignedAlertSheet::detail() const { return detail_->text(); }

void DesignedAlertSheet::fitSize()
{
    // Wide enough for the buttons' whole labels where that stays a sheet, not a window.
    int buttons = 2 * kPadding + buttonRow_->spacing() * std::max<int>(0, int(buttons_.size()) - 1);
    for (const QAbstractButton* button : std::as_const(buttons_)) {
        buttons += button->sizeHint().width();
    }
    const int width = std::clamp(buttons, kWidth, kMaximumWidth);
    // Refreshes the layout after a text or button change, before the height is asked for. That
    // height depends on the width, since the texts wrap, so the width has to be settled first.
    layout()->activate();
    setFixedSize(width, layout()->totalHeightForWidth(width));
}

void DesignedAlertSheet::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), TavrinoxColor::pageBackground().resolve(this));
    // Without a window frame the sheet's edge is its own.
    painter.setPen(TavrinoxColor::border().resolve(this));
    // Moved in by half the pen's width: at a width of 400 the sides run at 0.5 and 399.5, while
    // the plain rectangle would put the right one at 400, outside the sheet.
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

void DesignedAlertSheet::keyPressEvent(QKeyEvent* event)
{
    // QDialog's own Enter handling looks for push buttons; these are the design's buttons.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        QAbstractButton* target = qobject_cast<QAbstractButton*>(focusWidget());
        // Focus anywhere but on one of the sheet's own buttons falls back to the default. If there
        // is none either, QDialog handles the key.
        if (!target || !buttons_.contains(target)) {
            target = default_;
        }
        if (target) {
            // Takes the same path as a mouse click, so clicked_ and the result are set alike.
            target->click();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

void DesignedAlertSheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    centreOnOwner();
    if (default_) {
        // Focus is given again here because the choice made in setDefaultButton() may date from
        // before the sheet was shown.
        default_->setFocus();
    }
}

// Only watches the owner's window and passes the event on. A hidden sheet is skipped, as
// showEvent() centres it anyway.
bool DesignedAlertSheet::eventFilter(QObject* watched, QEvent* event)
{
    if (isVisible() && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        centreOnOwner();
    }
    return QDialog::eventFilter(watched, event);
}

void DesignedAlertSheet::centreOnOwner()
{
    if (!parentWidget()) {
        return;
    }
    const QWidget* owner = parentWidget()->window();
    QRect placed(QPoint(), size());
    placed.moveCenter(owner->geometry().center());
    if (const QScreen* screen = owner->screen()) {
        const QRect available = screen->availableGeometry();
        // Wholly on the screen where it can be, its top left corner where it cannot.
        placed.moveLeft(std::max(available.left(), std::min(placed.left(), available.right() - width() + 1)));
        placed.moveTop(std::max(available.top(), std::min(placed.top(), available.bottom() - height() + 1)));
    }
    move(placed.topLeft());
}

} // namespace tavrinox
