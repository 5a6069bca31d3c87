/*
 * Shows a row for each capture action, with its title, a message and key caps that record a new
 * shortcut. The widgets are created once with empty texts, and refresh() fills them from the
 * bindings and the interface language, so a change of either updates the page without rebuilding
 * it. A recorded shortcut goes straight to the bindings, and the page refills its rows when the
 * bindings report a change. Bindings and texts are held by reference and must outlive the page.
 */
#include "app/ui/settings/shortcuts/DesignedShortcutsPage.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QLabel>
#include <QVBoxLayout>

#include "app/foundation/design/TavrinoxColor.h"
#include "app/foundation/design/TavrinoxFont.h"
#include "app/ui/components/ComponentSupport.h"
#include "app/ui/components/DesignedCard.h"
#include "app/ui/components/DesignedIcon.h"
#include "app/ui/components/DesignedSection.h"
#include "app/ui/components/ShortcutRecordingKeycaps.h"
#include "app/ui/components/TavrinoxSymbolButton.h"
#include "app/ui/components/TextBesideControls.h"
#include "app/ui/components/WrappedTextBlock.h"
#include "app/ui/settings/shortcuts/ShortcutsPageTexts.h"

namespace tavrinox {

namespace Texts = ShortcutsPageTexts;

ShortcutActionRow::ShortcutActionRow(CaptureAction action, ShortcutBindings& shortcuts,
                                     const InterfaceTexts& interfaceTexts, QWidget* parent)
    : QWidget(parent), action_(action), shortcuts_(shortcuts), texts_(interfaceTexts)
{
    setObjectName(QStringLiteral("shortcutRow.") + rawValue(action));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* row = new QVBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);

    // The texts sit in a block of their own so the row grows with their wrapped height.
    auto* texts = new WrappedTextBlock(3);
    // Title and message start empty; refresh() at the end of the constructor gives them their
    // first text, by the same path as later updates.
    title_ = new TokenLabel(QString(), TavrinoxFont::rowTitle(), TavrinoxColor::textPrimary());
    title_->setWordWrap(true);
    message_ = new TokenLabel(QString(), TavrinoxFont::caption(), TavrinoxColor::textSecondary());
    message_->setWordWrap(true);
    texts->addWidget(title_);
    texts->addWidget(message_);

    keycaps_ = new ShortcutRecordingKeycaps({});
    // The lambda holds the action's id by value and has the bindings as its context object. It
    // therefore never touches the row, and the connection ends when the bindings are destroyed.
    connect(keycaps_, &ShortcutRecordingKeycaps::shortcutRecorded, &shortcuts_,
            [bindings = &shortcuts_, id = rawValue(action)](const Shortcut& shortcut) { bindings->update(id, shortcut); });
    // Also reported while the page goes away during a recording, so it reaches the bindings
    // rather than the row.
    connect(keycaps_, &ShortcutRecordingKeycaps::recordingChanged, &shortcuts_, &ShortcutBindings::setRecording);

    // The key caps stay beside the texts while those keep a readable column; a refusal or a
    // long title in another language moves them under the texts instead of squeezing them.
    TextBesideControls::Metrics metrics;
    metrics.margins = QMargins(16, 14, 16, 14);
    metrics.spacing = 20;
    metrics.verticalSpacing = 8;
    metrics.minimumTextWidth = 160;
    // One and a half caption lines in whole pixels: a line spacing of 15 gives 45 / 2 = 22. The
    // multiplication has to come first, as 3 / 2 alone is 1 in integer arithmetic.
    metrics.maximumExtraHeight = QFontMetrics(TavrinoxFont::caption()).lineSpacing() * 3 / 2;
    metrics.minimumHeight = 66;
    layout_ = new TextBesideControls(nullptr, texts, keycaps_, metrics);
    // Under the texts the caps start where the texts do, whatever their width in the language.
    connect(layout_, &TextBesideControls::placed, keycaps_,
            [keycaps = keycaps_](bool below) { keycaps->setCapsAlignment(below ? Qt::AlignLeading : Qt::AlignTrailing); });
    row->addWidget(layout_);
    // Has to come after the labels and the key caps exist, since it writes to all of them.
    refresh();
}

bool ShortcutActionRow::keycapsBelowTexts() const { return layout_->controlsBelow(); }

void ShortcutActionRow::refresh()
{
    const AppStrings& strings = texts_.strings();
    const QString id = rawValue(action_);
    const QString title = Texts::rowTitle(action_, strings);
    // The complete collections are handed over with the id, and rowMessage() settles on one text
    // and whether it counts as an error. The row itself does not weigh errors against reports.
    const Texts::RowMessage message =
        Texts::rowMessage(id, shortcuts_.shortcuts(), shortcuts_.updateErrors(), shortcuts_.probeMessages(),
                          shortcuts_.reports(), strings);
    title_->setText(title);
    message_->setText(message.text);
    // Set on every refresh, not only for errors, so the message returns to its normal colour once
    // the error is gone.
    message_->setColorRole(message.isError ? TavrinoxColor::danger() : TavrinoxColor::textSecondary());

    // The configuration starts from scratch each time. An action without an entry leaves
    // `shortcut` at its default, so a removed shortcut cannot linger from the previous refresh.
    ShortcutRecordingKeycapsConfig config;
    if (const auto found = shortcuts_.shortcuts().constFind(id); found != shortcuts_.shortcuts().cend()) {
        config.shortcut = *found;
    }
    config.isCompact = true;
    config.recordingTitle = Texts::recordingKeycap.in(strings.language);
    config.recordingButtonTitle = Texts::recordingButton.in(strings.language);
    config.emptyTitle = strings.text(AppStringKey::setShortcut);
    config.changeTitle = Texts::changeButton.in(strings.language);
    config.accessibilityTitle = Texts::rowAccessibilityTitle(title, strings.language);
    // The hint repeats the visible message, so a refusal also reaches people who use a screen
    // reader.
    config.accessibilityHint = message.text;
    keycaps_->setConfig(std::move(config));
}

