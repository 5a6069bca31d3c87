/*
 * Builds the General page as four titled cards, for language, text recognition, appearance and
 * system, from the settings, the login model and the permission state. Signals from those three
 * objects lead to a new build, so a value read while building stays current until the next one.
 * Choices go out through the setters and come back as changed signals; the two login rows and the
 * taskbar row also ask for a rebuild themselves. Small helpers at the top make the picker rows,
 * the wrapped notes and the plain information notes that the cards share.
 */
#include "app/ui/settings/DesignedGeneralPage.h"

#include "app/permissions/onboarding/OnboardingService.h"

#include "app/permissions/PermissionStatusController.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "app/foundation/design/SymbolIcon.h"
#include "app/foundation/design/TavrinoxFont.h"
#include "app/foundation/models/LaunchAtLoginModel.h"
#include "app/permissions/onboarding/OnboardingService.h"
#include "app/settings/AppSettings.h"
#include "app/ui/components/ComponentSupport.h"
#include "app/ui/components/DesignedCard.h"
#include "app/ui/components/DesignedIcon.h"
#include "app/ui/components/DesignedPage.h"
#include "app/ui/components/DesignedRows.h"
#include "app/ui/components/DesignedSection.h"
#include "app/ui/components/MenuChoice.h"
#include "app/ui/components/TavrinoxSymbolButton.h"
#include "app/ui/components/WrappedTextBlock.h"
#include "app/ui/settings/GeneralPageTexts.h"

