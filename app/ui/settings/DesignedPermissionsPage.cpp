/*
 * Turns permission and folder state into widgets, and replaces the whole widget tree when that
 * state changes. Signals from the permission controller, the texts and the folders end in
 * scheduleRebuild(), which folds a burst into one queued rebuild(). That call reads the current
 * state, has the static look functions turn it into PermissionRowLook values, and passes them to
 * permissionRow() for drawing. Button clicks call the controller, the folders or the settings
 * handler and change no widget themselves; new content appears only when a signal comes back.
 * Pointers to widgets inside the page are therefore good only until the next rebuild.
 */
#include "app/ui/settings/DesignedPermissionsPage.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "app/foundation/design/SymbolIcon.h"
#include "app/foundation/design/TavrinoxColor.h"
#include "app/foundation/design/TavrinoxFont.h"
#include "app/foundation/models/CaptureFolders.h"
#include "app/permissions/PermissionStatusController.h"
#include "app/permissions/onboarding/OnboardingWidgets.h"
#include "app/settings/InterfaceTexts.h"
#include "app/ui/components/ComponentSupport.h"
#include "app/ui/components/DesignedCard.h"
#include "app/ui/components/DesignedIcon.h"
#include "app/ui/components/DesignedPage.h"
#include "app/ui/components/DesignedSection.h"
#include "app/ui/components/LineLimitedText.h"
#include "app/ui/components/TextBesideControls.h"
#include "app/ui/components/WrappedTextBlock.h"
#include "app/ui/settings/PermissionsPageTexts.h"