// Builds the content before the page object exists, because the base class takes the finished
// section as a constructor argument. It may therefore use only its parameters. The widgets that
// refresh() needs later are returned next to the section.
DesignedShortcutsPage::Parts DesignedShortcutsPage::makeParts(ShortcutBindings& shortcuts,
                                                              const InterfaceTexts& texts)
{
    Parts parts;
    auto* card = new DesignedCard(0, 0, std::nullopt);

    // The hint beside the icon, the recheck button below it: its label is long in some languages.
    auto* header = new QWidget;
    header->setMinimumHeight(64);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 12, 16, 12);
    headerRow->setSpacing(14);
    headerRow->addWidget(new DesignedIcon(QStringLiteral("keyboard")), 0, Qt::AlignTop);
    auto* hintLayout = new WrappedTextBlock(10);
    parts.hint = new TokenLabel(QString(), TavrinoxFont::footnote(), TavrinoxColor::textSecondary());
    parts.hint->setWordWrap(true);
    hintLayout->addWidget(parts.hint);
    auto* recheck = new TavrinoxSymbolButton(TavrinoxButton::Kind::secondary, QStringLiteral("arrow.clockwise"), QString());
    recheck->setObjectName(QStringLiteral("recheckConflicts"));
    parts.recheck = recheck;
    hintLayout->addWidget(recheck, Qt::AlignLeft);
    headerRow->addWidget(hintLayout, 1);
    card->addContent(header);

    for (std::size_t i = 0; i < kAllCaptureActions.size(); ++i) {
        auto* row = new ShortcutActionRow(kAllCaptureActions[i], shortcuts, texts);
        parts.rows.append(row);
        card->addContent(row);
        // Puts a divider between rows and none after the last. Comparing i + 1 with the size
        // avoids size() - 1, which would wrap around for an empty list.
        if (i + 1 < kAllCaptureActions.size()) {
            card->addContent(new DesignedDivider);
        }
    }
    parts.section = new DesignedSection(QString(), card);
    return parts;
}

// Delegating gives the result of makeParts() a name: the other constructor needs it twice, for the
// base class and for the members.
DesignedShortcutsPage::DesignedShortcutsPage(ShortcutBindings& shortcuts, const InterfaceTexts& texts, QWidget* parent)
    : DesignedShortcutsPage(shortcuts, texts, makeParts(shortcuts, texts), parent)
{
}

DesignedShortcutsPage::DesignedShortcutsPage(ShortcutBindings& shortcuts, const InterfaceTexts& texts, Parts parts,
                                             QWidget* parent)
    : DesignedPage(QString(), QString(), parts.section, parent), shortcuts_(shortcuts), texts_(texts),
      section_(parts.section), hint_(parts.hint), recheck_(parts.recheck), rows_(parts.rows)
{
    // The button only asks for new reports. Their outcome is shown when the bindings emit changed,
    // like any other update.
    connect(recheck_, &QAbstractButton::clicked, &shortcuts_, &ShortcutBindings::refreshReports);
    connect(&shortcuts_, &ShortcutBindings::changed, this, &DesignedShortcutsPage::refresh);
    connect(&texts_, &InterfaceTexts::changed, this, &DesignedShortcutsPage::refresh);
    refresh();
}

ShortcutActionRow* DesignedShortcutsPage::row(CaptureAction action) const
{
    for (ShortcutActionRow* row : rows_) {
        if (row->action() == action) {
            return row;
        }
    }
    // Reached when no row was made for the action, so callers have to allow for null.
    return nullptr;
}

void DesignedShortcutsPage::refresh()
{
    const AppStrings& strings = texts_.strings();
    const QString title = strings.text(AppStringKey::shortcuts);
    titleLabel()->setText(title);
    // The page is constructed with an empty subtitle, and the label may be absent, hence the
    // check.
    if (subtitleLabel()) {
        subtitleLabel()->setText(Texts::subtitle.in(strings.language));
    }
    section_->titleLabel()->setText(title);
    hint_->setText(Texts::headerHint.in(strings.language));
    recheck_->setText(strings.text(AppStringKey::recheckConflicts));
    // Rows do not listen to the bindings or the language themselves; this loop is what passes both
    // kinds of change on to them.
    for (ShortcutActionRow* row : rows_) {
        row->refresh();
    }
}

} // namespace tavrinox
