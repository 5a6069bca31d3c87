/*
 * Draws the dashboard as a widget tree from the current settings and models, and draws it again
 * when one of the watched values changes. The constructor ties the change signals to a rebuild,
 * and build() stacks the status card, if a recovery is pending, above the cards its helper methods
 * return. Switches read and write through bindings, and buttons call the capture controller or the
 * action object. A change thus travels from a control to a setting or model and returns as a
 * signal that leads to a new tree, so the helpers read values once and hold no code for updating
 * widgets in place.
 */
#include "app/ui/dashboard/DesignedDashboardPage.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "app/capture/flow/CaptureFlowController.h"
#include "app/foundation/DebugLogStore.h"
#include "app/foundation/design/TavrinoxFont.h"
#include "app/foundation/models/CaptureActions.h"
#include "app/foundation/models/CaptureFolders.h"
#include "app/foundation/models/CaptureStatusModel.h"
#include "app/foundation/models/LaunchAtLoginModel.h"
#include "app/foundation/shortcuts/ShortcutBindings.h"
#include "app/output/ExportPreferences.h"
#include "app/settings/AppSettings.h"
#include "app/ui/MissingFolderSheet.h"
#include "app/ui/components/ComponentSupport.h"
#include "app/ui/components/DesignedCard.h"
#include "app/ui/components/DesignedIcon.h"
#include "app/ui/components/DesignedPage.h"
#include "app/ui/components/DesignedRows.h"
#include "app/ui/components/DesignedSection.h"
#include "app/ui/components/LineLimitedText.h"
#include "app/ui/components/TavrinoxSymbolButton.h"
#include "app/ui/dashboard/DashboardCompactActionButton.h"
#include "app/ui/dashboard/DashboardSaveLocation.h"
#include "app/ui/dashboard/DashboardTexts.h"

namespace tavrinox {
namespace {

// A one-line path that keeps its beginning and its end and loses the middle; selectable.
class MiddleElidedLabel : public TokenLabel {
public:
    MiddleElidedLabel(const QString& text, const QFont& font, DynamicColor color)
        : TokenLabel(text, font, std::move(color)), full_(text)
    {
        // The drawn text may be shortened, so the tooltip and the accessible name below carry the
        // whole path.
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        // Ignoring the size hint keeps a long path from widening the row. It also keeps the width
        // independent of the text, so the setText() in resizeEvent cannot start another round of
        // horizontal resizing.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setToolTip(text);
        setAccessibleName(text);
    }
    const QString& fullText() const { return full_; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        TokenLabel::resizeEvent(event);
        // Elides from full_ and not from the text on show, because characters cut at a narrow
        // width could not be recovered from it when the label grows again.
        setText(fontMetrics().elidedText(full_, Qt::ElideMiddle, event->size().width()));
    }

private:
    QString full_;
};

// Wraps content in a card and the card in a section that carries the title. The result has no
// parent yet, so the caller has to put it into a layout.
QWidget* titledCard(const QString& title, QWidget* content)
{
    return new DesignedSection(title, new DesignedCard(0, 0, std::nullopt, content));
}

// Stacks the children from top to bottom in list order, without outer margins. The layout is
// installed on the new widget first, so addWidget() also makes that widget the parent of each
// child. The returned widget itself has no parent, and the caller must place it.
QWidget* column(std::initializer_list<QWidget*> children, int spacing = 0)
{
    auto* widget = new QWidget;
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* child : children) {
        layout->addWidget(child);
    }
    return widget;
}

} // namespace

