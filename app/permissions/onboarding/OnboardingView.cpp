/*
 * Draws the first-run setup as two stacked pages: a column with the current step and a completion
 * screen. The column's header and footer are built once, while the card between them is thrown
 * away and rebuilt for each step. Clicks go to OnboardingFlow, and its signals and those of the
 * models come back either as a queued rebuild or as a refresh in place. Pointers into the card are
 * cleared at every rebuild, so the refresh methods test them and can run whatever step is showing.
 * A rebuild waits while a shortcut is being recorded.
 */
#include "app/permissions/onboarding/OnboardingView.h"

#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include "app/foundation/design/AccessibilityPreferences.h"
#include "app/foundation/design/TavrinoxButton.h"
#include "app/foundation/design/TavrinoxColor.h"
#include "app/foundation/design/TavrinoxFont.h"
#include "app/foundation/design/TavrinoxMotion.h"
#include "app/foundation/models/CaptureFolders.h"
#include "app/foundation/shortcuts/ShortcutRecorderView.h"
#include "app/permissions/PermissionStatusController.h"
#include "app/permissions/onboarding/OnboardingConfetti.h"
#include "app/permissions/onboarding/OnboardingFlow.h"
#include "app/permissions/onboarding/OnboardingShortcutText.h"
#include "app/permissions/onboarding/OnboardingTexts.h"
#include "app/permissions/onboarding/OnboardingWidgets.h"
#include "app/settings/InterfaceTexts.h"
#include "app/ui/components/ComponentSupport.h"
#include "app/ui/components/DesignedSection.h"
#include "app/ui/components/DesignedTiles.h"
#include "app/ui/components/KeycapPill.h"
#include "app/ui/components/TavrinoxAppIcon.h"

namespace tavrinox {

namespace {

// Every step that gets a dot, in their order from left to right. The flow's own list may be
// shorter, so positions shown to the user are taken from that list and not from this one.
constexpr OnboardingStep kSteps[] = {OnboardingStep::permissions, OnboardingStep::shortcuts,
                                     OnboardingStep::saveLocation, OnboardingStep::launchAtLogin};
constexpr CaptureAction kTileActions[] = {CaptureAction::region, CaptureAction::window, CaptureAction::fullDisplay};

// Region has no case of its own and takes the default symbol, as would an action added to the
// tiles without one.
QString tileSymbol(CaptureAction action)
{
    switch (action) {
    case CaptureAction::window:
        return QStringLiteral("macwindow");
    case CaptureAction::fullDisplay:
        return QStringLiteral("display");
    default:
        return QStringLiteral("selection.pin.in.out");
    }
}

// Returned without a parent: the caller has to add it to a layout, whose widget then owns and
// deletes it. Wrapping lets long translations grow downwards instead of widening the card.
TokenLabel* wrappingLabel(const QString& text, const QFont& font, DynamicColor color)
{
    auto* label = new TokenLabel(text, font, std::move(color));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return label;
}

QWidget* divider() { return new DesignedDivider; }

} // namespace

// The flow and the key-press value are children of the view, not of a card, because both have to
// survive the cards that use them.
OnboardingView::OnboardingView(AppSettings& settings, PermissionStatusController& permissions,
                               NotificationDeliveryController& notifications, OnboardingSources setup,
                               QWidget* parent)
    : QWidget(parent), flow_(new OnboardingFlow(settings, permissions, notifications, setup, this)),
      keyPress_(new MotionValue(TavrinoxMotion::Style::keyPress, 0, this))
{
    setObjectName(QStringLiteral("tavrinox.onboarding"));
    setFixedSize(kSize);
    // Comes before the connections and the first refreshes, which reach into the card's layout,
    // the dots, the counter and the back button.
    buildFrame();

    connect(&progress(), &OnboardingProgress::stepChanged, this, &OnboardingView::scheduleRebuild);
    // The header is relabelled at once because the queued rebuild may be held back by a running
    // recording; the card follows with that rebuild.
    connect(&sources().texts, &InterfaceTexts::changed, this, [this] {
        refreshHeader();
        scheduleRebuild();
    });
    // Updated in place: a card rebuilt under the pointer would swallow the click in progress.
    connect(&flow_->permissions(), &PermissionStatusController::permissionSnapshotChanged, this, [this] {
        refreshHeader();  // the screen-capture step counts only while access is missing
        refreshChrome();
        refreshPermissionHero();
    });
    // Only the permissions card shows the restart hint. The test uses cardStep_, the step the card
    // was built for, since a step change queues its own rebuild anyway.
    connect(&progress(), &OnboardingProgress::permissionRestartPendingChanged, this, [this] {
        if (cardStep_ == OnboardingStep::permissions) {
            scheduleRebuild();
        }
    });
    // The path and the button that keeps it are created only with a bookmark, so a new folder
    // needs a new card rather than a changed label.
    connect(&sources().folders, &CaptureFolders::saveDirectoryChanged, this, [this] {
        if (cardStep_ == OnboardingStep::saveLocation) {
            scheduleRebuild();
        }
    });
    // Refreshed in place, because a rebuild here would replace the recorder that has just
    // delivered the shortcut.
    connect(&sources().shortcuts, &ShortcutBindings::changed, this, &OnboardingView::refreshShortcutSection);
    connect(flow_, &OnboardingFlow::changed, this, &OnboardingView::refreshChrome);
    // Showing the setup a second time has to leave the completion screen of the previous run;
    // hiding it needs no work here.
    connect(&progress(), &OnboardingProgress::presentedChanged, this, [this] {
        if (progress().isPresented()) {
            showSteps();
        }
    });
    connect(flow_, &OnboardingFlow::defaultCaptureMethodChanged, this, &OnboardingView::refreshTiles);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState appState) {
        // A permission changed elsewhere is noticed when the user comes back.
        if (appState == Qt::ApplicationActive && isVisible() && progress().isPresented()) {
            flow_->checkPermissionQuietly();
        }
    });

    // Built directly, not through scheduleRebuild, so the view is complete before it is first
    // shown. The card comes first: refreshChrome fills the message label and sets the primary
    // button that rebuildCard creates.
    rebuildCard(false);
    refreshHeader();
    refreshChrome();
}

