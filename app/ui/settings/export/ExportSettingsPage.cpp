/*
 * Lays out the Export page as four cards and ties their controls to AppSettings. Controls write to
 * the settings, except that the quality slider first edits a draft, and the page follows the
 * settings' change signals, most of which lead to a rebuild that creates the cards anew from the
 * stored values. The quality and the file name template are handled apart, by updating existing
 * widgets in place, so that a drag or a text cursor survives the change. The pointers to those
 * widgets hold for one build only and are cleared at the start of the next.
 */
#include "app/ui/settings/export/ExportSettingsPage.h"
#include "app/foundation/settings/SettingsKeys.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <cmath>

#include "app/foundation/SecurityScopedBookmarkStore.h"
#include "app/foundation/design/TavrinoxButton.h"
#include "app/foundation/design/TavrinoxColor.h"
#include "app/foundation/design/TavrinoxFont.h"
#include "app/foundation/models/CaptureFolders.h"
#include "app/output/CaptureStatusTexts.h"
#include "app/output/SaveFolderOwner.h"
#include "app/settings/AppSettings.h"
#include "app/ui/MissingFolderSheet.h"
#include "app/ui/components/ComponentSupport.h"
#include "app/ui/components/DesignedCard.h"
#include "app/ui/components/DesignedPage.h"
#include "app/ui/components/DesignedRows.h"
#include "app/ui/components/DesignedSection.h"
#include "app/ui/components/DesignedTextField.h"
#include "app/ui/components/LineLimitedText.h"
#include "app/ui/components/MenuChoice.h"
#include "app/ui/components/TavrinoxSymbolButton.h"
#include "app/ui/settings/WrappingRow.h"
#include "app/ui/settings/export/ExportPageControls.h"
#include "app/ui/settings/export/ExportPageTexts.h"