DesignedDashboardPage::DesignedDashboardPage(AppSettings& settings, DashboardPageSources sources, QWidget* parent)
    : ObservingPage(settings, parent), sources_(std::move(sources))
{
    // From here on the code reads sources_, the member, since the parameter has been moved from.
    // The struct holds references, so the page watches the program's own objects and owns none of
    // them.
    rebuildOn(&sources_.status, &CaptureStatusModel::pendingRecoveryActionChanged);
    rebuildOn(&sources_.folders, &CaptureFolders::saveDirectoryChanged);
    rebuildOn(&sources_.launchAtLogin, &LaunchAtLoginModel::launchAtLoginChanged);
    rebuildOn(&sources_.shortcuts, &ShortcutBindings::changed);
    // A braced list in a range-for needs one element type, so only signals with the same signature
    // can join this loop. One with other arguments needs its own rebuildOn() call.
    for (auto signal : {&AppSettings::formatChanged, &AppSettings::openAnnotationChanged,
                        &AppSettings::quickRegionCaptureChanged, &AppSettings::dashboardAdvancedExpandedChanged,
                        &AppSettings::savePresetChanged, &AppSettings::screenshotStyleChanged}) {
        rebuildOn(&settings, signal);
    }
    // The status line shows only on the status card.
    connect(&sources_.status, &CaptureStatusModel::lastStatusChanged, this, [this] {
        // Without a pending recovery build() leaves the status card out, so a new status text
        // would cause a rebuild that shows nothing different.
        if (sources_.status.pendingRecoveryAction()) {
            scheduleRebuild();
        }
    });
    // The first build belongs in this constructor and not in the base class: while the base is
    // being constructed, a virtual call would not reach this class's build() and sources_ would
    // not be set.
    rebuildNow();
}

// Gives the word for a switch's state in the interface language, used as the accessible
// description of the toggles.
QString DesignedDashboardPage::onOff(bool on) const
{
    return (on ? DashboardText::on : DashboardText::off).in(strings().language);
}

void DesignedDashboardPage::requestDashboardCapture(CaptureAction action)
{
    // Logged before the start, so the request is on record even if no capture follows. The
    // scrolling, color picker and last capture buttons do not pass through here and leave no such
    // entry from this page.
    sources_.log.log(DebugLogLevel::info, QStringLiteral("Capture requested"),
                     {{QStringLiteral("action"), rawValue(action)}});
    sources_.captures.startCapture(action, nullptr, CaptureOrigin::ownWindow);
}

// Makes a completely new tree on each call and keeps no pointer to its parts, so nothing here may
// rely on a widget from an earlier build. The order of the addWidget() calls is the order on
// screen.
QWidget* DesignedDashboardPage::build()
{
    const AppStrings strings = this->strings();
    const AppLanguage language = strings.language;
    auto* body = new QWidget;
    auto* stack = new QVBoxLayout(body);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(18);
    // This check is what allows buildStatusCard() to dereference the optional action.
    if (sources_.status.pendingRecoveryAction()) {
        stack->addWidget(buildStatusCard());
    }
    stack->addWidget(titledCard(strings.text(AppStringKey::saveLocation), buildSaveLocationRow()));
    stack->addWidget(titledCard(strings.text(AppStringKey::quickActions), buildQuickActions()));
    stack->addWidget(titledCard(DashboardText::commonSettings.in(language), buildCommonSettings()));
    stack->addWidget(buildAdvancedSettings());
    stack->addWidget(titledCard(DashboardText::currentShortcuts.in(language), buildShortcutOverview()));
    auto* page = new DesignedPage(strings.text(AppStringKey::dashboard), DashboardText::subtitle.in(language), body);
    page->setObjectName(QStringLiteral("dashboardPage"));
    return page;
}

