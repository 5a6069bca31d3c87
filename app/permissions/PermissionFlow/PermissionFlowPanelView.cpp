/*
 * Builds the content of the drop panel and redraws it from the controller's state. The
 * controller's signals lead to one refresh, which works out texts, symbols, visibility and the
 * card from scratch, so the order in which signals arrive does not matter. Drags take a separate
 * path: the card reports to the view, the view tells the controller and the panel, and the
 * controller's signal switches the arrow between wiggle and pulse. The arrow stores no pose; it
 * derives angle, offset and scale from the running animation at each paint.
 */
#include "app/permissions/PermissionFlow/PermissionFlowPanelView.h"

#include "app/foundation/design/AccessibilityPreferences.h"
#include "app/foundation/design/SymbolIcon.h"
#include "app/foundation/design/TavrinoxColor.h"
#include "app/foundation/design/TavrinoxFont.h"
#include "app/permissions/PermissionFlow/AppDragCard.h"
#include "app/permissions/PermissionFlow/FloatingDropPanel.h"
#include "app/permissions/PermissionFlow/PermissionFlowController.h"
#include "app/permissions/PermissionFlow/PermissionFlowResources.h"

#include <QEvent>
#include <QEasingCurve>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace tavrinox {

namespace {

constexpr double kWiggleDegrees = 12;

QIcon symbolIcon(const QString& name, qreal pointSize, const QColor& color, qreal ratio)
{
    return QIcon(QPixmap::fromImage(SymbolIcon::image(name, pointSize, QFont::DemiBold, color, ratio)));
}

QToolButton* borderlessButton(QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    // A click must not move the keyboard focus to the button.
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; padding: 0; }"));
    return button;
}

} // namespace

// One loop of the animation takes the phase from 0 to 1 at its middle and back to 0, and repeats
// until stopped. The end value set last is the one that counts. Each step only asks for a repaint,
// and the pose is computed there.
HeaderDirectionIcon::HeaderDirectionIcon(QWidget* parent) : QWidget(parent)
{
    setFixedSize(sizeHint());
    animation_ = new QVariantAnimation(this);
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    animation_->setEasingCurve(QEasingCurve::InOutSine);
    // Auto-reverse: each loop runs there and back.
    animation_->setKeyValueAt(0.5, 1.0);
    animation_->setEndValue(0.0);
    animation_->setLoopCount(-1);
    connect(animation_, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

// Stops first, so that a change of mode begins again at phase 0 with its own duration. One loop
// covers both directions, hence the doubling: 440 ms for a full wiggle, 1360 ms for a full pulse.
// Under reduce motion the animation stays stopped and sends no values, so the repaint is requested
// by hand. The preference is read only here, on showing and on a change of dragging.
void HeaderDirectionIcon::restartAnimation()
{
    animation_->stop();
    if (AccessibilityPreferences::reduceMotion()) {
        update();
        return;
    }
    animation_->setDuration(dragging_ ? 2 * 680 : 2 * 220);
    animation_->start();
}

void HeaderDirectionIcon::showEvent(QShowEvent*) { restartAnimation(); }

void HeaderDirectionIcon::setDragging(bool dragging)
{
    if (dragging_ == dragging) {
        return;
    }
    dragging_ = dragging;
    restartAnimation();
}

double HeaderDirectionIcon::rotation() const
{
    if (dragging_) {
        return 0;
    }
    // Phase 0 gives -12°, 0.5 gives 0° and 1 gives +12°. Without a running animation the phase
    // counts as 1, so the still arrow rests at +12°, and in verticalOffset at 2 points up.
    const double phase = animation_->state() == QAbstractAnimation::Running ? animation_->currentValue().toDouble() : 1;
    return -kWiggleDegrees + 2 * kWiggleDegrees * phase;
}

double HeaderDirectionIcon::verticalOffset() const
{
    if (dragging_) {
        return 0;
    }
    const double phase = animation_->state() == QAbstractAnimation::Running ? animation_->currentValue().toDouble() : 1;
    return 1 - 3 * phase;  // +1 point down to 2 points up
}

double HeaderDirectionIcon::scale() const
{
    if (!dragging_) {
        return 1;
    }
    const double phase = animation_->state() == QAbstractAnimation::Running ? animation_->currentValue().toDouble() : 1;
    // Phase 0 gives 0.88 and phase 1 gives 1.18, which is also the size of the still arrow during
    // a drag.
    return 0.88 + 0.30 * phase;
}

void HeaderDirectionIcon::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    // Moves the origin to the middle of the widget first, so that rotation and scale work about
    // the arrow's centre; the symbol is then drawn around that origin.
    p.translate(centre.x(), centre.y() + verticalOffset());
    p.rotate(rotation());
    p.scale(scale(), scale());
    const qreal side = SymbolIcon::side(14);
    SymbolIcon::paint(p, QStringLiteral("arrowshape.up.fill"), QRectF(-side / 2, -side / 2, side, side), 14,
                      QFont::Bold, TavrinoxColor::accent().resolve(this));
}

std::optional<QString> inlineBoldMarkup(const QString& text)
{
    // Splitting puts the text between a pair at the odd indexes: "Drag **A** now" gives "Drag ",
    // "A", " now", and index 1 turns bold. Closed pairs therefore always give an odd number of
    // parts, while a single "**" gives two.
    const QStringList parts = text.split(QStringLiteral("**"));
    if (parts.size() % 2 == 0) {
        return std::nullopt;  // an unclosed pair
    }
    QString html;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        // Program names end up in this text, so each part is escaped before the tags go around it;
        // a name with "<" or "&" then shows as written.
        const QString escaped = parts[i].toHtmlEscaped();
        html += i % 2 == 1 ? QStringLiteral("<b>") + escaped + QStringLiteral("</b>") : escaped;
    }
    return html;
}