OnboardingView::~OnboardingView() = default;

const AppStrings& OnboardingView::strings() const { return sources().texts.strings(); }

// The current page is the only record of this state, so it cannot disagree with what is on screen.
// refreshChrome compares it with the flow's wish.
bool OnboardingView::showsCompletion() const { return pages_->currentWidget() == completion_; }

// Creates what outlives the cards: both pages, the header, the empty stage and the footer. Texts
// stay empty here, since refreshHeader sets them and sets them again when the language changes.
void OnboardingView::buildFrame()
{
    pages_ = new QStackedLayout(this);
    pages_->setContentsMargins(0, 0, 0, 0);

    column_ = new QWidget;
    auto* outer = new QHBoxLayout(column_);
    outer->setContentsMargins(34, 28, 34, 24);
    outer->setSpacing(0);
    auto* content = new QWidget;
    content->setMaximumWidth(kContentMaxWidth);
    outer->addWidget(content, 1, Qt::AlignHCenter);
    auto* rows = new QVBoxLayout(content);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);

    auto* header = new QWidget;
    header->setFixedHeight(36);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->setSpacing(10);
    headerRow->addWidget(new TavrinoxAppIcon(28, 7), 0, Qt::AlignVCenter);
    productName_ = new TokenLabel(QStringLiteral("Tavrinox"), TavrinoxFont::footnoteSemibold(),
                                  TavrinoxColor::textPrimary());
    headerRow->addWidget(productName_, 0, Qt::AlignVCenter);
    headerRow->addStretch(1);
    counter_ = new TokenLabel(QString(), TavrinoxFont::caption(), TavrinoxColor::textSecondary());
    counter_->setObjectName(QStringLiteral("tavrinox.onboarding.counter"));
    headerRow->addWidget(counter_, 0, Qt::AlignVCenter);
    rows->addWidget(header);

    auto* stage = new QWidget;
    stageLayout_ = new QVBoxLayout(stage);
    stageLayout_->setContentsMargins(0, 20, 0, 20);
    stageLayout_->setSpacing(0);
    // The card sits between these two, centred in the height left by the header and footer.
    stageLayout_->addStretch(1);
    // Two equal stretches share the spare height, and index 1, where rebuildCard inserts the card,
    // lies between them.
    stageLayout_->addStretch(1);
    rows->addWidget(stage, 1);

    auto* footer = new QWidget;
    footer->setFixedHeight(54);
    auto* footerColumn = new QVBoxLayout(footer);
    footerColumn->setContentsMargins(0, 0, 0, 0);
    footerColumn->setSpacing(6);
    auto* rail = new QHBoxLayout;
    rail->setSpacing(0);
    rail->addStretch(1);
    int position = 1;
    for (OnboardingStep step : kSteps) {
        auto* dot = new StepDot;
        // Object names number all four dots, while the spoken labels count only the steps in use.
        // If the permissions step drops out, the shortcuts dot is still named step.2 but is
        // announced as "Step 1".
        dot->setObjectName(QStringLiteral("tavrinox.onboarding.step.%1").arg(position));
        // The step is captured by value, so each dot keeps its own after the loop has moved on.
        connect(dot, &QAbstractButton::clicked, this, [this, step] { flow_->goToStep(step); });
        dots_.insert(step, dot);
        rail->addWidget(dot);
        ++position;
    }
    rail->addStretch(1);
    footerColumn->addLayout(rail);
    back_ = new PlainTextButton(QString(), QSize(64, 24));
    back_->setObjectName(QStringLiteral("tavrinox.onboarding.back"));
    connect(back_, &QAbstractButton::clicked, flow_, &OnboardingFlow::goBack);
    footerColumn->addWidget(back_, 0, Qt::AlignHCenter);
    footerColumn->addStretch(1);
    rows->addWidget(footer);
    pages_->addWidget(column_);

    completion_ = new QWidget;
    completion_->setObjectName(QStringLiteral("tavrinox.onboarding.completion"));
    pages_->addWidget(completion_);
}