namespace tavrinox {

namespace Keys = ExportPreferenceKeys;
namespace Texts = ExportPageTexts;
namespace Values = ExportSettingsValues;

namespace {

// The widget is returned without a parent; adding it to a layout or card is what gives it an
// owner. Callers add their rows through layout(), which is the vertical layout set up here.
QWidget* column(int spacing, QMargins margins = {})
{
    auto* widget = new QWidget;
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(margins);
    layout->setSpacing(spacing);
    return widget;
}

TokenLabel* detailText(const QString& text)
{
    auto* label = new TokenLabel(text, TavrinoxFont::caption(), TavrinoxColor::textSecondary());
    // Wrapping lets a long sentence grow downwards instead of imposing its full length on the page
    // as a width.
    label->setWordWrap(true);
    return label;
}

// One line of text cut in the middle when it does not fit (a folder path keeps both ends).
class MiddleElidedLabel : public TokenLabel {
public:
    explicit MiddleElidedLabel(const QString& text)
        : TokenLabel(text, TavrinoxFont::caption(), TavrinoxColor::textSecondary()), fullText_(text)
    {
        // With the Ignored policy the layout disregards the width the text would like, so a long
        // path takes the space left over and does not stretch its row.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setTextInteractionFlags(Qt::TextSelectableByMouse);
        // The tooltip keeps the whole path readable while the label shows a shortened one.
        setToolTip(text);
    }
    // A label that does not wrap would otherwise ask for the width of its text as a minimum. Zero
    // lets the layout shrink it as far as it must; the height stays the label's own.
    QSize minimumSizeHint() const override { return {0, TokenLabel::minimumSizeHint().height()}; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        TokenLabel::resizeEvent(event);
        // The cut is always made from fullText_ and not from text(), which may already be
        // shortened: after a narrow layout, a wider one brings the missing characters back.
        setText(fontMetrics().elidedText(fullText_, Qt::ElideMiddle, contentsRect().width()));
    }

private:
    QString fullText_;
};

// The rounded inset strip behind the save-location tiles.
class OptionStrip : public QWidget {
public:
    OptionStrip()
    {
        // Tiles are added through layout() by buildSaveLocationCard(). The margins leave a rim of
        // the painted fill visible around them.
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(6, 6, 6, 6);
        row->setSpacing(8);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(Qt::NoPen);
        // The colour is resolved at each paint and not stored, so a repaint after a change of
        // colour scheme picks up the matching half of the pair.
        painter.setBrush(fill().resolve(this));
        painter.drawRoundedRect(QRectF(rect()), 9, 9);
    }

private:
    // The inset colour; in dark that is the card's own, so there the strip takes the page's,
    // which sets it into the card as the inset does in light.
    static DynamicColor fill()
    {
        return TavrinoxColor::dynamic(TavrinoxColor::insetBackground().resolve(ColorScheme::light),
                                      TavrinoxColor::pageBackground().resolve(ColorScheme::dark));
    }
};

QString presetSymbol(ExportSavePreset preset)
{
    switch (preset) {
    case ExportSavePreset::local:
        return QStringLiteral("folder");
    case ExportSavePreset::desktop:
        return QStringLiteral("display");
    case ExportSavePreset::downloads:
        return QStringLiteral("arrow.down.circle");
    }
    // Reached only by a value outside the enumerators. The switch has no default label, so a
    // compiler that checks enum switches can point out a preset added later.
    return QStringLiteral("folder");
}

} // namespace

// A passed `sandboxed` value wins over the detected one, although isAppSandboxed() is evaluated in
// either case because it is an ordinary argument of value_or(). The result is fixed for the life
// of the page.
ExportSettingsPage::ExportSettingsPage(AppSettings& settings, CaptureFolders& folders, std::optional<bool> sandboxed,
                                       QWidget* parent)
    : ObservingPage(settings, parent), folders_(folders), sandboxed_(sandboxed.value_or(isAppSandboxed()))
{
    // Each time the page is shown: the draft starts from the stored quality, and the older
    // device-frame switch is carried over once.
    draftQuality_ = storedSettings().storedCompressionQuality;
    migrateLegacyDeviceFrame(settings);
    // These settings decide which widgets exist or what they show, so a change to one of them
    // rebuilds the whole page. A new setting shown here needs its signal in this list, or in a
    // handler like the two below, for the page to follow it.
    for (auto signal : {&AppSettings::saveDirectoryPathChanged, &AppSettings::savePresetChanged,
                        &AppSettings::formatChanged, &AppSettings::copyToClipboardChanged,
                        &AppSettings::saveToLocalChanged, &AppSettings::openAnnotationChanged,
                        &AppSettings::showNotificationChanged, &AppSettings::exportAdvancedExpandedChanged}) {
        rebuildOn(&settings, signal);
    }
    // Quality and template change continuously while the user drags or types. A rebuild would
    // replace the slider or the field under the user's hands, so these two get handlers that
    // compare first.
    connect(&settings, &AppSettings::jpgQualityChanged, this, &ExportSettingsPage::qualitySettingChanged);
    connect(&settings, &AppSettings::filenameTemplateChanged, this, &ExportSettingsPage::templateSettingChanged);
    // Comes last because build() reads the draft, the folders and the sandbox flag. A call from
    // the base constructor could not reach this class's build(), since virtual calls there stop at
    // the base.
    rebuildNow();
}

ExportSettingsPage::~ExportSettingsPage() = default;

void ExportSettingsPage::migrateLegacyDeviceFrame(AppSettings& settings)
{
    // Without a stored frame the frame read is the older switch's.
    if (!settings.hasStoredDeviceFrame() && settings.deviceFrame() == ExportDeviceFrame::macBook) {
        // This looks like writing a value onto itself, but with no stored frame the value was
        // derived from the older switch. The write makes it a stored frame, so the condition fails
        // on later calls.
        settings.setDeviceFrame(ExportDeviceFrame::macBook);
    }
}

// Each call loads a fresh snapshot, so there is no cached copy to invalidate. A caller that needs
// several values from the same moment should keep the returned struct.
ExportPageSettings ExportSettingsPage::storedSettings() const { return ExportPageSettings::load(settings()); }

// A stored preset that cannot be used here is shown as local but is not overwritten, so the stored
// choice is still there when it becomes available again.
ExportSavePreset ExportSettingsPage::effectiveSavePreset() const
{
    return Values::effectiveSavePreset(storedSettings().savePreset, sandboxed_);
}

QString ExportSettingsPage::saveFolder() const
{
    // The folder set supplied by folders_ takes precedence; the current user's folders fill in
    // when it supplies none.
    const UserFolders folders = folders_.userFolders().value_or(UserFolders::current());
    return Values::saveFolder(effectiveSavePreset(), folders_.saveDirectory(), sandboxed_, folders);
}

QString ExportSettingsPage::saveLocationPath() const
{
    // Both paths are cleaned first so that spelling does not hide that one lies within the other:
    // "/a//b/" and "/a/b" both become "/a/b".
    return abbreviatedPath(QDir::cleanPath(saveFolder()), QDir::cleanPath(folders_.homeFolder()));
}

QString ExportSettingsPage::fileNamePreview() const
{
    const ExportPageSettings s = storedSettings();
    // The time is read at the call, so the example on the page shows the moment of the last build
    // or template edit and does not tick along.
    return Values::fileNamePreview(s.filenameTemplate, s.format, QDateTime::currentDateTime());
}

// ---- Actions --------------------------------------------------------------------------------

void ExportSettingsPage::selectSavePreset(ExportSavePreset preset) { settings().setSavePreset(preset); }

QCoro::Task<bool> ExportSettingsPage::chooseSaveFolder()
{
    // The page can be destroyed while the task waits for the user. The QPointer then turns null,
    // which is the only way to tell after the co_await; `this` must not be used there without that
    // check.
    QPointer<ExportSettingsPage> self(this);
    AppSettings* settings = &this->settings();
    QCoro::Task<bool> choosing = folders_.chooseSaveDirectory(false);
    const bool chosen = co_await choosing;
    // Selecting local comes after the choice, so a cancelled request leaves the preset alone. If
    // the page is gone the preset is not touched either, but the caller still learns whether a
    // folder was chosen.
    if (chosen && self) {
        settings->setSavePreset(ExportSavePreset::local);
    }
    co_return chosen;
}

void ExportSettingsPage::openSaveFolder()
{
    // Two forms of the same folder are passed: the full path, and the one with "~", which the file
    // system does not understand and which therefore serves for display only.
    openCaptureFolderOrAsk(*this, folders_, saveFolder(), saveLocationPath());
}

void ExportSettingsPage::insertTemplateToken(const QString& token)
{
    // The token goes to the end of the stored template, wherever the cursor is in the field. With
    // "Shot" stored, "{date}" gives "Shot_{date}"; the field still reads "Shot", so
    // templateSettingChanged() sees a difference and schedules a rebuild that shows the new text.
    settings().setFilenameTemplate(Values::insertTemplateToken(storedSettings().filenameTemplate, token));
}

void ExportSettingsPage::resetFilenameTemplate()
{
    settings().setFilenameTemplate(kDefaultCaptureFileNameTemplate);
}

void ExportSettingsPage::selectFormat(ExportFileFormat format) { settings().setFormat(format); }

// Only the end of a press stores the draft; its start needs no action because setDraftQuality()
// holds back storing while the press is active.
void ExportSettingsPage::qualityEditingChanged(bool editing)
{
    if (!editing) {
        storeQuality(draftQuality_);
    }
}

// In a drag from 0.90 to 0.58 each step changes only the draft and its views, and the release
// stores 0.58 once through qualityEditingChanged(false). The draft is assigned before anything is
// stored, so that qualitySettingChanged() finds both equal and does nothing.
void ExportSettingsPage::setDraftQuality(double quality)
{
    draftQuality_ = quality;
    refreshQualityViews();
    // A change that no press brackets (keyboard, accessibility) is stored at once.
    if (!slider_ || !slider_->isPressActive()) {
        storeQuality(quality);
    }
}

void ExportSettingsPage::storeQuality(double quality) { settings().setJpgQuality(quality); }

// Both pointers are null while the chosen format has no quality section, as with PNG and PDF. The
// draft is still kept up to date then and appears when a section is built.
void ExportSettingsPage::refreshQualityViews()
{
    if (percentLabel_) {
        percentLabel_->setText(Values::qualityPercentText(draftQuality_));
    }
    if (slider_) {
        slider_->syncFromBinding();
    }
}

void ExportSettingsPage::qualitySettingChanged()
{
    const double stored = storedSettings().storedCompressionQuality;
    // The page's own write comes back with the stored value equal to the draft and stops here. A
    // different value was set elsewhere and replaces the draft, even one not stored yet.
    if (stored != draftQuality_) {  // also true when either is not a number
        draftQuality_ = stored;
        refreshQualityViews();
    }
}

void ExportSettingsPage::templateSettingChanged()
{
    // Typing stores the field's text, so on that path the two are equal. exampleLabel_ needs no
    // check of its own because buildFileNameCard() creates it together with the field.
    if (templateField_ && templateField_->text() == storedSettings().filenameTemplate) {
        // An edit in the field itself: only the example follows, the field keeps its cursor.
        exampleLabel_->setText(Texts::examplePrefix.in(strings().language) + fileNamePreview());
        return;
    }
    // A token button, the reset button or a change from elsewhere ends up here. The rebuild is
    // scheduled and not run at once because the button whose click is being handled may belong to
    // the content being replaced.
    scheduleRebuild();
}

// ---- Layout ---------------------------------------------------------------------------------

QWidget* ExportSettingsPage::build()
{
    // These are plain pointers that do not notice when their widgets are deleted. After a switch
    // from JPG to PNG no new slider or percentage label is made, and without this reset
    // refreshQualityViews() would use those of the previous build.
    templateField_ = nullptr;
    exampleLabel_ = nullptr;
    percentLabel_ = nullptr;
    slider_ = nullptr;

    QWidget* body = column(18);
    const auto card = [](QWidget* content) {
        auto* c = new DesignedCard(16, 12, std::nullopt);
        c->addContent(content);
        return c;
    };
    body->layout()->addWidget(card(buildSaveLocationCard()));
    body->layout()->addWidget(card(buildFileNameCard()));
    body->layout()->addWidget(card(buildAfterCaptureCard()));
    // This one is not wrapped by the helper because it already comes back as a card, the
    // disclosure card.
    body->layout()->addWidget(buildAdvancedCard());
    const AppLanguage language = strings().language;
    return new DesignedPage(strings().text(AppStringKey::export_), Texts::subtitle.in(language), body);
}

QWidget* ExportSettingsPage::buildSaveLocationCard()
{
    const AppLanguage language = strings().language;
    QWidget* content = column(12);
    auto* layout = content->layout();
    layout->addWidget(new DesignedCardTitle(strings().text(AppStringKey::saveLocation)));

    auto* strip = new OptionStrip;
    // The highlight follows the effective preset and not the stored text, so a stored value that
    // names no preset still marks the local tile.
    const ExportSavePreset selected = effectiveSavePreset();
    for (const ExportSavePreset preset : Values::listedSavePresets(sandboxed_)) {
        auto* tile = new ExportInlineSelectionOption(Texts::presetTitle(preset, language),
                                                     Texts::presetDetail(preset, language, folders_.saveDirectory()),
                                                     presetSymbol(preset), preset == selected);
        // Object names are built from raw values and not from titles, so they stay the same in
        // every language.
        tile->setObjectName(QStringLiteral("savePreset.") + rawValue(preset));
        // The click only writes the setting. The highlight moves when savePresetChanged rebuilds
        // the page, so a tile never keeps a selection state of its own. The preset is captured by
        // value because the loop variable ends with its iteration.
        connect(tile, &QAbstractButton::clicked, this, [this, preset] { selectSavePreset(preset); });
        strip->layout()->addWidget(tile);
    }
    layout->addWidget(strip);
    layout->addWidget(new DesignedDivider);

    auto* folderRow = new QWidget;
    auto* row = new QHBoxLayout(folderRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto* path = new MiddleElidedLabel(saveLocationPath());
    path->setObjectName(QStringLiteral("saveLocationPath"));
    // The stretch gives the path what the two buttons leave over; with its zero minimum width it
    // is the part of the row that gives way.
    row->addWidget(path, 1);
    const QString openText = strings().text(AppStringKey::openSaveFolder);
    auto* open = new TavrinoxSymbolButton(TavrinoxButton::Kind::secondary, QStringLiteral("folder"), QString());
    open->setObjectName(QStringLiteral("openSaveFolder"));
    // The button shows a symbol without text, so the tooltip and the accessible name are what
    // tells people, and screen readers, what it does. The same goes for the next button.
    open->setToolTip(openText);
    open->setAccessibleName(openText);
    connect(open, &QAbstractButton::clicked, this, &ExportSettingsPage::openSaveFolder);
    row->addWidget(open);
    const QString chooseText = strings().text(AppStringKey::chooseFolder);
    auto* choose = new TavrinoxSymbolButton(TavrinoxButton::Kind::secondary, QStringLiteral("folder.badge.gearshape"), QString());
    choose->setObjectName(QStringLiteral("chooseSaveFolder"));
    choose->setToolTip(chooseText);
    choose->setAccessibleName(chooseText);
    // The returned task is dropped on purpose: a QCoro task starts running at the call and carries
    // on without its handle, and the click has no use for the result.
    connect(choose, &QAbstractButton::clicked, this, [this] { chooseSaveFolder(); });
    row->addWidget(choose);
    layout->addWidget(folderRow);
    // Checked while building, so the warning describes the folder as it was at the last rebuild.
    // The row exists only when an owner is reported.
    if (const std::optional<QString> owner = foreignSaveFolderOwner(saveFolder())) {
        auto* warning = new TokenLabel(foreignSaveFolderWarning(*owner, language), TavrinoxFont::caption(),
                                       TavrinoxColor::warning());
        warning->setObjectName(QStringLiteral("saveFolderOwnerWarning"));
        warning->setWordWrap(true);
        layout->addWidget(warning);
    }
    return content;
}

QWidget* ExportSettingsPage::buildFileNameCard()
{
    const AppLanguage language = strings().language;
    const ExportPageSettings s = storedSettings();
    QWidget* content = column(12);
    auto* layout = content->layout();
    layout->addWidget(new DesignedCardTitle(Texts::fileNameCardTitle.in(language)));

    QWidget* editor = column(10);
    templateField_ = new DesignedTextField(s.filenameTemplate);
    templateField_->setObjectName(QStringLiteral("filenameTemplate"));
    // An empty template is kept as typed; the placeholder then shows the default pattern in the
    // empty field.
    templateField_->setPlaceholderText(kDefaultCaptureFileNameTemplate);
    templateField_->setFont(TavrinoxFont::monospaced());
    templateField_->setAccessibleName(Texts::fileNameCardTitle.in(language));
    // textEdited fires for edits by the user but not for setText(), so filling the field from code
    // cannot write back to the settings. Each keystroke is stored, which leads to the in-place
    // branch of templateSettingChanged().
    connect(templateField_, &QLineEdit::textEdited, this,
            [this](const QString& text) { settings().setFilenameTemplate(text); });
    editor->layout()->addWidget(templateField_);

    auto* tokens = new WrappingRow(8, 8);
    const struct {
        const LocalizedText& title;
        const char* token;
        const LocalizedText& help;
    } tokenTable[] = {{Texts::dateTokenTitle, "{date}", Texts::dateTokenHelp},
                      {Texts::timeTokenTitle, "{time}", Texts::timeTokenHelp},
                      {Texts::sourceTokenTitle, "{source}", Texts::sourceTokenHelp}};
    for (const auto& entry : tokenTable) {
        const QString token = QString::fromLatin1(entry.token);
        auto* button = new TemplateTokenButton(entry.title.in(language), token, entry.help.in(language));
        button->setObjectName(QStringLiteral("token.") + token);
        // The lambda owns a copy of the token, because the table is local to this function and is
        // gone by the time of a click.
        connect(button, &QAbstractButton::clicked, this, [this, token] { insertTemplateToken(token); });
        tokens->addItem(button);
    }
    auto* reset = new TavrinoxButton(TavrinoxButton::Kind::secondary, Texts::resetButton.in(language));
    reset->setObjectName(QStringLiteral("resetFilenameTemplate"));
    connect(reset, &QAbstractButton::clicked, this, &ExportSettingsPage::resetFilenameTemplate);
    tokens->addItem(reset);
    editor->layout()->addWidget(tokens);
    layout->addWidget(editor);

    QWidget* hints = column(6);
    hints->layout()->addWidget(detailText(Texts::templateHint.in(language)));
    // A pasted template can make a name longer than any line, with nowhere to break: the example
    // wraps anywhere and is cut after three lines rather than widen the page.
    exampleLabel_ = new LineLimitedText(Texts::examplePrefix.in(language) + fileNamePreview(), TavrinoxFont::caption(),
                                        TavrinoxColor::textSecondary(), 3);
    exampleLabel_->setObjectName(QStringLiteral("fileNameExample"));
    hints->layout()->addWidget(exampleLabel_);
    layout->addWidget(hints);
    return content;
}

QWidget* ExportSettingsPage::buildAfterCaptureCard()
{
    const AppLanguage language = strings().language;
    QWidget* content = column(12);
    auto* layout = content->layout();
    layout->addWidget(new DesignedCardTitle(Texts::afterCaptureCardTitle.in(language)));

    QWidget* toggles = column(0);
    // Each row pairs a text and symbol with the getter and setter of one setting, so one loop can
    // build all the switches. A new switch needs a row here and its change signal in the
    // constructor's list.
    const struct {
        const LocalizedText& title;
        const char* symbol;
        const QString& key;  // names the toggle
        bool (AppSettings::*read)() const;
        void (AppSettings::*write)(bool);
    } switchTable[] = {
        {Texts::copyToClipboard, "doc.on.clipboard", Keys::copyToClipboard, &AppSettings::copyToClipboard,
         &AppSettings::setCopyToClipboard},
        {Texts::saveLocally, "square.and.arrow.down", Keys::saveToLocal, &AppSettings::saveToLocal,
         &AppSettings::setSaveToLocal},
        {Texts::openAnnotation, "pencil.and.outline", Keys::openAnnotation, &AppSettings::openAnnotation,
         &AppSettings::setOpenAnnotation},
        {Texts::systemNotification, "bell", Keys::showNotification, &AppSettings::showNotification,
         &AppSettings::setShowNotification}};
    bool first = true;
    for (const auto& entry : switchTable) {
        // The divider goes in front of each toggle but the first, so none is left hanging at the
        // top or bottom.
        if (!first) {
            toggles->layout()->addWidget(new DesignedDivider);
        }
        first = false;
        const QString key = entry.key;
        AppSettings* store = &settings();
        // The member pointers are copied into the lambdas since `entry` refers to the local table,
        // while the toggle calls them long after this function returns. The toggle thus reads and
        // writes the setting directly.
        Binding<bool> binding{[store, read = entry.read] { return (store->*read)(); },
                              [store, write = entry.write](const bool& on) { (store->*write)(on); }};
        auto* toggle = new ExportCompletionToggle(entry.title.in(language), QString::fromLatin1(entry.symbol), binding);
        toggle->setObjectName(QStringLiteral("completion.") + key);
        toggle->toggle()->setObjectName(QStringLiteral("switch.") + key);
        toggles->layout()->addWidget(toggle);
    }
    layout->addWidget(toggles);
    layout->addWidget(detailText(Texts::afterCaptureFootnote.in(language)));
    return content;
}

QWidget* ExportSettingsPage::buildAdvancedCard()
{
    const AppLanguage language = strings().language;
    const ExportFileFormat format = Values::parsedFormat(storedSettings().format);

    QWidget* content = column(0);
    // An empty optional compares unequal to jpg, so a stored text that names no format is treated
    // like the PNG that parsedFormat() falls back to.
    const bool isJpg = exportFileFormatFromRawValue(storedSettings().format) == ExportFileFormat::jpg;
    auto* formatRow = new DesignedMenuRow(
        Texts::formatRowTitle.in(language),
        isJpg ? Texts::formatNote.in(language) : Texts::formatBadge(format, language),
        Values::formatCapitalName(format), Values::formatSymbol(format),
        isJpg ? TavrinoxColor::warning() : TavrinoxColor::textSecondary(), [this, format](QMenu& menu) {
            // The checked entry is the format at build time. That stays correct because choosing
            // another one emits formatChanged, and the rebuild creates a new row with a new
            // lambda.
            for (const ExportFileFormat f : kAllExportFileFormats) {
                addMenuChoice(menu, Values::formatCapitalName(f), f == format, [this, f] { selectFormat(f); });
            }
        });
    formatRow->setObjectName(QStringLiteral("exportFormatRow"));
    formatRow->menuButton()->setObjectName(QStringLiteral("exportFormatMenu"));
    content->layout()->addWidget(formatRow);
    // Without this section slider_ and percentLabel_ stay null until the next build, which is why
    // the code using them checks first.
    if (Values::isQualityAdjustable(format)) {
        content->layout()->addWidget(buildQualitySection(format));
    }

    AppSettings* store = &settings();
    // Whether the card is open is kept in the settings and not in the widget. Choosing a format
    // rebuilds the page, and a state held by the card would be lost with it, closing the card
    // under the user.
    Binding<bool> expanded{[store] { return store->exportAdvancedExpanded(); },
                           [store](const bool& on) { store->setExportAdvancedExpanded(on); }};
    // The content is built whether or not the card is open, so the slider can exist while it is
    // out of sight.
    auto* disclosure = new DesignedDisclosureCard(
        strings().language, Texts::disclosureTitle.in(language),
        Texts::currentFormatPrefix.in(language) + Values::formatCapitalName(format), expanded, content);
    disclosure->setObjectName(QStringLiteral("moreExportOptions"));
    return disclosure;
}

QWidget* ExportSettingsPage::buildQualitySection(ExportFileFormat format)
{
    const AppLanguage language = strings().language;
    QWidget* section = column(12, QMargins(16, 12, 16, 12));
    section->setObjectName(QStringLiteral("qualitySection"));

    auto* header = new QWidget;
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    auto* title = new TokenLabel(Texts::qualityTitle(format, language), TavrinoxFont::rowTitle(),
                                 TavrinoxColor::textPrimary());
    headerRow->addWidget(title);
    headerRow->addStretch(1);
    QFont percentFont = TavrinoxFont::monospaced();
    percentFont.setWeight(QFont::Medium);
    // Starts from the draft and not the stored quality, so a rebuild in the middle of a drag keeps
    // the value being edited.
    percentLabel_ = new TokenLabel(Values::qualityPercentText(draftQuality_), percentFont, TavrinoxColor::textPrimary());
    percentLabel_->setObjectName(QStringLiteral("qualityPercent"));
    headerRow->addWidget(percentLabel_);
    section->layout()->addWidget(header);

    // The slider holds no value of its own that counts: it reads the draft and reports changes
    // through setDraftQuality(), which decides whether to store. From 0.1 to 1.0 in steps of 0.01
    // there are 91 positions.
    slider_ = new WindowSafeSlider(Binding<double>{[this] { return draftQuality_; },
                                                   [this](const double& value) { setDraftQuality(value); }},
                                   Values::kQualityLowerBound, Values::kQualityUpperBound, Values::kQualityStep);
    slider_->setObjectName(QStringLiteral("qualitySlider"));
    slider_->setAccessibleName(title->text());
    connect(slider_, &WindowSafeSlider::editingChanged, this, &ExportSettingsPage::qualityEditingChanged);
    section->layout()->addWidget(slider_);
    section->layout()->addWidget(detailText(Texts::qualityCaption.in(language)));
    return section;
}

} // namespace tavrinox
