// The dashboard's lower blocks: the card of further settings (image format, cleanup of old
// captures with its confirmation) and the overview of the current shortcuts.

#include "app/ui/dashboard/DesignedDashboardPage.h"

#include "app/foundation/shortcuts/ShortcutBindings.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/foundation/design/TavrinoxBorder.h"
#include "app/foundation/design/TavrinoxFont.h"
#include "app/foundation/models/CaptureActions.h"
#include "app/settings/AppSettings.h"
#include "app/output/ExportPreferences.h"
#include "app/ui/components/ComponentSupport.h"
#include "app/ui/components/DesignedAlertSheet.h"
#include "app/ui/components/DesignedCard.h"
#include "app/ui/components/DesignedRows.h"
#include "app/ui/components/DesignedSection.h"
#include "app/ui/components/MenuChoice.h"
#include "app/ui/NavigationSelection.h"
#include "app/ui/components/TavrinoxSymbolButton.h"
#include "app/ui/dashboard/DashboardTexts.h"
#include "app/ui/settings/ImageFormatChoice.h"

namespace tavrinox {
namespace {

// The shortcut of one action as a key cap: monospaced semibold text on a subtle rounded fill.
class DashboardKeycap : public QWidget {
public:
    // The cap is fixed in both directions, so a layout gives it the size of its hint and the row's
    // spare width goes to the title.
    explicit DashboardKeycap(const QString& text, QWidget* parent = nullptr) : QWidget(parent), text_(text)
    {
        setObjectName(QStringLiteral("dashboardKeycap"));
        setFont(TavrinoxFont::monospacedSemibold());
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    const QString& text() const { return text_; }
    QSize sizeHint() const override
    {
        // The 20 is the inset of 10 on either side that `paintEvent` leaves around the text, so
        // the two must change together. A text 30 wide gives 50 and is raised to 54; one 50.3 wide
        // gives 70.3 and is rounded up to 71, so the text is not cut.
        const qreal width = QFontMetricsF(font()).horizontalAdvance(text_) + 20;
        return {int(std::ceil(std::max<qreal>(54, width))), 28};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF bounds = rect();
        // Fill, border and text are painted in this order so that the border lies over the edge of
        // the fill. Colours are resolved against the widget at each paint and not kept.
        painter.fillPath(continuousRoundedRect(bounds, 7), TavrinoxColor::subtleFill().resolve(this));
        TavrinoxBorder{7, TavrinoxColor::cardBorder().resolve(this), 1}.drawInside(painter, bounds);
        painter.setFont(font());
        painter.setPen(TavrinoxColor::textPrimary().resolve(this));
        painter.drawText(bounds.adjusted(10, 0, -10, 0), Qt::AlignCenter | Qt::TextSingleLine, text_);
    }

private:
    QString text_;
};

} // namespace

// Puts the format row and the cleanup row into one container and hands it to a disclosure card.
// The texts are fixed in the language of this call, so a change of language shows only once the
// block is built again. The card is returned without a parent, for the caller to place.
QWidget* DesignedDashboardPage::buildAdvancedSettings()
{
    const AppLanguage language = strings().language;
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    addImageFormatRow(*this, layout, language, DashboardText::imageFormat.in(language),
                      DashboardText::imageFormatDetail.in(language), QStringLiteral("photo.on.rectangle"),
                      QStringLiteral("dashboard"));
    layout->addWidget(new DesignedDivider);
    auto* cleanupRow = new DesignedMenuRow(
        DashboardText::cleanOldCaptures.in(language), DashboardText::cleanOldCapturesDetail.in(language),
        DashboardText::choose.in(language), QStringLiteral("trash"), TavrinoxColor::textSecondary(),
        guardedMenu([this, language](QMenu& menu) {
            // The row always reads "Choose…"; the menu marks the period of the last cleanup moved.
            for (CaptureCleanupPeriod period : kAllCaptureCleanupPeriods) {
                // While `lastCleanupPeriod_` is empty it equals no period, so no entry is marked.
                // The period is captured by value because the entry is chosen after the loop has
                // ended.
                addMenuChoice(menu, title(period, language), period == lastCleanupPeriod_,
                              [this, period] { chooseCleanupPeriod(period); });
            }
        }));
    cleanupRow->setObjectName(QStringLiteral("dashboardCleanupRow"));
    layout->addWidget(cleanupRow);

    // The card's open state lives in the settings and is read and written through the two
    // functions, so it outlasts the widgets built here.
    auto* card = new DesignedDisclosureCard(
        strings().language, DashboardText::moreSettings.in(language),
        DashboardText::moreSettingsSummary.in(language),
        Binding<bool>{[this] { return settings().dashboardAdvancedExpanded(); },
                      [this](const bool& expanded) { settings().setDashboardAdvancedExpanded(expanded); }},
        content);
    card->setObjectName(QStringLiteral("dashboardAdvancedSettings"));
    return card;
}

// Asks before anything is moved. The chosen period waits in `pendingCleanupPeriod_` while the
// sheet is open, and `finishCleanupConfirmation` takes it from there.
void DesignedDashboardPage::chooseCleanupPeriod(CaptureCleanupPeriod period)
{
    // The confirmation blocks the page, so a second period cannot be chosen meanwhile.
    if (confirmation_) {
        return;
    }
    pendingCleanupPeriod_ = period;
    const AppLanguage language = strings().language;
    auto* box = new DesignedAlertSheet(DashboardText::cleanupTitle.in(language),
                                       DashboardText::cleanupConfirmationMessage(period, language), this);
    box->setObjectName(QStringLiteral("dashboardCleanupConfirmation"));
    // The sheet deletes itself when closed, so `confirmation_` has to be reset as soon as it
    // finishes.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setSymbol(QStringLiteral("trash"), TavrinoxColor::danger());
    QAbstractButton* cancel = box->addButton(DashboardText::cancel.in(language), DesignedAlertSheet::Role::cancel,
                                             QStringLiteral("dashboardCleanupCancel"));
    QAbstractButton* move = box->addButton(DashboardText::moveToTrash.in(language),
                                           DesignedAlertSheet::Role::destructive, QStringLiteral("dashboardCleanupMove"));
    // Moving files is not the default answer.
    box->setDefaultButton(cancel);
    // `finished` also comes when the sheet is dismissed without a button, so the pending state is
    // cleared then too. Comparing with the `move` button makes every other outcome a refusal.
    connect(box, &QDialog::finished, this, [this, box, move] { finishCleanupConfirmation(box->clickedButton() == move); });
    // Set before the sheet opens, so the test at the top already holds when the user can act
    // again.
    confirmation_ = box;
    holdRebuildsWhileOpen(box);
    // `open()` returns at once, unlike `exec()`; the answer arrives later through the connection
    // above.
    box->open();
}

void DesignedDashboardPage::finishCleanupConfirmation(bool confirmed)
{
    // The period is copied out and both members are cleared before the cleanup starts, so the page
    // is ready for a new choice whatever the action sets off.
    const std::optional<CaptureCleanupPeriod> period = pendingCleanupPeriod_;
    pendingCleanupPeriod_.reset();
    confirmation_ = nullptr;
    if (confirmed && period) {
        // Recorded only after a confirmation, so a cancelled choice leaves the mark in the menu
        // where it was.
        lastCleanupPeriod_ = period;
        sources_.actions.moveOldCapturesToTrash(*period);
    }
}

// Builds a header with the button that leads to the shortcuts section, then one row for each
// capture action in the order of `kAllCaptureActions`. Nothing can be edited here; the rows show
// the shortcuts as they stand during this call.
QWidget* DesignedDashboardPage::buildShortcutOverview()
{
    const AppLanguage language = strings().language;
    auto* overview = new QWidget;
    auto* layout = new QVBoxLayout(overview);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QWidget;
    header->setMinimumHeight(64);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(16, 12, 16, 12);
    headerLayout->setSpacing(12);
    auto* texts = new QWidget;
    auto* textLayout = new QVBoxLayout(texts);
    textLayout->setContentsMargins(0, 0, 0, 0);
    textLayout->setSpacing(3);
    textLayout->addWidget(
        new TokenLabel(DashboardText::shortcutOverview.in(language), TavrinoxFont::rowTitle(), TavrinoxColor::textPrimary()));
    auto* detail = new TokenLabel(DashboardText::shortcutOverviewDetail.in(language), TavrinoxFont::caption(),
                                  TavrinoxColor::textSecondary());
    detail->setWordWrap(true);
    textLayout->addWidget(detail);
    // The stretch of 1 gives the texts the spare width, while the button keeps its own size; the
    // detail line wraps in what is left.
    headerLayout->addWidget(texts, 1, Qt::AlignVCenter);
    auto* edit = new TavrinoxSymbolButton(TavrinoxButton::Kind::secondary, QStringLiteral("keyboard"),
                                          DashboardText::editShortcuts.in(language));
    edit->setObjectName(QStringLiteral("dashboardEditShortcuts"));
    edit->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The click only selects another section through the settings. The selection object is a
    // temporary made for each click, so nothing has to be kept for it.
    connect(edit, &QAbstractButton::clicked, this,
            [this] { NavigationSelection(settings()).selectSection(AppNavigationSection::shortcuts); });
    headerLayout->addWidget(edit, 0, Qt::AlignVCenter);
    layout->addWidget(header);
    layout->addWidget(new DesignedDivider);

    int offset = 0;
    for (CaptureAction action : kAllCaptureActions) {
        layout->addWidget(buildShortcutRow(offset, action));
        // Offsets 0 to 5 are followed by a divider and offset 6 is not, so a list of seven rows
        // ends without a line. The bound has to follow the number of actions.
        if (offset < 6) {
            layout->addWidget(new DesignedDivider);
        }
        ++offset;
    }
    return overview;
}

QWidget* DesignedDashboardPage::buildShortcutRow(int offset, CaptureAction action)
{
    // The local copy hides the member function of the same name, hence the `this->`.
    const AppStrings strings = this->strings();
    const ShortcutMap& shortcuts = sources_.shortcuts.shortcuts();
    const auto found = shortcuts.constFind(rawValue(action));
    // An action missing from the map becomes an empty optional, which the keycap shows as a dash
    // and the accessible name replaces with a text of its own.
    const std::optional<Shortcut> shortcut =
        found == shortcuts.cend() ? std::nullopt : std::optional<Shortcut>(*found);
    const QString title = DashboardText::shortcutTitle(action, strings);

    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("dashboardShortcutRow%1").arg(offset));
    row->setMinimumHeight(56);
    // The row carries title and shortcut in one name, so assistive tools need not join the two
    // child widgets.
    row->setAccessibleName(DashboardText::shortcutAccessibilityLabel(title, shortcut, strings));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 0, 16, 0);
    layout->setSpacing(10);
    auto* titleLabel = new TokenLabel(title, TavrinoxFont::rowTitle(), TavrinoxColor::textPrimary());
    // With its width hint ignored, a long title cannot widen the row or push the keycap out; it
    // takes what the keycap leaves.
    titleLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(titleLabel, 1, Qt::AlignVCenter);
    // Comes on top of the layout's spacing of 10, so title and keycap stay 20 apart.
    layout->addSpacing(10);
    layout->addWidget(new DashboardKeycap(DashboardText::keycapText(shortcut)), 0, Qt::AlignVCenter);
    return row;
}

} // namespace tavrinox