namespace tavrinox {
namespace {

// A picker row: a menu row whose pull-down has a fixed width and names its own choice.
DesignedMenuRow* pickerRow(const QString& title, const QString& detail, const QString& value, const QString& symbol,
                           int pickerWidth, const QString& pickerLabel, std::function<void(QMenu&)> menu)
{
    auto* row = new DesignedMenuRow(title, detail, value, symbol, TavrinoxColor::textSecondary(), std::move(menu));
    // At least the picker's width; a longer choice widens it rather than being cut.
    row->menuButton()->setMinimumWidth(pickerWidth);
    // The value in the row says what is chosen but not what it is a choice of, so a screen reader
    // is given the picker's own name, such as the word for language.
    row->menuButton()->setAccessibleName(pickerLabel);
    return row;
}

// A wrapped note as tall as its text at the width it gets: the card's layout sizes it from its
// size hint, which assumes a wider label and cut long notes.
class WrappedNote : public TokenLabel {
public:
    using TokenLabel::TokenLabel;

protected:
    // Turns the height the text needs at the new width into the minimum height, which the
    // enclosing layout has to respect. Setting it can cause another resize, and the comparison
    // ends that chain: if a narrower note needs 60 instead of 30, the minimum becomes 60, and the
    // next resize at the same width finds 60 already set. A wider note lowers the minimum again in
    // the same way. Heights of zero or less are ignored, since Qt answers -1 when a widget has no
    // height for a width.
    void resizeEvent(QResizeEvent* event) override
    {
        TokenLabel::resizeEvent(event);
        const int height = heightForWidth(event->size().width());
        if (height > 0 && minimumHeight() != height) {
            setMinimumHeight(height);
        }
    }
};

// Puts a note under a card's row, inside a box that carries the margins. The box is at least 64
// high, of which the margins take 24, so a text of up to 40 leaves the height alone and a longer
// one makes the box grow.
QWidget* cardNote(const QString& text)
{
    auto* note = new WrappedNote(text, TavrinoxFont::caption(), TavrinoxColor::textSecondary());
    // Wrapping has to be on for the height to depend on the width, which WrappedNote relies on
    // when it is resized.
    note->setWordWrap(true);
    auto* box = new QWidget;
    box->setMinimumHeight(64);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(16, 12, 16, 12);
    // No alignment on the item: an aligned item loses its height-for-width and clips long notes.
    note->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(note);
    return box;
}

// The symbol of an information note, drawn plainly: a badge would make the note look like a row
// with a control.
class NoteSymbol : public QWidget {
public:
    explicit NoteSymbol(const QString& systemImage) : systemImage_(systemImage)
    {
        // As wide as a badge, so that with the same margin and spacing the text of a note begins
        // on the same vertical line as the text beside a DesignedIcon.
        setFixedSize(DesignedIcon::kSide, 18);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The colour is resolved in each paint for this widget and not stored, so a repaint after
        // a change of appearance picks up the colour then in force.
        SymbolIcon::paint(painter, systemImage_, rect(), 14, QFont::Normal, TavrinoxColor::textTertiary().resolve(this));
    }

private:
    QString systemImage_;
};

// A fact about the program, not a setting: no badge, no control, texts in the quieter colours.
QWidget* infoNote(const QString& title, const QString& detail, const QString& systemImage)
{
    auto* note = new QWidget;
    note->setMinimumHeight(56);
    auto* layout = new QHBoxLayout(note);
    layout->setContentsMargins(16, 10, 16, 10);
    layout->setSpacing(14);
    layout->addWidget(new NoteSymbol(systemImage), 0, Qt::AlignVCenter);
    auto* texts = new WrappedTextBlock(2);
    texts->addWidget(new TokenLabel(title, TavrinoxFont::footnoteSemibold(), TavrinoxColor::textSecondary()));
    auto* text = new TokenLabel(detail, TavrinoxFont::caption(), TavrinoxColor::textSecondary());
    text->setWordWrap(true);
    texts->addWidget(text);
    // The stretch of 1 gives the texts all the width that the fixed symbol leaves, which is the
    // width the detail wraps in.
    layout->addWidget(texts, 1, Qt::AlignVCenter);
    // Title and detail are separate labels, so the note itself carries both as one phrase, in the
    // form "title, detail", for assistive tools.
    note->setAccessibleName(title + QStringLiteral(", ") + detail);
    return note;
}

} // namespace

// The page keeps references to the model, the permissions and the onboarding service and uses them
// in handlers long after construction, so all three must outlive it.
DesignedGeneralPage::DesignedGeneralPage(AppSettings& settings, LaunchAtLoginModel& launchAtLogin,
                                         const PermissionStatusController& permissions, OnboardingService& onboarding,
                                         QWidget* parent)
    : ObservingPage(settings, parent), launchAtLogin_(launchAtLogin), permissions_(permissions),
      onboarding_(onboarding)
{
    // The braced list needs signals of one signature. The signals of the other two objects belong
    // to other classes and are therefore registered one by one below.
    for (auto signal : {&AppSettings::appearanceChanged, &AppSettings::completionSoundChanged,
                        &AppSettings::textRecognitionEngineChanged, &AppSettings::showsDockIconChanged,
                        &AppSettings::launchAtLoginSilentlyChanged}) {
        rebuildOn(&settings, signal);
    }
    rebuildOn(&launchAtLogin, &LaunchAtLoginModel::launchAtLoginChanged);
    rebuildOn(&launchAtLogin, &LaunchAtLoginModel::launchAtLoginSilentlyChanged);
    // The text of the setup row depends on the screen capture permission, so a grant or withdrawal
    // while the page is open has to redraw it.
    rebuildOn(&permissions_, &PermissionStatusController::permissionSnapshotChanged);
    // Comes last, when the references are bound and this class's build() can be reached by a
    // virtual call.
    rebuildNow();
}

// Stacks the four sections in reading order and returns a page without a parent for the caller to
// take over. The cards are made anew each time, and no member points into the old ones.
QWidget* DesignedGeneralPage::build()
{
    const AppStrings strings = this->strings();
    auto* body = new QWidget;
    auto* stack = new QVBoxLayout(body);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(18);
    stack->addWidget(new DesignedSection(strings.text(AppStringKey::language), buildLanguageCard()));
    stack->addWidget(new DesignedSection(GeneralText::textRecognition.in(strings.language), buildTextRecognitionCard()));
    stack->addWidget(new DesignedSection(strings.text(AppStringKey::appearance), buildAppearanceCard()));
    stack->addWidget(new DesignedSection(strings.text(AppStringKey::system), buildSystemCard()));
    return new DesignedPage(strings.text(AppStringKey::general), GeneralText::subtitle.in(strings.language), body);
}

// The current language's name appears twice on purpose, as the row's detail and as the value of
// its picker.
QWidget* DesignedGeneralPage::buildLanguageCard()
{
    const AppStrings strings = this->strings();
    const AppLanguage current = settings().language();
    auto* row = pickerRow(GeneralText::interfaceLanguage.in(strings.language),
                          GeneralText::languageName(current, strings), GeneralText::languageName(current, strings),
                          QStringLiteral("globe"), 170, strings.text(AppStringKey::language),
                          guardedMenu([this](QMenu& menu) {
                              // Strings and current language are read again inside the callback,
                              // so the names and the marked entry follow the state at the time the
                              // menu is filled, not the time the page was built.
                              const AppStrings s = this->strings();
                              for (AppLanguage language : kAllAppLanguages) {
                                  addMenuChoice(menu, GeneralText::languageName(language, s),
                                            language == settings().language(),
                                            [this, language] { settings().setLanguage(language); });
                              }
                          }));
    row->setObjectName(QStringLiteral("generalLanguageRow"));
    return dividedCard({row, cardNote(GeneralText::languageNote.in(strings.language))});
}

// Shows the chosen engine's summary as the detail and its title as the value, with a general note
// on the engines below.
QWidget* DesignedGeneralPage::buildTextRecognitionCard()
{
    const AppLanguage language = strings().language;
    // This value is copied into the menu's callback to mark the current entry. That copy stays
    // right because textRecognitionEngineChanged rebuilds the page, and the new row gets a new
    // copy.
    const TextRecognitionEngine engine = settings().textRecognitionEngine();
    auto* row = pickerRow(GeneralText::ocrEngine.in(language), GeneralText::engineSummary(engine, language),
                          GeneralText::engineTitle(engine, language), QStringLiteral("text.viewfinder"), 205,
                          GeneralText::ocrEngine.in(language),
                          guardedMenu([this, engine, language](QMenu& menu) {
                              for (TextRecognitionEngine choice : kAllTextRecognitionEngines) {
                                  // The handler takes its own copy of the choice, as the loop
                                  // variable has ended by the time the user picks an entry.
                                  addMenuChoice(menu, GeneralText::engineTitle(choice, language), choice == engine,
                                            [this, choice] { settings().setTextRecognitionEngine(choice); });
                              }
                          }));
    row->setObjectName(QStringLiteral("generalEngineRow"));
    return dividedCard({row, cardNote(GeneralText::engineNote.in(language))});
}

QWidget* DesignedGeneralPage::buildAppearanceCard()
{
    const AppStrings strings = this->strings();
    // The appearance is held as its raw string because the value text is looked up by it. The menu
    // must then compare raw with raw, so each choice goes through rawValue() as well.
    const QString stored = rawValue(settings().appearance());
    auto* row = new DesignedMenuRow(
        GeneralText::interfaceAppearance.in(strings.language), GeneralText::appearanceDetail.in(strings.language),
        GeneralText::appearanceValueText(stored, strings), QStringLiteral("circle.lefthalf.filled"),
        TavrinoxColor::textSecondary(), guardedMenu([this, stored](QMenu& menu) {
            const AppStrings s = this->strings();
            // Pairs each label with the value it stores, in menu order. The array lives only while
            // the callback runs, which is why the handlers below copy the appearance and do not
            // refer to it.
            const std::pair<QString, AppAppearance> choices[] = {
                {s.text(AppStringKey::followSystem), AppAppearance::system},
                {GeneralText::light.in(s.language), AppAppearance::light},
                {GeneralText::dark.in(s.language), AppAppearance::dark},
            };
            for (const auto& [label, appearance] : choices) {
                addMenuChoice(menu, label, stored == rawValue(appearance),
                          [this, appearance] { settings().setAppearance(appearance); });
            }
        }));
    row->setObjectName(QStringLiteral("generalAppearanceRow"));
    return dividedCard({row});
}

// Collects the rows on how the program starts and shows itself, with two information notes between
// the controls. The login rows work on LaunchAtLoginModel, the taskbar and sound rows on the
// settings.
QWidget* DesignedGeneralPage::buildSystemCard()
{
    const AppStrings strings = this->strings();
    const AppLanguage language = strings.language;
    // Read once, so that the text, the enabled state and the opacity of the silent start row agree
    // with each other within one build.
    const bool atLogin = launchAtLogin_.launchAtLogin();

    // Rows over the program's actions show what the action leaves behind: the page is drawn again after it.
    auto* login = new DesignedToggleRow(strings.text(AppStringKey::launchAtLogin),
                                        GeneralText::launchAtLoginDetail.in(language), QStringLiteral("power"),
                                        Binding<bool>{[this] { return launchAtLogin_.launchAtLogin(); },
                                                      [this](const bool& on) {
                                                          launchAtLogin_.setLaunchAtLogin(on);
                                                          scheduleRebuild();
                                                      }});
    login->setObjectName(QStringLiteral("generalLaunchAtLoginRow"));

    // Silent start only has a meaning when the program starts at login, so this row depends on the
    // one above. Switching login off rebuilds the page: atLogin is then false, the detail changes
    // to silentLoginOffDetail, and the row is disabled and drawn at 0.55. The handler of the login
    // row does not write the silent choice, and this toggle goes on showing whatever the model
    // reports for it.
    auto* silent = new DesignedToggleRow(
        GeneralText::silentLogin.in(language),
        (atLogin ? GeneralText::silentLoginOnDetail : GeneralText::silentLoginOffDetail).in(language),
        QStringLiteral("moon.zzz"),
        Binding<bool>{[this] { return launchAtLogin_.launchAtLoginSilently(); },
                      [this](const bool& on) {
                          launchAtLogin_.setLaunchAtLoginSilently(on);
                          scheduleRebuild();
                      }});
    silent->setObjectName(QStringLiteral("generalSilentLaunchRow"));
    silent->setEnabled(atLogin);
    // The effect fades the row as a whole, with its icon, texts and switch, so they need no dimmed
    // colours of their own. The row owns the effect and deletes it along with itself.
    auto* dim = new QGraphicsOpacityEffect(silent);
    dim->setOpacity(atLogin ? 1.0 : 0.55);
    silent->setGraphicsEffect(dim);

    auto* taskbar = new DesignedToggleRow(GeneralText::showInTaskbar.in(language),
                                          GeneralText::showInTaskbarDetail.in(language), QStringLiteral("dock.rectangle"),
                                          Binding<bool>{[this] { return settings().showsDockIcon(); },
                                                        [this](const bool& on) {
                                                            // The program follows the setting.
                                                            if (on != settings().showsDockIcon()) {
                                                                // Written only when the value differs, so a repeated
                                                                // report of the same state does not set it again.
                                                                settings().setShowsDockIcon(on);
                                                            }
                                                            // Asked for even when nothing was written, so the
                                                            // switch ends up showing the stored setting whatever
                                                            // the click did to its look.
                                                            scheduleRebuild();
                                                        }});
    taskbar->setObjectName(QStringLiteral("generalTaskbarRow"));

    // A plain setting with no action behind it: completionSoundChanged alone brings the rebuild,
    // so the handler does not ask for one.
    auto* sound = new DesignedToggleRow(
        GeneralText::completionSound.in(language), GeneralText::completionSoundDetail.in(language),
        QStringLiteral("speaker.wave.2"),
        Binding<bool>{[this] { return settings().completionSound(); },
                      [this](const bool& on) { settings().setCompletionSound(on); }});
    sound->setObjectName(QStringLiteral("generalCompletionSoundRow"));

    // The order of the list is the order on screen. Each information note is a member of the list
    // like a row, so moving a control means looking at the note beside it too.
    return dividedCard({login, silent, taskbar, buildRestartSetupRow(),
                        infoNote(GeneralText::actionBar.in(language), GeneralText::actionBarDetail.in(language),
                                 QStringLiteral("rectangle.topthird.inset.filled")),
                        sound,
                        infoNote(GeneralText::completionNotifications.in(language),
                                 GeneralText::completionNotificationsDetail.in(language), QStringLiteral("bell.badge"))});
}

// Put together by hand because its control is a push button, not a switch or a menu. Margins of 16
// and 12 and a spacing of 14 line it up with the information notes in the same card.
QWidget* DesignedGeneralPage::buildRestartSetupRow()
{
    const AppLanguage language = strings().language;
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("generalRestartSetupRow"));
    row->setMinimumHeight(76);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(14);
    layout->addWidget(new DesignedIcon(QStringLiteral("arrow.counterclockwise.circle")), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    texts->addWidget(new TokenLabel(GeneralText::restartSetup.in(language), TavrinoxFont::rowTitle(),
                                    TavrinoxColor::textPrimary()));
    // The detail promises only the steps setup will show.
    const bool asksForScreenCapture = !permissions_.screenCaptureGranted();
    // With screen capture already granted the second text is used, which leaves the permission
    // step out; without the grant the first one announces it. The permission signal registered in
    // the constructor keeps the choice current.
    auto* detail = new TokenLabel(
        (asksForScreenCapture ? GeneralText::restartSetupDetail : GeneralText::restartSetupDetailWithoutPermissions)
            .in(language),
        TavrinoxFont::caption(), TavrinoxColor::textSecondary());
    detail->setObjectName(QStringLiteral("generalRestartSetupDetail"));
    // The detail can be longer than the space beside the button, and without wrapping its full
    // length would set the minimum width of the row.
    detail->setWordWrap(true);
    texts->addWidget(detail);
    layout->addLayout(texts, 1);
    // Widens the gap before the button from the layout's 14 to 16. A spacer adds to the normal
    // spacing between its neighbours and does not get a spacing of its own, so 14 + 2 = 16. If the
    // spacing above changes, the 14 here must change with it.
    layout->addSpacing(16 - 14);
    auto* button = new TavrinoxSymbolButton(TavrinoxButton::Kind::secondary, QStringLiteral("arrow.counterclockwise"),
                                            GeneralText::restart.in(language));
    button->setObjectName(QStringLiteral("generalRestartSetupButton"));
    // Holds the button at its preferred size, so that spare width goes to the texts and a tall row
    // does not stretch it.
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The page is the connection's context, so the handler cannot run once the page is gone. It
    // touches only the onboarding service, and a change on this page would come back through the
    // observed signals.
    connect(button, &QAbstractButton::clicked, this, [this] { onboarding_.restart(); });
    layout->addWidget(button, 0, Qt::AlignVCenter);
    return row;
}

} // namespace tavrinox