// Keeps a plain pointer to the controller, which has to outlive the view's use of it. The locale
// is copied here; the texts follow that copy until setLocaleIdentifier replaces it.
PermissionFlowPanelView::PermissionFlowPanelView(PermissionFlowController& controller, QWidget* parent)
    : QWidget(parent), controller_(&controller), localeIdentifier_(controller.localeIdentifier())
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 12);
    column->setSpacing(6);

    auto* header = new QHBoxLayout;
    header->setSpacing(3);
    icon_ = new HeaderDirectionIcon(this);
    title_ = new QLabel(this);
    title_->setWordWrap(true);
    title_->setFont(TavrinoxFont::systemFont(14));
    title_->setTextInteractionFlags(Qt::NoTextInteraction);
    gear_ = borderlessButton(this);
    close_ = borderlessButton(this);
    header->addWidget(icon_, 0, Qt::AlignTop);
    header->addWidget(title_, 1, Qt::AlignTop);
    header->addWidget(gear_, 0, Qt::AlignTop);
    header->addWidget(close_, 0, Qt::AlignTop);
    column->addLayout(header);

    notice_ = new QLabel(this);
    notice_->setWordWrap(true);
    notice_->setFont(TavrinoxFont::systemFont(12));
    column->addWidget(notice_);

    connect(gear_, &QToolButton::clicked, this, [this] { controller_->reopenCurrentPane(); });
    connect(close_, &QToolButton::clicked, this, [this] { controller_->endGuidance(true); });
    // These signals share one signature, which lets a single list hold them. The drag signal is
    // left out and connected on its own below, so a drag changes the arrow without rebuilding the
    // texts and the card.
    for (auto signal : {&PermissionFlowController::droppedAppsChanged, &PermissionFlowController::currentPaneChanged,
                        &PermissionFlowController::isSettingsFrontmostChanged,
                        &PermissionFlowController::localeIdentifierChanged,
                        &PermissionFlowController::noticeKeyChanged}) {
        connect(controller_, signal, this, &PermissionFlowPanelView::refresh);
    }
    connect(controller_, &PermissionFlowController::isDraggingAppChanged, this,
            [this] { icon_->setDragging(controller_->isDraggingApp()); });
    // Has to come last: refresh uses the labels, buttons, icon and layout created above, and
    // connecting alone would not bring in the controller's present state.
    refresh();
}

std::optional<QString> PermissionFlowPanelView::locale() const { return localeIdentifier_; }

void PermissionFlowPanelView::setLocaleIdentifier(const std::optional<QString>& identifier)
{
    localeIdentifier_ = identifier;
    refresh();
}

bool PermissionFlowPanelView::showsGrantNote() const { return controller_->currentPane().has_value(); }