// Merges requests: a step change and a language change within one event set the flag once and
// cause a single rebuild, which reads the state as it is when the timer fires.
void OnboardingView::scheduleRebuild()
{
    if (rebuildScheduled_) {
        return;
    }
    rebuildScheduled_ = true;
    // Queued: a rebuild must never delete the button whose click is still being handled.
    QTimer::singleShot(0, this, [this] {
        // Cleared before the work, so that a request raised during the rebuild queues another one
        // instead of being swallowed.
        rebuildScheduled_ = false;
        // Replacing the card now would delete the recorder in the middle of a key combination. The
        // request is remembered, and the recordingChanged handler queues it again.
        if (recorder_ && recorder_->isRecording()) {
            rebuildWaitsForRecorder_ = true;  // rebuilt when the recording ends
            return;
        }
        // Fades only when the step differs from the one on the card; a new language or folder on
        // the same step swaps the card without animation.
        rebuildCard(progress().step() != cardStep_);
        refreshHeader();
        refreshChrome();
    });
}

// Replaces the card with a new one for the current step. Callers run refreshHeader and
// refreshChrome afterwards, because the new button and message label start in a neutral state.
void OnboardingView::rebuildCard(bool crossFade)
{
    const OnboardingStep step = progress().step();
    const AppLanguage language = interfaceLanguage();
    if (card_) {
        // Hidden at once so that it takes no room in the stage, but deleted later, when control is
        // back in the event loop and none of its own handlers can still be running.
        card_->hide();
        card_->deleteLater();
    }
    // These exist on some steps only, so a pointer left from the old card would soon point to a
    // deleted widget. The title, subtitle, message and primary button need no clearing, as every
    // card creates them again below.
    permissionHero_ = nullptr;
    keyboardVisual_ = nullptr;
    tiles_.clear();
    recorder_ = nullptr;
    recorderCaps_ = nullptr;
    shortcutDescription_ = nullptr;
    shortcutStatus_ = nullptr;
    restartHint_ = nullptr;
    useCurrentLocation_ = nullptr;
    notNow_ = nullptr;
    cardStep_ = step;

    auto* card = new QWidget;
    card->setObjectName(QStringLiteral("tavrinox.onboarding.card.") + rawValue(step));
    card->setFixedWidth(kMainColumnMaxWidth);
    auto* stack = new QVBoxLayout(card);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(20);

    auto* intro = new QVBoxLayout;
    intro->setSpacing(14);
    QWidget* hero = buildHero(step);
    // The same height for every picture keeps the title at the same distance from the card's top
    // on each step.
    hero->setFixedHeight(82);
    intro->addWidget(hero);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(10);
    title_ = wrappingLabel(OnboardingTexts::stepTitle(step, language), TavrinoxFont::largeTitle(),
                           TavrinoxColor::textPrimary());
    title_->setObjectName(QStringLiteral("tavrinox.onboarding.title"));
    // Caps the heading at three lines with 2 pixels to spare: a line spacing of 40 would give 3 *
    // 40 + 2 = 122.
    title_->setMaximumHeight(3 * QFontMetrics(TavrinoxFont::largeTitle()).lineSpacing() + 2);
    titles->addWidget(title_);
    subtitle_ = wrappingLabel(OnboardingTexts::stepSubtitle(step, language), TavrinoxFont::body(),
                              TavrinoxColor::textSecondary());
    titles->addWidget(subtitle_);
    intro->addLayout(titles);
    stack->addLayout(intro);

    auto* panel = new StepPanel;
    auto* panelStack = new QVBoxLayout(panel);
    panelStack->setContentsMargins(0, 0, 0, 0);
    panelStack->setSpacing(0);
    panelStack->addWidget(buildBody(step));
    stack->addWidget(panel);

    // Hidden or filled by refreshChrome, depending on whether the flow has a message.
    message_ = wrappingLabel(QString(), TavrinoxFont::footnote(), TavrinoxColor::danger());
    message_->setObjectName(QStringLiteral("tavrinox.onboarding.message"));
    stack->addWidget(message_);

    auto* actions = new QVBoxLayout;
    actions->setSpacing(16);
    primary_ = new TavrinoxButton(TavrinoxButton::Kind::primary, OnboardingTexts::primaryButtonTitle(step, strings()));
    primary_->setObjectName(QStringLiteral("tavrinox.onboarding.primary"));
    primary_->setFixedSize(230, 42);
    // No step is passed along, so the same connection serves every card.
    connect(primary_, &QAbstractButton::clicked, flow_, &OnboardingFlow::performPrimaryAction);
    actions->addWidget(primary_, 0, Qt::AlignHCenter);
    // The last step asks for consent, so it also needs a way to finish without giving it.
    if (step == OnboardingStep::launchAtLogin) {
        notNow_ = new PlainTextButton(OnboardingTexts::notNow.in(language), QSize());
        notNow_->setObjectName(QStringLiteral("tavrinox.onboarding.notNow"));
        connect(notNow_, &QAbstractButton::clicked, flow_, &OnboardingFlow::finishWithoutLaunchAtLogin);
        actions->addWidget(notNow_, 0, Qt::AlignHCenter);
    }
    stack->addLayout(actions);

    // An old card awaiting deletion may still be in the layout; it is hidden and moves to index 2,
    // so it does not disturb the centring.
    stageLayout_->insertWidget(1, card, 0, Qt::AlignHCenter);
    card_ = card;
    // Fills the labels and the tile selection that the shortcuts body leaves blank. On other steps
    // both calls find null pointers or an empty map and change nothing.
    refreshShortcutSection();
    refreshTiles();

    // Without an animation for this style no effect is installed, and the card appears fully
    // opaque straight away.
    if (crossFade && TavrinoxMotion::animation(TavrinoxMotion::Style::standard)) {
        auto* effect = new QGraphicsOpacityEffect(card);
        effect->setOpacity(0);
        card->setGraphicsEffect(effect);
        // Owned by the effect, which belongs to the card, so a card replaced in the middle of its
        // fade takes both with it.
        auto* fade = new MotionValue(TavrinoxMotion::Style::standard, 0, effect);
        connect(fade, &MotionValue::valueChanged, effect, [card, effect, fade](double value) {
            effect->setOpacity(value);
            if (value >= 1 && !fade->isAnimating()) {
                card->setGraphicsEffect(nullptr);  // the effect is deleted with it
            }
        });
        fade->setTarget(1);
    }
}