QWidget* DesignedDashboardPage::buildStatusCard()
{
    // Must be called only while a recovery action is pending, as dereferencing an empty optional
    // is undefined. The action is copied, so the title, the symbol and the click handler all refer
    // to the same one even if the model moves on.
    const AppRecoveryAction action = *sources_.status.pendingRecoveryAction();
    const AppStrings strings = this->strings();
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    layout->addWidget(new DesignedIcon(QStringLiteral("exclamationmark.triangle")), 0, Qt::AlignVCenter);

    auto* label = new TokenLabel(strings.text(AppStringKey::status), TavrinoxFont::captionSemibold(),
                                 TavrinoxColor::textMuted());
    // Capitals are applied through the font and not to the string, so the label's text keeps its
    // normal case. The font is copied from the label to keep its other attributes.
    QFont upper = label->font();
    upper.setCapitalization(QFont::AllUppercase);
    label->setFont(upper);
    auto* status =
        new LineLimitedText(sources_.status.lastStatus(), TavrinoxFont::footnote(), TavrinoxColor::textPrimary(), 2);
    status->setObjectName(QStringLiteral("dashboardStatusText"));
    // The stretch of 1 gives the text column the spare width; the icon and the button have 0, and
    // the button's fixed policy holds it at its size hint.
    layout->addWidget(column({label, status}, 4), 1, Qt::AlignVCenter);

    const QString title = recoveryActionTitle(action, strings.language);
    auto* button = new TavrinoxSymbolButton(TavrinoxButton::Kind::secondary, DashboardText::recoverySymbol(action), title);
    button->setObjectName(QStringLiteral("dashboardRecoveryButton"));
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The handler captures the action object and the action by value and never touches the page or
    // the card, so it does not depend on either while the recovery runs. The action object is also
    // the connection's context, so the connection ends with it.
    connect(button, &QAbstractButton::clicked, &sources_.actions,
            [actions = &sources_.actions, action] { actions->performRecoveryAction(action); });
    layout->addWidget(button, 0, Qt::AlignVCenter);

    auto* card = new DesignedCard(14, 12, std::nullopt, row);
    card->setObjectName(QStringLiteral("dashboardStatusCard"));
    return card;
}

QWidget* DesignedDashboardPage::buildSaveLocationRow()
{
    const AppLanguage language = strings().language;
    // Name, path and folder come from one lookup and so belong together. A changed save directory
    // or save preset triggers a rebuild, which repeats the lookup.
    const DashboardSaveLocation location =
        dashboardSaveLocation(settings(), sources_.folders.saveDirectory(), sources_.folders.userFolders());
    auto* row = new QWidget;
    row->setFixedHeight(kSaveRowHeight);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 0, 16, 0);
    layout->setSpacing(14);
    layout->addWidget(new DesignedIcon(QStringLiteral("folder")), 0, Qt::AlignVCenter);

    auto* name = new TokenLabel(location.name, TavrinoxFont::rowTitle(), TavrinoxColor::textPrimary());
    name->setObjectName(QStringLiteral("dashboardSaveFolderName"));
    // As with the path and the hint, the width hint is ignored, so a long folder name is cut off
    // at the column's edge and does not push the button aside.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto* path = new MiddleElidedLabel(location.displayPath, TavrinoxFont::caption(), TavrinoxColor::textSecondary());
    path->setObjectName(QStringLiteral("dashboardSaveFolderPath"));
    auto* hint = new TokenLabel(DashboardText::saveHint.in(language), TavrinoxFont::caption(), TavrinoxColor::textTertiary());
    hint->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    layout->addWidget(column({name, path, hint}, 4), 1, Qt::AlignVCenter);

    auto* open = new TavrinoxSymbolButton(TavrinoxButton::Kind::secondary, QStringLiteral("folder"),
                                          DashboardText::open.in(language));
    open->setObjectName(QStringLiteral("dashboardOpenSaveFolder"));
    open->setToolTip(DashboardText::openSaveFolder.in(language));
    open->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The location is captured by value because the local is gone by the time of the click. The
    // button therefore opens the folder whose path this row displays.
    connect(open, &QAbstractButton::clicked, this,
            [this, location] {
                openCaptureFolderOrAsk(*this, sources_.folders, location.folder, location.displayPath);
            });
    layout->addWidget(open, 0, Qt::AlignVCenter);
    return row;
}