QString PermissionFlowPanelView::titleText() const
{
    // With a pane set, the text is its grant note with the pane's title filled in; the drag
    // instruction below is reached only without a pane. Version 0 selects the titles below 27.
    if (const std::optional<PermissionFlowPane> pane = controller_->currentPane()) {
        // The guidance reads titles as of the current system generation (below 27).
        return PermissionFlowResources::format(
            PermissionFlowResources::localizedString(grantNoteKey(*pane), std::nullopt, locale()),
            {localizedTitle(*pane, locale(), 0)});
    }
    const QString format = PermissionFlowResources::localizedString(
        QStringLiteral("permission_flow.panel.title"), QStringLiteral("Drag **%@** to the list above to allow **%@**."),
        locale());
    const std::optional<QUrl> app = controller_->primaryAppURL();
    const QString appName = app ? appDisplayName(*app)
                                : PermissionFlowResources::localizedString(QStringLiteral("permission_flow.app.this_app"),
                                                                           QStringLiteral("This App"), locale());
    const std::optional<PermissionFlowPane> pane = controller_->currentPane();
    // The guidance reads titles as of the current system generation (below 27).
    const QString paneName = pane ? localizedTitle(*pane, locale(), 0)
                                  : PermissionFlowResources::localizedString(
                                        QStringLiteral("permission_flow.pane.permission"), QStringLiteral("Permission"),
                                        locale());
    return PermissionFlowResources::format(format, {appName, paneName});
}

// Can run any number of times, since it sets every part from the current state. The text format is
// set along with the text each time, because the previous text may have been of the other kind.
void PermissionFlowPanelView::refresh()
{
    const QString text = titleText();
    if (const std::optional<QString> markup = inlineBoldMarkup(text)) {
        title_->setTextFormat(Qt::RichText);
        title_->setText(*markup);
    } else {
        title_->setTextFormat(Qt::PlainText);
        title_->setText(text);
    }

    refreshSymbols();
    // A pane the settings do not grant has no list above to point at, and nothing to reopen.
    const bool note = showsGrantNote();
    icon_->setVisible(!note);
    const std::optional<PermissionFlowPane> pane = controller_->currentPane();
    // Offered while the settings are behind another window and there is a page to return to; for
    // screen recording it stays hidden whatever is in front.
    gear_->setVisible(!controller_->isSettingsFrontmost() && (!pane || hasSettingsPage(*pane)));

    const std::optional<QString>& noticeKey = controller_->noticeKey();
    notice_->setVisible(noticeKey.has_value());
    if (noticeKey) {
        notice_->setText(PermissionFlowResources::localizedString(*noticeKey, std::nullopt, locale()));
    }

    // A grant note counts as having no program, so setting a pane removes an existing card through
    // the last branch. Otherwise the card is created once and then updated in place.
    const std::optional<QUrl> app = note ? std::nullopt : controller_->primaryAppURL();
    if (app && !card_) {
        card_ = new AppDragCard(*app, locale(), this);
        card_->onDragStateChange = [this](bool dragging) { handleDragStateChange(dragging); };
        layout()->addWidget(card_);
    } else if (app) {
        card_->update(*app, locale());
    } else if (card_) {
        // Deleting the widget also takes it out of the layout. The pointer must be cleared, or the
        // next refresh would update a deleted card instead of creating one.
        delete card_;
        card_ = nullptr;
    }
}

// The icons are finished pixmaps with colour and pixel ratio baked in, so they must be drawn again
// when either changes.
void PermissionFlowPanelView::refreshSymbols()
{
    const qreal ratio = devicePixelRatioF();
    const QColor primary = TavrinoxColor::textPrimary().resolve(this);
    QColor secondary = TavrinoxColor::textSecondary().resolve(this);
    // Comes to about 0.58 and replaces the alpha the colour came with.
    secondary.setAlphaF(0.35 + 0.65 * 0.35);
    gear_->setIcon(symbolIcon(QStringLiteral("gear"), 15, primary, ratio));
    gear_->setIconSize(QSize(20, 20));
    close_->setIcon(symbolIcon(QStringLiteral("xmark.circle.fill"), 18, secondary, ratio));
    close_->setIconSize(QSize(22, 22));
}

void PermissionFlowPanelView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The symbols are drawn in the colours of the appearance in force.
    if (event->type() == QEvent::PaletteChange && close_) {
        refreshSymbols();
    }
}

// The arrow is not touched here; it follows the controller's signal. The panel can be absent, and
// then only the controller is told.
void PermissionFlowPanelView::handleDragStateChange(bool dragging)
{
    controller_->setIsDraggingApp(dragging);
    if (FloatingDropPanel* panel = controller_->panel()) {
        panel->setDragAppearance(dragging);
    }
}

void PermissionFlowPanelView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards on each side, so the one-pixel outline, which is centred on the edge of
    // the box, lies wholly inside the widget and is not cut off.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor stroke = TavrinoxColor::textPrimary().resolve(this);
    stroke.setAlphaF(0.14);
    p.setPen(QPen(stroke, 1));
    p.setBrush(TavrinoxColor::panelBackground().resolve(this));
    p.drawRoundedRect(box, 18, 18);
}

} // namespace tavrinox