// Builds the picture above the title and, for the two steps whose picture changes later, keeps a
// pointer to it for the refresh methods.
QWidget* OnboardingView::buildHero(OnboardingStep step)
{
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    switch (step) {
    case OnboardingStep::permissions: {
        permissionHero_ = new SymbolView(QStringLiteral("lock.shield"), 58, QFont::DemiBold, TavrinoxColor::accent());
        permissionHero_->setObjectName(QStringLiteral("tavrinox.onboarding.permissionHero"));
        // Run right after the pointer is set, so that a card built with access already granted
        // starts with the check mark and not the lock.
        refreshPermissionHero();
        row->addWidget(permissionHero_, 0, Qt::AlignCenter);
        break;
    }
    case OnboardingStep::shortcuts:
        // Shows the shortcut in effect, so a default is pictured even when nothing is stored. The
        // view's key-press value is handed over by reference, which lets the pulse carry on across
        // rebuilt cards.
        keyboardVisual_ = new KeyboardVisual(
            keyboardVisualKeys(effectiveShortcut(sources().shortcuts.shortcuts(), CaptureAction::region)), *keyPress_);
        keyboardVisual_->setObjectName(QStringLiteral("tavrinox.onboarding.keyboard"));
        row->addWidget(keyboardVisual_, 0, Qt::AlignCenter);
        break;
    case OnboardingStep::saveLocation:
        row->addWidget(new SymbolView(QStringLiteral("folder"), 52, QFont::Normal, TavrinoxColor::textPrimary()), 0,
                       Qt::AlignCenter);
        break;
    case OnboardingStep::launchAtLogin:
        row->addWidget(new SymbolView(QStringLiteral("power"), 70, QFont::DemiBold, TavrinoxColor::textPrimary()), 0,
                       Qt::AlignCenter);
        break;
    }
    return box;
}

QWidget* OnboardingView::buildBody(OnboardingStep step)
{
    switch (step) {
    case OnboardingStep::permissions:
        return buildPermissionsBody();
    case OnboardingStep::shortcuts:
        return buildShortcutsBody();
    case OnboardingStep::saveLocation:
        return buildSaveLocationBody();
    case OnboardingStep::launchAtLogin:
        return buildLaunchAtLoginBody();
    }
    // An empty widget rather than null for an unmatched step, as the result goes straight into the
    // panel's layout.
    return new QWidget;
}

