#include "app/ui/settings/export/ExportSettingsPage.h"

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

#include "app/foundation/design/TavrinoxButton.h"
#include "app/foundation/design/TavrinoxColor.h"
#include "app/foundation/design/TavrinoxFont.h"
#include "app/foundation/state/AppState.h"
#include "app/output/CaptureStatusTexts.h"
#include "app/output/SecurityScopedBookmarkStore.h"
#include "app/ui/components/ComponentSupport.h"
#include "app/ui/components/DesignedCard.h"
#include "app/ui/components/DesignedPage.h"
#include "app/ui/components/DesignedTextField.h"
#include "app/ui/components/DesignedRows.h"
#include "app/ui/components/DesignedSection.h"
#include "app/ui/components/TavrinoxSymbolButton.h"
#include "app/ui/settings/WrappingRow.h"
#include "app/ui/settings/export/ExportPageControls.h"
#include "app/ui/settings/export/ExportPageTexts.h"

namespace tavrinox {

namespace Keys = ExportPreferenceKeys;
namespace Texts = ExportPageTexts;
namespace Values = ExportSettingsValues;

namespace {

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
    label->setWordWrap(true);
    return label;
}

// One line of text cut in the middle when it does not fit (a folder path keeps both ends).
class MiddleElidedLabel : public TokenLabel {
public:
    explicit MiddleElidedLabel(const QString& text)
        : TokenLabel(text, TavrinoxFont::caption(), TavrinoxColor::textSecondary()), fullText_(text)
    {
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setTextInteractionFlags(Qt::TextSelectableByMouse);
        setToolTip(text);
    }
    QSize minimumSizeHint() const override { return {0, TokenLabel::minimumSizeHint().height()}; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        TokenLabel::resizeEvent(event);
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
        painter.setBrush(TavrinoxColor::insetBackground().resolve(this));
        painter.drawRoundedRect(QRectF(rect()), 9, 9);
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
    return QStringLiteral("folder");
}

bool isPageKey(const QString& key)
{
    static const QStringList keys{Keys::savePreset,     Keys::filenameTemplate, Keys::format,
                                  Keys::jpgQuality,     Keys::copyToClipboard,  Keys::saveToLocal,
                                  Keys::openAnnotation, Keys::showNotification, ExportPageKeys::advancedExpanded};
    return keys.contains(key);
}

} // namespace

ExportSettingsPage::ExportSettingsPage(AppState& state, std::optional<bool> sandboxed, QWidget* parent)
    : ObservingPage(state, {&AppState::stringsChanged, &AppState::saveDirectoryChanged}, {}, parent), state_(state),
      sandboxed_(sandboxed.value_or(isAppSandboxed()))
{
    // Each time the page is shown: the draft starts from the stored quality, and the older
    // device-frame switch is carried over once.
    draftQuality_ = settings().storedCompressionQuality;
    migrateLegacyDeviceFrame(defaults());
    observation_ = defaults().observe([this](const QString& key) { settingChanged(key); });
    rebuildNow();
}

ExportSettingsPage::~ExportSettingsPage() = default;

void ExportSettingsPage::migrateLegacyDeviceFrame(UserDefaults& defaults)
{
    const std::optional<QVariant> legacy = defaults.object(Keys::legacyMacFrame);
    if (!defaults.contains(Keys::deviceFrame) && legacy && legacy->typeId() == QMetaType::Bool && legacy->toBool()) {
        defaults.setString(Keys::deviceFrame, rawValue(ExportDeviceFrame::macBook));
    }
}

ExportPageSettings ExportSettingsPage::settings() const { return ExportPageSettings::load(defaults()); }

ExportSavePreset ExportSettingsPage::effectiveSavePreset() const
{
    return Values::effectiveSavePreset(settings().savePreset, sandboxed_);
}

QString ExportSettingsPage::saveFolder() const
{
    const UserFolders folders = state_.services().userFolders.value_or(UserFolders::current());
    return Values::saveFolder(effectiveSavePreset(), state_.saveDirectory(), sandboxed_, folders);
}

QString ExportSettingsPage::saveLocationPath() const
{
    const QString home = state_.services().userFolders ? state_.services().userFolders->home : QDir::homePath();
    return abbreviatedPath(QDir::cleanPath(saveFolder()), QDir::cleanPath(home));
}

QString ExportSettingsPage::fileNamePreview() const
{
    const ExportPageSettings s = settings();
    return Values::fileNamePreview(s.filenameTemplate, s.format, QDateTime::currentDateTime());
}

// ---- Actions --------------------------------------------------------------------------------

void ExportSettingsPage::selectSavePreset(ExportSavePreset preset) { defaults().setString(Keys::savePreset, rawValue(preset)); }

QCoro::Task<bool> ExportSettingsPage::chooseSaveFolder()
{
    QPointer<ExportSettingsPage> self(this);
    AppState* state = &state_;
    QCoro::Task<bool> choosing = state->chooseSaveDirectory(false);
    const bool chosen = co_await choosing;
    if (chosen && self) {
        self->defaults().setString(Keys::savePreset, rawValue(ExportSavePreset::local));
    }
    co_return chosen;
}

void ExportSettingsPage::openSaveFolder()
{
    state_.openCaptureFolder(saveFolder());
}

void ExportSettingsPage::insertTemplateToken(const QString& token)
{
    defaults().setString(Keys::filenameTemplate, Values::insertTemplateToken(settings().filenameTemplate, token));
}

void ExportSettingsPage::resetFilenameTemplate()
{
    defaults().setString(Keys::filenameTemplate, kDefaultCaptureFileNameTemplate);
}

void ExportSettingsPage::selectFormat(ExportFileFormat format) { defaults().setString(Keys::format, rawValue(format)); }

void ExportSettingsPage::qualityEditingChanged(bool editing)
{
    if (!editing) {
        storeQuality(draftQuality_);
    }
}

void ExportSettingsPage::setDraftQuality(double quality)
{
    draftQuality_ = quality;
    refreshQualityViews();
    // A change that no press brackets (keyboard, accessibility) is stored at once.
    if (!slider_ || !slider_->isPressActive()) {
        storeQuality(quality);
    }
}

void ExportSettingsPage::storeQuality(double quality) { defaults().setDouble(Keys::jpgQuality, quality); }

void ExportSettingsPage::refreshQualityViews()
{
    if (percentLabel_) {
        percentLabel_->setText(Values::qualityPercentText(draftQuality_));
    }
    if (slider_) {
        slider_->syncFromBinding();
    }
}

void ExportSettingsPage::settingChanged(const QString& key)
{
    if (!isPageKey(key)) {
        return;
    }
    if (key == Keys::jpgQuality) {
        const double stored = settings().storedCompressionQuality;
        if (stored != draftQuality_) {  // also true when either is not a number
            draftQuality_ = stored;
            refreshQualityViews();
        }
        return;
    }
    if (key == Keys::filenameTemplate && templateField_ && templateField_->text() == settings().filenameTemplate) {
        // An edit in the field itself: only the example follows, the field keeps its cursor.
        exampleLabel_->setText(Texts::examplePrefix.in(state_.strings().language) + fileNamePreview());
        return;
    }
    scheduleRebuild();
}

// ---- Layout ---------------------------------------------------------------------------------

QWidget* ExportSettingsPage::build()
{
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
    body->layout()->addWidget(buildAdvancedCard());
    const AppLanguage language = state_.strings().language;
    return new DesignedPage(state_.strings().text(AppStringKey::export_), Texts::subtitle.in(language), body);
}

QWidget* ExportSettingsPage::buildSaveLocationCard()
{
    const AppLanguage language = state_.strings().language;
    QWidget* content = column(12);
    auto* layout = content->layout();
    layout->addWidget(new DesignedCardTitle(state_.strings().text(AppStringKey::saveLocation)));

    auto* strip = new OptionStrip;
    const ExportSavePreset selected = effectiveSavePreset();
    for (const ExportSavePreset preset : Values::listedSavePresets(sandboxed_)) {
        auto* tile = new ExportInlineSelectionOption(Texts::presetTitle(preset, language),
                                                     Texts::presetDetail(preset, language, state_.saveDirectory()),
                                                     presetSymbol(preset), preset == selected);
        tile->setObjectName(QStringLiteral("savePreset.") + rawValue(preset));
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
    row->addWidget(path, 1);
    const QString openText = state_.strings().text(AppStringKey::openSaveFolder);
    auto* open = new TavrinoxSymbolButton(TavrinoxButton::Kind::secondary, QStringLiteral("folder"), QString());
    open->setObjectName(QStringLiteral("openSaveFolder"));
    open->setToolTip(openText);
    open->setAccessibleName(openText);
    connect(open, &QAbstractButton::clicked, this, &ExportSettingsPage::openSaveFolder);
    row->addWidget(open);
    const QString chooseText = state_.strings().text(AppStringKey::chooseFolder);
    auto* choose = new TavrinoxSymbolButton(TavrinoxButton::Kind::secondary, QStringLiteral("folder.badge.gearshape"), QString());
    choose->setObjectName(QStringLiteral("chooseSaveFolder"));
    choose->setToolTip(chooseText);
    choose->setAccessibleName(chooseText);
    connect(choose, &QAbstractButton::clicked, this, [this] { chooseSaveFolder(); });
    row->addWidget(choose);
    layout->addWidget(folderRow);
    return content;
}

QWidget* ExportSettingsPage::buildFileNameCard()
{
    const AppLanguage language = state_.strings().language;
    const ExportPageSettings s = settings();
    QWidget* content = column(12);
    auto* layout = content->layout();
    layout->addWidget(new DesignedCardTitle(Texts::fileNameCardTitle.in(language)));

    QWidget* editor = column(10);
    templateField_ = new DesignedTextField(s.filenameTemplate);
    templateField_->setObjectName(QStringLiteral("filenameTemplate"));
    templateField_->setPlaceholderText(kDefaultCaptureFileNameTemplate);
    templateField_->setFont(TavrinoxFont::monospaced());
    templateField_->setAccessibleName(Texts::fileNameCardTitle.in(language));
    connect(templateField_, &QLineEdit::textEdited, this,
            [this](const QString& text) { defaults().setString(Keys::filenameTemplate, text); });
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
    exampleLabel_ = detailText(Texts::examplePrefix.in(language) + fileNamePreview());
    exampleLabel_->setObjectName(QStringLiteral("fileNameExample"));
    hints->layout()->addWidget(exampleLabel_);
    layout->addWidget(hints);
    return content;
}

QWidget* ExportSettingsPage::buildAfterCaptureCard()
{
    const AppLanguage language = state_.strings().language;
    QWidget* content = column(12);
    auto* layout = content->layout();
    layout->addWidget(new DesignedCardTitle(Texts::afterCaptureCardTitle.in(language)));

    QWidget* toggles = column(0);
    const struct {
        const LocalizedText& title;
        const char* symbol;
        const QString& key;
    } switchTable[] = {{Texts::copyToClipboard, "doc.on.clipboard", Keys::copyToClipboard},
                       {Texts::saveLocally, "square.and.arrow.down", Keys::saveToLocal},
                       {Texts::openAnnotation, "pencil.and.outline", Keys::openAnnotation},
                       {Texts::systemNotification, "bell", Keys::showNotification}};
    bool first = true;
    for (const auto& entry : switchTable) {
        if (!first) {
            toggles->layout()->addWidget(new DesignedDivider);
        }
        first = false;
        const QString key = entry.key;
        UserDefaults* store = &defaults();
        Binding<bool> binding{[store, key] {
                                  const std::optional<QVariant> value = store->object(key);
                                  return !(value && value->typeId() == QMetaType::Bool) || value->toBool();
                              },
                              [store, key](const bool& on) { store->setBool(key, on); }};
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
    const AppLanguage language = state_.strings().language;
    const ExportFileFormat format = Values::parsedFormat(settings().format);

    QWidget* content = column(0);
    const bool isJpg = exportFileFormatFromRawValue(settings().format) == ExportFileFormat::jpg;
    auto* formatRow = new DesignedMenuRow(
        Texts::formatRowTitle.in(language),
        isJpg ? Texts::formatNote.in(language) : Texts::formatBadge(format, language),
        Values::formatCapitalName(format), Values::formatSymbol(format),
        isJpg ? TavrinoxColor::warning() : TavrinoxColor::textSecondary(), [this](QMenu& menu) {
            for (const ExportFileFormat f : kAllExportFileFormats) {
                menu.addAction(Values::formatCapitalName(f), this, [this, f] { selectFormat(f); });
            }
        });
    formatRow->setObjectName(QStringLiteral("exportFormatRow"));
    formatRow->menuButton()->setObjectName(QStringLiteral("exportFormatMenu"));
    content->layout()->addWidget(formatRow);
    if (Values::isQualityAdjustable(format)) {
        content->layout()->addWidget(buildQualitySection(format));
    }

    UserDefaults* store = &defaults();
    Binding<bool> expanded{[store] { return ExportPageSettings::load(*store).advancedExpanded; },
                           [store](const bool& on) { store->setBool(ExportPageKeys::advancedExpanded, on); }};
    auto* disclosure = new DesignedDisclosureCard(
        [this] { return state_.strings().language; }, Texts::disclosureTitle.in(language),
        Texts::currentFormatPrefix.in(language) + Values::formatCapitalName(format), expanded, content);
    disclosure->setObjectName(QStringLiteral("moreExportOptions"));
    return disclosure;
}

QWidget* ExportSettingsPage::buildQualitySection(ExportFileFormat format)
{
    const AppLanguage language = state_.strings().language;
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
    percentLabel_ = new TokenLabel(Values::qualityPercentText(draftQuality_), percentFont, TavrinoxColor::textPrimary());
    percentLabel_->setObjectName(QStringLiteral("qualityPercent"));
    headerRow->addWidget(percentLabel_);
    section->layout()->addWidget(header);

    slider_ = new WindowSafeSlider(Binding<double>{[this] { return draftQuality_; },
                                                   [this](const double& value) { setDraftQuality(value); }},
                                   Values::kQualityLowerBound, Values::kQualityUpperBound, Values::kQualityStep);
    slider_->setObjectName(QStringLiteral("qualitySlider"));
    slider_->setAccessibleName(title->text());
    slider_->onEditingChanged = [this](bool editing) { qualityEditingChanged(editing); };
    section->layout()->addWidget(slider_);
    section->layout()->addWidget(detailText(Texts::qualityCaption.in(language)));
    return section;
}

} // namespace tavrinox