namespace tavrinox {

namespace {

// sizeHint() and paintEvent() both measure with this size and the gap below. If one used other
// values, the title would be cut at the button's natural width or sit in spare room.
constexpr qreal kButtonSymbolSize = 12;
constexpr int kButtonSymbolGap = 6;

// One handler for the whole process, shared by every page. As a local static it is built on first
// use, so the handler can be installed before a page exists and does not depend on the order in
// which globals are initialised.
std::function<void()>& notificationSettingsHandler()
{
    static std::function<void()> handler;
    return handler;
}

bool notificationsReady(NotificationAuthorizationStatus status)
{
    // The test goes by the enum's numbers, so the enumerators of NotificationAuthorizationStatus
    // have to keep theirs: inserting or reordering them would change which states count as ready
    // without a compile error.
    const int raw = static_cast<int>(status);
    return raw == 2 || raw == 3 || raw == 4;
}

// Ready wins over the flag. A missing notifications permission comes out in the secondary text
// colour because the row is optional, while a folder that cannot be written comes out in the
// warning colour.
DynamicColor statusColor(const PermissionRowLook& look, bool optionalWhenMissing)
{
    if (look.ready) {
        return TavrinoxColor::success();
    }
    return optionalWhenMissing ? TavrinoxColor::textSecondary() : TavrinoxColor::warning();
}

// Returns a label without a parent; the layout or text block it is added to takes it over.
// Wrapping is on, so long translations grow downwards instead of widening the page.
TokenLabel* label(const QString& text, const QFont& font, DynamicColor color)
{
    auto* result = new TokenLabel(text, font, std::move(color));
    result->setWordWrap(true);
    return result;
}

// The status badge: symbol and text in the status colour.
QWidget* statusBadge(const QString& rowTitle, const PermissionRowLook& look, DynamicColor color)
{
    auto* badge = new QWidget;
    badge->setObjectName(QStringLiteral("status"));
    auto* row = new QHBoxLayout(badge);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(new SymbolView(look.statusSymbol, 11, QFont::DemiBold, color));
    auto* text = new TokenLabel(look.statusText, TavrinoxFont::captionSemibold(), color);
    text->setObjectName(QStringLiteral("statusText"));
    // Pins the text to its natural width, so a tight layout has to take space from the row's texts
    // and not from the status word.
    text->setMinimumWidth(text->sizeHint().width());
    row->addWidget(text);
    // The title is spoken as the name and the state as the description, so that a screen reader
    // tells which row the status belongs to.
    badge->setAccessibleName(rowTitle);
    badge->setAccessibleDescription(look.statusText);
    return badge;
}

// The numbered circle of a setup step.
class StepBadge : public QWidget {
public:
    explicit StepBadge(int number) : number_(number) { setFixedSize(30, 30); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The one-pixel pen is centred on the outline. Moving the 30 by 30 rectangle in by half a
        // pixel gives a circle from 0.5 to 29.5, whose stroke reaches exactly 0 and 30; without
        // the inset its outer half would be clipped.
        const QRectF circle = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        // Colours are resolved against this widget at each paint and not stored, so a repaint
        // picks up whatever the colour means by then.
        painter.setBrush(TavrinoxColor::subtleFill().resolve(this));
        painter.setPen(QPen(TavrinoxColor::cardBorder().resolve(this), 1));
        painter.drawEllipse(circle);
        painter.setFont(TavrinoxFont::captionSemibold());
        painter.setPen(TavrinoxColor::textPrimary().resolve(this));
        painter.drawText(rect(), Qt::AlignCenter, QString::number(number_));
    }

private:
    int number_;
};

} // namespace

// The title goes to the base class and is read back through text(); only the symbol name is kept
// here, since the base has no place for it.
SymbolLabelButton::SymbolLabelButton(const QString& title, const QString& systemImage, QWidget* parent)
    : TavrinoxButton(Kind::secondary, title, parent), systemImage_(systemImage)
{
}

QSize SymbolLabelButton::sizeHint() const
{
    const QSize base = TavrinoxButton::sizeHint();
    // The symbol's side is rounded up so that a fractional width cannot leave the title a fraction
    // short and elided. With a base width of 100 and a side of 14.2, the hint is 100 + 15 + 6 =
    // 121.
    return {base.width() + qCeil(SymbolIcon::side(kButtonSymbolSize)) + kButtonSymbolGap, base.height()};
}

QSize SymbolLabelButton::minimumSizeHint() const { return sizeHint(); }

// The base class paints the background and returns the area to fill; the symbol and title are then
// drawn here as one centred group, in the same label colour.
void SymbolLabelButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF bounds = paintBackground(painter);
    const QFontMetricsF metrics(font());
    const qreal symbol = SymbolIcon::side(kButtonSymbolSize);
    // Room left for the title once both paddings, the symbol and the gap are taken off. With
    // bounds 140 wide, a padding of 12 and a symbol of 14, that is 140 - 24 - 14 - 6 = 96.
    const qreal available = bounds.width() - 2.0 * horizontalPadding(kind()) - symbol - kButtonSymbolGap;
    const QString shown = metrics.elidedText(text(), Qt::ElideRight, available);
    // Measured from the elided title, so that the group is centred by what is really drawn. If the
    // shown title is 60 wide, the content is 14 + 6 + 60 = 80, and in bounds from 0 to 140 it
    // starts at 70 - 40 = 30.
    const qreal contentWidth = symbol + kButtonSymbolGap + metrics.horizontalAdvance(shown);
    const qreal left = bounds.center().x() - contentWidth / 2;
    SymbolIcon::paint(painter, systemImage_, QRectF(left, bounds.center().y() - symbol / 2, symbol, symbol),
                      kButtonSymbolSize, QFont::DemiBold, currentLabelColor());
    painter.setFont(font());
    painter.setPen(currentLabelColor());
    // The text rectangle is the full available width and not the measured advance, so rounding in
    // the metrics cannot clip the last letter. Left alignment keeps the title next to the symbol.
    painter.drawText(QRectF(left + symbol + kButtonSymbolGap, 0, available, bounds.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

DesignedPermissionsPage::DesignedPermissionsPage(PermissionStatusController& permissions, InterfaceTexts& texts,
                                                 CaptureFolders& folders, QWidget* parent)
    : QWidget(parent), permissions_(permissions), texts_(texts), folders_(folders)
{
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    connect(&texts_, &InterfaceTexts::changed, this, &DesignedPermissionsPage::scheduleRebuild);
    // Both signals fit one loop because they have the same member pointer type; a signal with
    // other parameters would not compile in this list and needs its own connect.
    for (auto signal : {&PermissionStatusController::permissionSnapshotChanged,
                        &PermissionStatusController::notificationAuthorizationStatusChanged}) {
        connect(&permissions_, signal, this, &DesignedPermissionsPage::scheduleRebuild);
    }
    connect(&folders_, &CaptureFolders::saveDirectoryChanged, this, &DesignedPermissionsPage::scheduleRebuild);
    // The first build is direct and not queued, so page() is already valid when the constructor
    // returns.
    rebuild();
}

void DesignedPermissionsPage::setOpenNotificationSettingsHandler(std::function<void()> handler)
{
    // Replaces the handler for all pages, those already open included: it is looked up at the
    // click, so no rebuild is needed.
    notificationSettingsHandler() = std::move(handler);
}

PermissionRowLook DesignedPermissionsPage::screenRecordingLook(bool granted, AppLanguage language)
{
    const AppStrings strings{language};
    // The values fill PermissionRowLook by position: ready, status text, status symbol, button
    // title, button symbol. Four of the five are strings, so a swapped pair still compiles. Here
    // the button title is the same in both states and only its symbol changes.
    return {granted,
            strings.text(granted ? AppStringKey::granted : AppStringKey::notGranted),
            granted ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("exclamationmark.circle.fill"),
            PermissionsPageTexts::screenAccessButton.in(language),
            granted ? QStringLiteral("arrow.clockwise") : QStringLiteral("arrow.up.right")};
}

QString DesignedPermissionsPage::screenRecordingDetail(bool granted, AppLanguage language)
{
    return (granted ? PermissionsPageTexts::screenRecordingDetail : PermissionsPageTexts::screenRecordingNeedsX11Session)
        .in(language);
}

PermissionRowLook DesignedPermissionsPage::notificationsLook(NotificationAuthorizationStatus status, AppLanguage language)
{
    const AppStrings strings{language};
    // Readiness is decided first, and denied is looked at only when it fails. The titles have to
    // agree with notificationButtonAction(), which decides what the click really does: only the
    // denied state leads to settings.
    const bool ready = notificationsReady(status);
    QString buttonTitle;
    if (ready) {
        buttonTitle = PermissionsPageTexts::recheck.in(language);
    } else if (status == NotificationAuthorizationStatus::denied) {
        buttonTitle = PermissionsPageTexts::openSettingsButton.in(language);
    } else {
        buttonTitle = PermissionsPageTexts::requestNotifications.in(language);
    }
    // Without permission this row says optional and shows an information symbol, where the screen
    // and folder rows say not granted with an exclamation mark, because the program treats
    // notifications as something the user may go without.
    return {ready,
            ready ? strings.text(AppStringKey::granted) : PermissionsPageTexts::optional.in(language),
            ready ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("info.circle.fill"), buttonTitle,
            ready ? QStringLiteral("arrow.clockwise") : QStringLiteral("arrow.up.right")};
}

// The button offers to choose a folder in both states, since a writable folder can be changed too;
// writability affects only the status and the two symbols.
PermissionRowLook DesignedPermissionsPage::folderLook(bool writable, AppLanguage language)
{
    const AppStrings strings{language};
    return {writable,
            strings.text(writable ? AppStringKey::granted : AppStringKey::notGranted),
            writable ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("exclamationmark.circle.fill"),
            strings.text(AppStringKey::chooseFolder),
            writable ? QStringLiteral("arrow.clockwise") : QStringLiteral("arrow.up.right")};
}

DesignedPermissionsPage::NotificationButtonAction
DesignedPermissionsPage::notificationButtonAction(NotificationAuthorizationStatus status)
{
    // Every state but denied requests access, including the ready ones, whose button is titled as
    // a recheck.
    return status == NotificationAuthorizationStatus::denied ? NotificationButtonAction::openSettings
                                                             : NotificationButtonAction::requestAccess;
}

void DesignedPermissionsPage::scheduleRebuild()
{
    // A rebuild is already queued and will read the state when it runs, so this change is covered
    // by it. A language change and a permission change in the same turn of the event loop cost one
    // rebuild.
    if (rebuildScheduled_) {
        return;
    }
    rebuildScheduled_ = true;
    // Queued, so a button is never deleted inside its own click.
    QTimer::singleShot(0, this, [this] {
        // Cleared before rebuilding, so that a signal raised during rebuild() queues another pass
        // instead of being dropped. The timer is bound to this page and does not fire once the
        // page is gone.
        rebuildScheduled_ = false;
        rebuild();
    });
}

void DesignedPermissionsPage::rebuild()
{
    const AppStrings& strings = texts_.strings();
    const AppLanguage language = strings.language;
    // Kept across the rebuild, so that the user does not jump back to the top after pressing a
    // button further down.
    int scroll = 0;
    if (page_) {
        scroll = page_->verticalScrollBar() ? page_->verticalScrollBar()->value() : 0;
        // deleteLater() leaves the old page in the layout until the event loop runs again. Hiding
        // it first keeps the old and new pages from being shown together, as a layout gives hidden
        // widgets no room.
        page_->hide();
        page_->deleteLater();
    }

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);

    auto* statusCard = new DesignedCard(0, 0, std::nullopt);
    // Read once, so that the detail text and the look of the row cannot disagree.
    const bool screenGranted = permissions_.permissionSnapshot().screenCaptureGranted;
    statusCard->addContent(permissionRow(QStringLiteral("tavrinox.permissions.screenRecording"),
                                         QStringLiteral("display"), strings.text(AppStringKey::screenRecording),
                                         screenRecordingDetail(screenGranted, language),
                                         screenRecordingLook(screenGranted, language),
                                         [this] { permissions_.openPermissionFlowGuidance(); }));
    statusCard->addContent(new DesignedDivider);
    // The ending of the object name matters: permissionRow() recognises the optional row by
    // "notifications".
    statusCard->addContent(permissionRow(QStringLiteral("tavrinox.permissions.notifications"), QStringLiteral("bell"),
                                         PermissionsPageTexts::notificationsTitle.in(language),
                                         PermissionsPageTexts::notificationsDetail.in(language),
                                         notificationsLook(permissions_.notificationAuthorizationStatus(), language),
                                         [this] { pressNotifications(); }));
    statusCard->addContent(new DesignedDivider);
    // The ending "folder" makes permissionRow() treat the detail as a path. The button's action
    // needs no refresh of its own, because a new directory comes back through
    // saveDirectoryChanged.
    statusCard->addContent(permissionRow(QStringLiteral("tavrinox.permissions.folder"), QStringLiteral("folder"),
                                         PermissionsPageTexts::folderAccessTitle.in(language),
                                         folders_.saveDirectoryDisplayPath(),
                                         // Linux grants folders by file permissions alone: the
                                         // folder needs setup only when it cannot be written.
                                         folderLook(folders_.isSaveDirectoryWritable(), language),
                                         [this] { folders_.chooseSaveDirectory(false); }));
    column->addWidget(new DesignedSection(strings.text(AppStringKey::permissionStatus), statusCard));
    column->addWidget(new DesignedSection(PermissionsPageTexts::setupSectionTitle.in(language), setupCard()));
    column->addWidget(privacyCard());

    page_ = new DesignedPage(strings.text(AppStringKey::permissions), PermissionsPageTexts::subtitle.in(language),
                             content);
    layout_->addWidget(page_);
    if (scroll > 0) {
        // The new page has no scroll range until it is laid out, and a value set now would be
        // clamped to that range. Passing the page as context drops the call if another rebuild
        // deletes it first; the captured pointer stays with this page even if page_ has moved on.
        QTimer::singleShot(0, page_, [page = page_, scroll] { page->verticalScrollBar()->setValue(scroll); });
    }
}

// Builds one row from plain values and asks no service for state. What differs between rows comes
// from the look, the action and the ending of objectName, so renaming a row can change its colour
// or how its detail is cut.
QWidget* DesignedPermissionsPage::permissionRow(const QString& objectName, const QString& systemImage,
                                                const QString& title, const QString& detail,
                                                const PermissionRowLook& look, std::function<void()> action)
{
    const bool optionalWhenMissing = objectName.endsWith(QLatin1String("notifications"));
    auto* texts = new WrappedTextBlock(4);
    texts->addWidget(label(title, TavrinoxFont::rowTitle(), TavrinoxColor::textPrimary()));
    // At most two lines, cut in the middle: a long save-folder path keeps its start and its
    // last folder in view. Other details wrap.
    if (objectName.endsWith(QLatin1String("folder"))) {
        auto* path = new LineLimitedText(detail, TavrinoxFont::caption(), TavrinoxColor::textSecondary(), 2,
                                         TextCut::inTheMiddle);
        path->setObjectName(QStringLiteral("detail"));
        texts->addWidget(path);
    } else {
        auto* detailLabel = label(detail, TavrinoxFont::caption(), TavrinoxColor::textSecondary());
        detailLabel->setObjectName(QStringLiteral("detail"));
        texts->addWidget(detailLabel);
    }

    // Status and action stacked at the trailing edge, or under the texts when a long button
    // title would leave them a narrow column.
    auto* trailing = new QWidget;
    auto* trailingColumn = new QVBoxLayout(trailing);
    trailingColumn->setContentsMargins(0, 0, 0, 0);
    trailingColumn->setSpacing(6);
    trailingColumn->addWidget(statusBadge(title, look, statusColor(look, optionalWhenMissing)), 0, Qt::AlignRight);
    auto* button = new SymbolLabelButton(look.buttonTitle, look.buttonSymbol);
    button->setObjectName(QStringLiteral("action"));
    // The connection owns the action, so it lives as long as the button and goes with it at the
    // next rebuild.
    connect(button, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
    trailingColumn->addWidget(button, 0, Qt::AlignRight);

    // These limits decide when the controls move under the texts. The extra height is one and a
    // half caption lines: with a line spacing of 14 it is 21, which admits one more line of 14 but
    // not two, at 28.
    TextBesideControls::Metrics metrics;
    metrics.margins = QMargins(16, 12, 16, 12);
    metrics.minimumTextWidth = 150;
    // Beside the controls the detail may take a second line, no more.
    metrics.maximumExtraHeight = QFontMetrics(TavrinoxFont::caption()).lineSpacing() * 3 / 2;
    metrics.minimumHeight = 76;
    auto* row = new TextBesideControls(new DesignedIcon(systemImage), texts, trailing, metrics);
    row->setObjectName(objectName);
    return row;
}

QWidget* DesignedPermissionsPage::setupCard()
{
    const AppLanguage language = texts_.strings().language;
    auto* card = new DesignedCard(16, 18, std::nullopt);

    // The button goes under the texts: beside them it left the long title a narrow column of
    // four lines in every language.
    auto* header = new QWidget;
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->setSpacing(14);
    headerRow->addWidget(new DesignedIcon(QStringLiteral("lock")), 0, Qt::AlignTop);
    auto* textColumn = new QVBoxLayout;
    textColumn->setSpacing(10);
    auto* texts = new WrappedTextBlock(5);
    texts->addWidget(label(PermissionsPageTexts::setupTitle.in(language), TavrinoxFont::rowTitle(),
                           TavrinoxColor::textPrimary()));
    texts->addWidget(label(PermissionsPageTexts::setupDetail.in(language), TavrinoxFont::caption(),
                           TavrinoxColor::textSecondary()));
    textColumn->addWidget(texts);
    auto* recheck = new SymbolLabelButton(PermissionsPageTexts::recheckPermissions.in(language),
                                          QStringLiteral("arrow.clockwise"));
    recheck->setObjectName(QStringLiteral("tavrinox.permissions.recheck"));
    // Only asks the controller to look again; what it finds reaches the page through
    // permissionSnapshotChanged.
    connect(recheck, &QAbstractButton::clicked, this, [this] { permissions_.refreshPermissionSnapshot(); });
    textColumn->addWidget(recheck, 0, Qt::AlignLeft);
    headerRow->addLayout(textColumn, 1);
    card->addContent(header);

    auto* steps = new QWidget;
    auto* stepColumn = new QVBoxLayout(steps);
    stepColumn->setContentsMargins(0, 2, 0, 0);
    stepColumn->setSpacing(12);
    // Holds pointers to the shared texts and no copies; the language is picked inside the loop, so
    // each rebuild shows the current one.
    const std::pair<const LocalizedText*, const LocalizedText*> stepTexts[] = {
        {&PermissionsPageTexts::step1Title, &PermissionsPageTexts::step1Detail},
        {&PermissionsPageTexts::step2Title, &PermissionsPageTexts::step2Detail},
        {&PermissionsPageTexts::step3Title, &PermissionsPageTexts::step3Detail},
    };
    int number = 1;
    for (const auto& [title, detail] : stepTexts) {
        // Dividers go between steps only: three steps get two, and none stands above the first.
        if (number > 1) {
            stepColumn->addWidget(new DesignedDivider);
        }
        auto* step = new QWidget;
        step->setMinimumHeight(58);
        auto* stepRow = new QHBoxLayout(step);
        stepRow->setContentsMargins(0, 0, 0, 0);
        stepRow->setSpacing(12);
        stepRow->addWidget(new StepBadge(number), 0, Qt::AlignVCenter);
        auto* stepTextsColumn = new QVBoxLayout;
        stepTextsColumn->setSpacing(5);
        // Built directly and not through label(), so wrapping is not switched on for step titles
        // as it is for their details.
        auto* stepTitle = new TokenLabel(title->in(language), TavrinoxFont::rowTitle(), TavrinoxColor::textPrimary());
        stepTextsColumn->addWidget(stepTitle);
        stepTextsColumn->addWidget(label(detail->in(language), TavrinoxFont::caption(), TavrinoxColor::textSecondary()));
        stepRow->addLayout(stepTextsColumn, 1);
        // Has to follow addLayout(): setAlignment() finds only items already in the row and
        // otherwise does nothing.
        stepRow->setAlignment(stepTextsColumn, Qt::AlignVCenter);
        stepColumn->addWidget(step);
        ++number;
    }
    card->addContent(steps);
    return card;
}

QWidget* DesignedPermissionsPage::privacyCard()
{
    const AppLanguage language = texts_.strings().language;
    auto* card = new DesignedCard(16, 12, std::nullopt);
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    layout->addWidget(new DesignedIcon(QStringLiteral("shield.lefthalf.filled")), 0, Qt::AlignVCenter);
    auto* texts = new WrappedTextBlock(5);
    texts->addWidget(label(PermissionsPageTexts::privacyTitle.in(language), TavrinoxFont::rowTitle(),
                           TavrinoxColor::textPrimary()));
    texts->addWidget(label(PermissionsPageTexts::privacyBody.in(language), TavrinoxFont::caption(),
                           TavrinoxColor::textSecondary()));
    // The stretch gives the texts all the width the icon leaves, so they wrap as late as possible.
    layout->addWidget(texts, 1, Qt::AlignVCenter);
    card->addContent(row);
    return card;
}

// Reads the status at the click and not when the row was built, so the choice is right even if a
// change is still waiting for its rebuild.
void DesignedPermissionsPage::pressNotifications()
{
    if (notificationButtonAction(permissions_.notificationAuthorizationStatus()) == NotificationButtonAction::openSettings) {
        // Calling an empty std::function would throw, so the handler is tested first.
        if (const auto& handler = notificationSettingsHandler()) {
            handler();
        }
        // Returns even without a handler, so a denied permission is never requested again from
        // here.
        return;
    }
    permissions_.requestNotificationPermission();
}

} // namespace tavrinox