QWidget* OnboardingView::buildPermissionsBody()
{
    const AppLanguage language = interfaceLanguage();
    auto* body = new QWidget;
    auto* stack = new QVBoxLayout(body);
    stack->setContentsMargins(20, 20, 20, 20);
    stack->setSpacing(16);
    stack->addWidget(new OnboardingInfoRow(strings().text(AppStringKey::screenRecording),
                                           QStringLiteral("record.circle")));
    stack->addWidget(wrappingLabel(OnboardingTexts::permissionExplanation.in(language), TavrinoxFont::body(),
                                   TavrinoxColor::textSecondary()));
    stack->addWidget(divider());
    stack->addWidget(new OnboardingInfoRow(OnboardingTexts::notificationsTitle.in(language), QStringLiteral("bell")));
    stack->addWidget(wrappingLabel(OnboardingTexts::notificationsExplanation.in(language), TavrinoxFont::body(),
                                   TavrinoxColor::textSecondary()));
    // The hint is decided at build time; a later change of the pending flag rebuilds this card,
    // which adds or removes it.
    if (progress().permissionRestartPending()) {
        restartHint_ = wrappingLabel(strings().text(AppStringKey::onboardingPermissionRestartHint),
                                     TavrinoxFont::body(), TavrinoxColor::textSecondary());
        restartHint_->setObjectName(QStringLiteral("tavrinox.onboarding.restartHint"));
        stack->addWidget(restartHint_);
    }
    return body;
}

// Lays out the tiles above the recorder and leaves the selection, description and status blank.
// rebuildCard fills them once the whole card exists.
QWidget* OnboardingView::buildShortcutsBody()
{
    const AppLanguage language = interfaceLanguage();
    auto* body = new QWidget;
    auto* stack = new QVBoxLayout(body);
    // Tighter than the other bodies: this one holds two blocks, and the card must fit the window.
    stack->setContentsMargins(14, 14, 14, 14);
    stack->setSpacing(10);

    auto* chooser = new QVBoxLayout;
    chooser->setSpacing(10);
    chooser->addWidget(new OnboardingInfoRow(OnboardingTexts::chooserTitle.in(language), QStringLiteral("viewfinder")));
    auto* tiles = new QHBoxLayout;
    tiles->setSpacing(8);
    // Equal stretch gives the three tiles the same share of the width, whatever the length of
    // their translated titles. They start unselected until refreshTiles compares them with the
    // flow's method.
    for (CaptureAction action : kTileActions) {
        auto* tile = new SelectionTile(title(action, strings()), std::nullopt, tileSymbol(action), false);
        tile->setObjectName(QStringLiteral("tavrinox.onboarding.defaultCapture.") + rawValue(action));
        connect(tile, &QAbstractButton::clicked, flow_, [this, action] { flow_->selectDefaultCapture(action); });
        tiles_.insert(action, tile);
        tiles->addWidget(tile, 1);
    }
    chooser->addLayout(tiles);
    stack->addLayout(chooser);
    stack->addWidget(divider());

    auto* recorderBlock = new QVBoxLayout;
    recorderBlock->setSpacing(6);
    recorderBlock->addWidget(new OnboardingInfoRow(OnboardingTexts::recorderTitle.in(language), QStringLiteral("keyboard")));
    recorderBlock->addWidget(wrappingLabel(OnboardingTexts::recorderHelp.in(language), TavrinoxFont::footnote(),
                                           TavrinoxColor::textSecondary()));
    recorderBlock->addWidget(buildRecorderRow(), 0, Qt::AlignHCenter);
    shortcutDescription_ = wrappingLabel(QString(), TavrinoxFont::caption(), TavrinoxColor::textSecondary());
    shortcutDescription_->setObjectName(QStringLiteral("tavrinox.onboarding.shortcutDescription"));
    recorderBlock->addWidget(shortcutDescription_);
    shortcutStatus_ = wrappingLabel(QString(), TavrinoxFont::footnote(), TavrinoxColor::danger());
    shortcutStatus_->setObjectName(QStringLiteral("tavrinox.onboarding.shortcutStatus"));
    recorderBlock->addWidget(shortcutStatus_);
    stack->addLayout(recorderBlock);

    stack->addWidget(wrappingLabel(OnboardingTexts::recorderNote.in(language), TavrinoxFont::caption(),
                                   TavrinoxColor::textSecondary()));
    return body;
}