QWidget* DesignedDashboardPage::buildQuickActions()
{
    const AppStrings strings = this->strings();
    const AppLanguage language = strings.language;
    // The setter only stores the value. The quickRegionCaptureChanged signal watched in the
    // constructor brings the rebuild, which also renews the accessible description set below from
    // the value at build time.
    auto* quick = new DesignedToggleRow(
        DashboardText::quickCapture.in(language), DashboardText::quickCaptureDetail.in(language),
        QStringLiteral("bolt.fill"),
        Binding<bool>{[this] { return settings().quickRegionCapture(); },
                      [this](const bool& on) { settings().setQuickRegionCapture(on); }});
    quick->setMinimumHeight(kSettingsRowHeight);
    quick->toggle()->setAccessibleDescription(onOff(settings().quickRegionCapture()));

    auto* grid = new QWidget;
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setVerticalSpacing(8);
    struct Button {
        AppStringKey title;
        const char* symbol;
        std::function<void()> action;
    };
    // The order decides the place in the grid below. Region, window and full display share the
    // logged path through requestDashboardCapture(), while the others call their targets directly.
    const Button buttons[] = {
        {AppStringKey::region, "selection.pin.in.out", [this] { requestDashboardCapture(CaptureAction::region); }},
        {AppStringKey::window, "macwindow", [this] { requestDashboardCapture(CaptureAction::window); }},
        {AppStringKey::colorPicker, "eyedropper", [this] { sources_.actions.requestColorPicker(); }},
        {AppStringKey::lastCapture, "clock.arrow.circlepath", [this] { sources_.actions.openRecentCapture(); }},
        {AppStringKey::fullDisplay, "display", [this] { requestDashboardCapture(CaptureAction::fullDisplay); }},
        {AppStringKey::scrolling, "rectangle.stack.badge.plus",
         [this] { sources_.captures.startScrollingCapture(nullptr, CaptureOrigin::ownWindow); }},
    };
    int index = 0;
    for (const Button& b : buttons) {
        auto* button = new DashboardCompactActionButton(strings.text(b.title), QString::fromLatin1(b.symbol));
        // connect() stores its own copy of the function, so the handler stays valid after the
        // local array is destroyed.
        connect(button, &QAbstractButton::clicked, this, b.action);
        // Fills two columns row by row: index 0 goes to row 0, column 0, index 3 (last capture) to
        // row 1, column 1, and index 5 (scrolling) to row 2, column 1.
        layout->addWidget(button, index / 2, index % 2);
        ++index;
    }
    // Equal stretch shares the spare width evenly between the columns, whatever the length of the
    // titles.
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    return column({quick, new DesignedDivider, grid});
}

QWidget* DesignedDashboardPage::buildCommonSettings()
{
    const AppStrings strings = this->strings();
    const AppLanguage language = strings.language;
    const bool presentation = settings().screenshotStyle().presentationCardEnabled();
    // Rows over the program's actions never store anything themselves: the page is drawn again from what
    // the action left behind, so a refused change flips back.
    const Binding<bool> rows[] = {
        {[this] { return sources_.launchAtLogin.launchAtLogin(); },
         [this](const bool& on) {
             sources_.launchAtLogin.setLaunchAtLogin(on);
             // Scheduled explicitly, because a refused change that emits no signal would otherwise
             // leave the switch in the position the user gave it. The open annotation row needs no
             // such call, since its setter's change signal is watched.
             scheduleRebuild();
         }},
        {[this] { return settings().openAnnotation(); }, [this](const bool& on) { settings().setOpenAnnotation(on); }},
        {[this] { return settings().screenshotStyle().presentationCardEnabled(); },
         [this](const bool& on) {
             sources_.actions.setPresentationCardEnabled(on);
             scheduleRebuild();
         }},
    };
    const QString titles[] = {strings.text(AppStringKey::launchAtLogin), DashboardText::openAnnotation.in(language),
                              DashboardText::extraShadow.in(language)};
    const QString details[] = {DashboardText::readyAfterLogin.in(language),
                               DashboardText::openAnnotationDetail.in(language),
                               DashboardText::extraShadowDetail.in(language)};
    const char* symbols[] = {"power", "pencil.and.outline", "sparkles"};
    const bool values[] = {sources_.launchAtLogin.launchAtLogin(), settings().openAnnotation(), presentation};
    auto* widget = new QWidget;
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < 3; ++i) {
        // A divider goes before each row but the first, so three rows get two dividers and none at
        // the card's edges.
        if (i > 0) {
            layout->addWidget(new DesignedDivider);
        }
        auto* row = new DesignedToggleRow(titles[i], details[i], QString::fromLatin1(symbols[i]), rows[i]);
        row->setMinimumHeight(kSettingsRowHeight);
        row->toggle()->setAccessibleDescription(onOff(values[i]));
        layout->addWidget(row);
    }
    return widget;
}

} // namespace tavrinox