// Puts the caps and the recorder side by side. The caps' container stays and only its contents are
// exchanged, so the recorder next to it is left alone while it listens. The fixed size keeps the
// card from shifting when caps give way to a prompt.
QWidget* OnboardingView::buildRecorderRow()
{
    const AppLanguage language = interfaceLanguage();
    auto* row = new QWidget;
    row->setFixedSize(330, 34);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    recorderCaps_ = new QWidget;
    auto* caps = new QHBoxLayout(recorderCaps_);
    caps->setContentsMargins(0, 0, 0, 0);
    caps->setSpacing(4);
    layout->addWidget(recorderCaps_, 1);

    recorder_ = new ShortcutRecorderView;
    recorder_->setObjectName(QStringLiteral("tavrinox.onboarding.shortcutRecorder"));
    recorder_->setIdleTitle(OnboardingTexts::recorderAgain.in(language));
    recorder_->setRecordingTitle(OnboardingTexts::recorderListening.in(language));
    recorder_->setEmptyTitle(strings().text(AppStringKey::setShortcut));
    recorder_->setAccessibilityTitle(OnboardingTexts::recorderChange.in(language));
    connect(recorder_, &ShortcutRecorderView::shortcutRecorded, this,
            [this](const Shortcut& shortcut) { flow_->recordDefaultShortcut(shortcut); });
    // Runs at both the start and the end of a recording: the bindings are told first, then the
    // caps switch between the prompt and the keys.
    connect(recorder_, &ShortcutRecorderView::recordingChanged, this, [this](bool recording) {
        sources().shortcuts.setRecording(recording);
        refreshRecorderCaps();
        // Picks up a rebuild that was held back. It is queued again rather than run here, since
        // this handler is called by the recorder that the rebuild deletes.
        if (!recording && rebuildWaitsForRecorder_) {
            rebuildWaitsForRecorder_ = false;
            scheduleRebuild();
        }
    });
    layout->addWidget(recorder_, 0, Qt::AlignVCenter);
    return row;
}

QWidget* OnboardingView::buildSaveLocationBody()
{
    const AppLanguage language = interfaceLanguage();
    auto* body = new QWidget;
    auto* stack = new QVBoxLayout(body);
    stack->setContentsMargins(20, 20, 20, 20);
    stack->setSpacing(14);
    stack->addWidget(new OnboardingInfoRow(OnboardingTexts::folderTitle.in(language), QStringLiteral("folder")));
    stack->addWidget(wrappingLabel(OnboardingTexts::folderExplanation.in(language), TavrinoxFont::body(),
                                   TavrinoxColor::textSecondary()));
    // Without a bookmark there is no current folder to show or keep, so the primary button, which
    // asks for a folder, is then the card's only choice.
    if (sources().folders.hasSaveDirectoryBookmark()) {
        auto* path = wrappingLabel(sources().folders.saveDirectoryDisplayPath(), TavrinoxFont::body(),
                                   TavrinoxColor::textSecondary());
        path->setObjectName(QStringLiteral("tavrinox.onboarding.savePath"));
        path->setTextInteractionFlags(Qt::TextSelectableByMouse);
        stack->addWidget(path);
        useCurrentLocation_ =
            new TavrinoxButton(TavrinoxButton::Kind::secondary, OnboardingTexts::useCurrentLocation.in(language));
        useCurrentLocation_->setObjectName(QStringLiteral("tavrinox.onboarding.useCurrentLocation"));
        connect(useCurrentLocation_, &QAbstractButton::clicked, flow_, &OnboardingFlow::useCurrentSaveLocation);
        stack->addWidget(useCurrentLocation_, 0, Qt::AlignHCenter);
    }
    return body;
}

// Holds text only; the answers are the primary button and the "Not now" button that rebuildCard
// puts under the panel.
QWidget* OnboardingView::buildLaunchAtLoginBody()
{
    const AppLanguage language = interfaceLanguage();
    auto* body = new QWidget;
    auto* stack = new QVBoxLayout(body);
    stack->setContentsMargins(20, 20, 20, 20);
    stack->setSpacing(16);
    stack->addWidget(wrappingLabel(OnboardingTexts::launchQuestion.in(language), TavrinoxFont::rowTitle(),
                                   TavrinoxColor::textPrimary()));
    stack->addWidget(wrappingLabel(OnboardingTexts::launchExplanation.in(language), TavrinoxFont::body(),
                                   TavrinoxColor::textSecondary()));
    return body;
}

// Swaps the symbol in the existing widget. It is called on every permission snapshot, so on the
// other steps the null check ends it.
void OnboardingView::refreshPermissionHero()
{
    if (!permissionHero_) {
        return;
    }
    if (flow_->permissions().permissionSnapshot().screenCaptureGranted) {
        permissionHero_->setSymbol(QStringLiteral("checkmark.shield.fill"), TavrinoxColor::success());
    } else {
        permissionHero_->setSymbol(QStringLiteral("lock.shield"), TavrinoxColor::accent());
    }
}

// Brings the keyboard picture, recorder, description and status line up to date with the bindings,
// without replacing the card.
void OnboardingView::refreshShortcutSection()
{
    const Shortcut effective = effectiveShortcut(sources().shortcuts.shortcuts(), CaptureAction::region);
    if (keyboardVisual_) {
        keyboardVisual_->setKeys(keyboardVisualKeys(effective));
    }
    if (!recorder_) {
        return;
    }
    const ShortcutStatusInputs inputs{sources().shortcuts.updateErrors(), sources().shortcuts.probeMessages(),
                                      sources().shortcuts.reports(), strings()};
    // The recorder gets only what is stored, unlike the picture and the description, which fall
    // back to a default. With nothing stored it receives nullopt, while the picture still shows
    // the default keys.
    const auto stored = sources().shortcuts.shortcuts().constFind(rawValue(CaptureAction::region));
    recorder_->setShortcut(stored == sources().shortcuts.shortcuts().constEnd() ? std::nullopt : std::optional<Shortcut>(*stored));
    // The status goes into the accessibility hint in every case, but into the visible line only
    // when there is a problem: a mere probe result is left out of the card.
    recorder_->setAccessibilityHint(shortcutStatusMessage(inputs, CaptureAction::region));
    shortcutDescription_->setText(shortcutDescription(effective));
    const bool problem = showsShortcutProblem(inputs, CaptureAction::region);
    shortcutStatus_->setText(problem ? shortcutStatusMessage(inputs, CaptureAction::region) : QString());
    shortcutStatus_->setVisible(problem);
    refreshRecorderCaps();
}

void OnboardingView::refreshRecorderCaps()
{
    if (!recorderCaps_) {
        return;
    }
    QLayout* layout = recorderCaps_->layout();
    // takeAt detaches an item without deleting anything, so the widget and its item are freed
    // separately. The closing stretch has no widget, and deleting null does nothing.
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const AppLanguage language = interfaceLanguage();
    const auto stored = sources().shortcuts.shortcuts().constFind(rawValue(CaptureAction::region));
    // The cast holds because buildRecorderRow gives this container a QHBoxLayout.
    auto* row = static_cast<QHBoxLayout*>(layout);
    // Needs no null check of its own: the caps and the recorder are created together and cleared
    // together, so the test at the top covers both.
    if (recorder_->isRecording()) {
        row->addWidget(new TokenLabel(OnboardingTexts::recorderPress.in(language), TavrinoxFont::footnote(),
                                      TavrinoxColor::textSecondary()));
    } else if (stored == sources().shortcuts.shortcuts().constEnd()) {
        row->addWidget(new TokenLabel(strings().text(AppStringKey::setShortcut), TavrinoxFont::footnote(),
                                      TavrinoxColor::textSecondary()));
    } else {
        // One pill for each cap of the keyboard picture, so Ctrl, Shift and S give three pills in
        // that order; the picture's widths are not used.
        for (const ShortcutVisualKey& key : keyboardVisualKeys(*stored)) {
            row->addWidget(new KeycapPill(key.label));
        }
    }
    // Keeps the caps to the left; the next refresh removes it along with them.
    row->addStretch(1);
}

// Compares each tile with the flow's method by raw value, so at most the matching tile is
// selected, and none is when the method is not on offer.
void OnboardingView::refreshTiles()
{
    const QString method = flow_->defaultCaptureMethod();
    for (auto it = tiles_.cbegin(); it != tiles_.cend(); ++it) {
        it.value()->setSelected(method == rawValue(it.key()));
    }
}

// Counts within the flow's list, not within kSteps: with the permissions step gone, the shortcuts
// step reads "Step 1 of 3". A dot whose step is not in the list gets an empty name.
void OnboardingView::refreshHeader()
{
    const QList<OnboardingStep> steps = flow_->steps();
    counter_->setText(OnboardingTexts::stepCounter(int(steps.indexOf(progress().step())) + 1, int(steps.size()),
                                                   interfaceLanguage()));
    back_->setText(OnboardingTexts::back.in(interfaceLanguage()));
    // The label's length changes with the language, so the layout is asked to read the button's
    // size again.
    back_->updateGeometry();
    for (OnboardingStep step : kSteps) {
        const qsizetype position = steps.indexOf(step) + 1;
        dots_.value(step)->setAccessibleName(
            position > 0 ? OnboardingTexts::stepDotAccessibilityLabel(int(position), interfaceLanguage()) : QString());
    }
}

// Sets everything that follows the flow's state but needs no new widget: buttons, dots and
// message. It also notices the end of the setup and switches to the completion screen.
void OnboardingView::refreshChrome()
{
    const OnboardingStep step = progress().step();
    const bool performing = flow_->isPerformingAction();
    if (primary_) {
        primary_->setEnabled(!performing);
    }
    const QList<OnboardingStep> steps = flow_->steps();
    // Relies on the flow listing at least one step, since constFirst must not be called on an
    // empty list.
    const bool first = steps.constFirst() == step;
    back_->setEnabled(!first && !performing);
    back_->setInvisible(first);
    for (OnboardingStep dotStep : kSteps) {
        StepDot* dot = dots_.value(dotStep);
        dot->setVisible(steps.contains(dotStep));  // a step that passes by itself has no dot
        dot->setCurrent(dotStep == step);
        // The flow decides which steps can be jumped to; a locked dot stays in view but takes no
        // clicks.
        dot->setEnabled(!flow_->isStepLocked(dotStep));
        dot->setAccessibleDescription(dotStep == step ? QStringLiteral("selected") : QString());
    }
    if (message_) {
        const auto& message = flow_->actionMessage();
        message_->setText(message.value_or(QString()));
        message_->setVisible(message.has_value());
    }
    // The flow can report changes again after completion, so the second test keeps the completion
    // page from being filled twice.
    if (flow_->showsCompletion() && !showsCompletion()) {
        showCompletionView();
    }
}

// Expects completion_ to be the bare widget left by buildFrame or showSteps, because a widget
// accepts only one layout.
void OnboardingView::showCompletionView()
{
    const AppLanguage language = interfaceLanguage();
    if (!AccessibilityPreferences::reduceMotion()) {
        confetti_ = new OnboardingConfetti(flow_->celebrationStarted(), completion_);
        // Stands outside the layout, so it needs its size set by hand and covers the whole window,
        // margins included.
        confetti_->setGeometry(QRect(QPoint(), kSize));
    }
    auto* stack = new QVBoxLayout(completion_);
    stack->setContentsMargins(34, 28, 34, 24);
    stack->setSpacing(24);
    stack->addStretch(1);
    stack->addWidget(new SymbolView(QStringLiteral("checkmark.circle.fill"), 64, QFont::Normal, TavrinoxColor::success()),
                     0, Qt::AlignHCenter);
    auto* title = wrappingLabel(OnboardingTexts::completionTitle.in(language), TavrinoxFont::largeTitle(),
                                TavrinoxColor::textPrimary());
    title->setObjectName(QStringLiteral("tavrinox.onboarding.completionTitle"));
    stack->addWidget(title);
    finish_ = new TavrinoxButton(TavrinoxButton::Kind::primary, OnboardingTexts::completionButton.in(language));
    finish_->setObjectName(QStringLiteral("tavrinox.onboarding.finish"));
    connect(finish_, &QAbstractButton::clicked, flow_, &OnboardingFlow::finishOnboarding);
    stack->addWidget(finish_, 0, Qt::AlignHCenter);
    stack->addStretch(1);
    if (confetti_) {
        confetti_->lower();  // the bottom layer: the burst plays behind the texts
    }
    // Switched last, when the page already has its contents.
    pages_->setCurrentWidget(completion_);
}

// Returns to the step cards when the setup is presented, also when no completion screen was shown
// before.
void OnboardingView::showSteps()
{
    // The completion screen is built anew for the next celebration.
    confetti_ = nullptr;
    finish_ = nullptr;
    // Taken out of the stack before its deferred deletion, so that the fresh page added below is
    // the only completion page there.
    pages_->removeWidget(completion_);
    completion_->deleteLater();
    completion_ = new QWidget;
    completion_->setObjectName(QStringLiteral("tavrinox.onboarding.completion"));
    pages_->addWidget(completion_);
    pages_->setCurrentWidget(column_);
    // The flow starts over before the queued rebuild runs, so the new card reads the reset state.
    flow_->reset();
    scheduleRebuild();
}

// Under reduced motion the value is put at 0, its starting value, so the pictured keys stay still.
void OnboardingView::startKeyPulse()
{
    if (!AccessibilityPreferences::reduceMotion()) {
        keyPress_->startPulse(1);
    } else {
        keyPress_->jumpTo(0);
    }
}

void OnboardingView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    startKeyPulse();
    // Access may have changed while the view was hidden, so it is checked again on each showing,
    // but only while the setup is actually presented.
    if (progress().isPresented()) {
        flow_->checkPermissionQuietly();
    }
}

void OnboardingView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Nobody sees the pulse of a hidden view; showEvent starts it again.
    keyPress_->stop();
}

void OnboardingView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The colour is resolved for this widget at each paint rather than stored.
    painter.fillRect(rect(), TavrinoxColor::pageBackground().resolve(this));
}

} // namespace tavrinox
