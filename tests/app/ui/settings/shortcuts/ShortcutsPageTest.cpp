/*
 * Checks the shortcuts settings page, from the rule that picks a row's message up to the built
 * widgets in five languages. The widget tests share a fixture in which the bindings run on
 * in-memory storage and a fake registrar, so no real hot key is touched. Tests click a recorder
 * button or emit a recorded shortcut; the bindings accept or refuse it, and their signals bring
 * the rows' labels and key caps up to date. Language changes go through the settings model and
 * reach both the page and the bindings' reports.
 */
#include "app/ui/settings/shortcuts/DesignedShortcutsPage.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDebug>
#include <QLabel>

#include <algorithm>

#include <gtest/gtest.h>

#include "app/foundation/DebugLogStore.h"
#include "app/foundation/shortcuts/ShortcutBindings.h"
#include "app/foundation/shortcuts/ShortcutConflictMessages.h"
#include "app/foundation/shortcuts/ShortcutRecorderView.h"
#include "app/ui/components/ComponentSupport.h"
#include "app/ui/components/KeycapPill.h"
#include "app/ui/components/ShortcutKeycapDisplay.h"
#include "app/ui/components/ShortcutRecordingKeycaps.h"
#include "app/ui/settings/shortcuts/ShortcutsPageTexts.h"
#include "app/foundation/shortcuts/ShortcutRuntimeController.h"
#include "platform/UserDefaultsShortcutStorage.h"
#include "platform/fake/FakeGlobalHotkeyRegistrar.h"
#include "platform/fake/InMemoryUserDefaults.h"
#include "tests/support/Eventually.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/SettingsFixture.h"

namespace tavrinox {
namespace {

namespace Texts = ShortcutsPageTexts;
using Severity = ShortcutConflictSeverity;
using Kind = ShortcutConflictKind;

// The page's models: the shortcut bindings over in-memory defaults and a fake registrar, and the
// texts in a language a test switches.
struct ShortcutsFixture {
    explicit ShortcutsFixture(AppLanguage language = AppLanguage::english) : models(language)
    {
        // As the program does on a change of language: the checks told again.
        QObject::connect(&models.texts, &InterfaceTexts::changed, &bindings, &ShortcutBindings::refreshReports);
    }

    InterfaceTexts& texts() { return models.texts; }
    // The change is made on the settings rather than on the texts, so it takes the whole route:
    // the texts emit their changed signal, and the connection made in the constructor has the
    // bindings rebuild their reports.
    void switchLanguage(AppLanguage language) { models.settings.setLanguage(language); }

    test::SettingsFixture models;
    InMemoryUserDefaults defaults;
    FakeGlobalHotkeyRegistrar registrar;
    DebugLogStore log{std::nullopt, [] { return false; }};
    // Must stay the last member. Its initializer uses the models, defaults, registrar and log, and
    // members are constructed in the order they are declared; on destruction the bindings go
    // first, while those four still exist.
    ShortcutBindings bindings{
        std::make_unique<ShortcutRuntimeController>(
            std::make_unique<ShortcutStore>(std::make_unique<UserDefaultsShortcutStorage>(defaults)), registrar),
        models.texts.strings(), log};
};

TEST(ShortcutsPageTexts, RowMessageTakesTheFirstRuleThatApplies)
{
    const AppStrings strings{AppLanguage::english};
    const QString id = QStringLiteral("window");
    const ShortcutMap set{{id, Shortcut::defaultWindowCapture}};
    const QHash<QString, QString> probe{{id, QStringLiteral("Available for global registration.")}};
    const auto report = [&](QList<ShortcutConflict> conflicts) {
        return QHash<QString, ShortcutConflictReport>{{id, ShortcutConflictReport{Shortcut::defaultWindowCapture, conflicts}}};
    };
    // The conflicts carry the text "ignored" on purpose. The expected messages are built from
    // severity, kind and language, so a row that showed the stored text would fail.
    const ShortcutConflict warning{Severity::warning, Kind::reserved, QStringLiteral("ignored")};
    const ShortcutConflict blocking{Severity::blocking, Kind::duplicate, QStringLiteral("ignored")};
    const QString warningText = shortcutConflictMessage(Severity::warning, Kind::reserved, AppLanguage::english);
    const QString blockingText = shortcutConflictMessage(Severity::blocking, Kind::duplicate, AppLanguage::english);

    const struct {
        const char* name;
        ShortcutMap shortcuts;
        QHash<QString, QString> errors;
        QHash<QString, QString> probes;
        QHash<QString, ShortcutConflictReport> reports;
        Texts::RowMessage expected;
    } cases[] = {
        {"refusal wins", set, {{id, QStringLiteral("Refused")}}, probe, report({blocking}), {"Refused", true}},
        {"no shortcut", {}, {}, probe, {}, {"Not set; add one if needed", false}},
        {"not verified", set, {}, {}, {}, {"Not verified", false}},
        {"available", set, {}, probe, report({}), {"Available for global registration.", false}},
        {"warning then availability", set, {}, probe, report({warning}),
         {warningText + " Available for global registration.", false}},
        {"blocking after warning", set, {}, probe, report({warning, blocking}), {blockingText, false}},
        {"blocking before warning", set, {}, probe, report({blocking, warning}), {blockingText, false}},
    };
    // A refusal beats everything else, then a missing shortcut hides even an availability text
    // that is present. A blocking conflict replaces both warning and availability wherever it
    // stands in the list, while a lone warning is put in front of the availability text. The flag
    // is true for the refusal alone; a blocking conflict leaves it false.
    for (const auto& c : cases) {
        EXPECT_EQ(Texts::rowMessage(id, c.shortcuts, c.errors, c.probes, c.reports, strings), c.expected) << c.name;
    }
}

TEST(ShortcutsPageTexts, AccessibilityTitleFollowsEachLanguagesWordOrder)
{
    EXPECT_EQ(Texts::rowAccessibilityTitle("Window", AppLanguage::english), "Change Window shortcut");
    EXPECT_EQ(Texts::rowAccessibilityTitle("窗口截图", AppLanguage::simplifiedChinese), "更改窗口截图快捷键");
    EXPECT_EQ(Texts::rowAccessibilityTitle("ウィンドウ撮影", AppLanguage::japanese), "ウィンドウ撮影のショートカットを変更");
    EXPECT_EQ(Texts::rowAccessibilityTitle("Captura de ventana", AppLanguage::spanish),
              "Cambiar el atajo de Captura de ventana");
    EXPECT_EQ(Texts::rowAccessibilityTitle("창 캡처", AppLanguage::korean), "창 캡처 단축키 변경");
    // The region row has a title of its own, such as "Default capture" in English, which must not
    // fall back to the general region string in any of the five languages.
    for (const AppLanguage language : {AppLanguage::english, AppLanguage::simplifiedChinese, AppLanguage::japanese,
                                       AppLanguage::spanish, AppLanguage::korean}) {
        EXPECT_NE(Texts::rowTitle(CaptureAction::region, AppStrings{language}),
                  AppStrings{language}.text(AppStringKey::region));
    }
}

TEST(DesignedShortcutsPage, ShowsDefaultsAndARefusedChangeUntilAnAcceptedOne)
{
    ShortcutsFixture f;
    f.bindings.refreshReports();
    f.bindings.registerHotkeys();
    // The page is built after the reports and the registration, so the first checks read what the
    // constructor shows for existing state, without help from a later signal.
    DesignedShortcutsPage page(f.bindings, f.texts());
    ASSERT_EQ(page.rows().size(), 7);
    EXPECT_EQ(page.titleLabel()->text(), "Shortcuts");
    EXPECT_EQ(page.row(CaptureAction::region)->titleLabel()->text(), "Default capture");

    for (CaptureAction action : {CaptureAction::scrolling, CaptureAction::openMainWindow, CaptureAction::openRecentCapture}) {
        ShortcutActionRow* row = page.row(action);
        EXPECT_EQ(row->messageLabel()->text(), "Not set; add one if needed");
        // Colour roles are compared by the colour they resolve to for this row. An unset shortcut
        // is a normal state and takes the secondary text colour, not the danger colour a refusal
        // gets below.
        EXPECT_EQ(row->messageLabel()->colorRole().resolve(row), TavrinoxColor::textSecondary().resolve(row));
        EXPECT_EQ(row->keycaps()->display()->titles(), QStringList{"Set shortcut"});
        EXPECT_EQ(row->keycaps()->recorder()->button()->text(), "Change");
    }
    ShortcutActionRow* window = page.row(CaptureAction::window);
    EXPECT_EQ(window->keycaps()->recorder()->button()->accessibleName(), "Change Window shortcut");
    EXPECT_EQ(window->keycaps()->display()->titles(), (QStringList{"Ctrl", "Super", "X"}));

    // Recording on the window row: hot keys off while it listens, then the region's combination
    // comes in and is refused as a duplicate.
    QStringList order;
    // Both signals write into one list, so the order between them is checked as well as their
    // number.
    QObject::connect(&f.bindings, &ShortcutBindings::activeRecorderCountChanged, &page,
                     [&] { order << QStringLiteral("recorders %1").arg(f.bindings.activeRecorderCount()); });
    QObject::connect(&f.bindings, &ShortcutBindings::updateErrorsChanged, &page, [&] { order << QStringLiteral("errors"); });
    window->keycaps()->recorder()->button()->click();
    EXPECT_EQ(window->keycaps()->display()->titles(), QStringList{"Press new shortcut"});
    EXPECT_EQ(window->keycaps()->recorder()->button()->text(), "Recording");
    // Emitting from the key capture stands in for real key presses. The expected order shows that
    // the recorder count is back at 0 before the refusal is stored, so recording has ended by the
    // time the errors signal arrives.
    emit window->keycaps()->recorder()->keyCapture()->shortcutRecorded(Shortcut::defaultRegionCapture);
    EXPECT_EQ(order, (QStringList{"recorders 1", "recorders 0", "errors"}));

    const QString refusal = f.bindings.updateErrors().value(QStringLiteral("window"));
    // Without this check an empty refusal would let the comparison with an empty label pass and
    // make the later inequality meaningless.
    ASSERT_FALSE(refusal.isEmpty());
    EXPECT_EQ(window->messageLabel()->text(), refusal);
    EXPECT_EQ(window->messageLabel()->colorRole().resolve(window), TavrinoxColor::danger().resolve(window));
    EXPECT_EQ(window->keycaps()->display()->titles(), (QStringList{"Ctrl", "Super", "X"}));  // the stored one
    EXPECT_EQ(window->keycaps()->recorder()->button()->accessibleDescription(), refusal);

    // Checking again renews the conflict reports but must not wipe the refusal; it stays until a
    // change is accepted.
    page.recheckButton()->click();
    EXPECT_EQ(window->messageLabel()->text(), refusal);

    const Shortcut accepted(7, QStringLiteral("X"), {ShortcutModifiers::control, ShortcutModifiers::option});
    // This signal comes from the key cap widget, one level above the key capture, so the row must
    // handle it without a recording having been started. The option modifier is shown as Alt.
    emit window->keycaps()->shortcutRecorded(accepted);
    EXPECT_NE(window->messageLabel()->text(), refusal);
    EXPECT_EQ(window->messageLabel()->colorRole().resolve(window), TavrinoxColor::textSecondary().resolve(window));
    EXPECT_EQ(window->keycaps()->display()->titles(), (QStringList{"Ctrl", "Alt", "X"}));
}

TEST(DesignedShortcutsPage, TextsKeepAReadableColumnAndTheKeyCapsLineUpInEveryLanguage)
{
    for (const AppLanguage language : {AppLanguage::english, AppLanguage::simplifiedChinese, AppLanguage::japanese,
                                       AppLanguage::spanish, AppLanguage::korean}) {
        SCOPED_TRACE(rawValue(language).toStdString());
        ShortcutsFixture f(language);
        // A refusal and an availability text, the longest messages a row shows.
        f.bindings.refreshReports();
        // The region's default is already taken, so this update is refused and the window row
        // carries the long refusal text before the page is built.
        f.bindings.update(QStringLiteral("window"), Shortcut::defaultRegionCapture);
        DesignedShortcutsPage page(f.bindings, f.texts());
        page.resize(471, 700);  // the main window's page column
        page.show();
        // Layout requests are posted events, and handling one can post more, for instance when
        // wrapped text changes a row's height. Several passes let the geometry settle before it is
        // measured.
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::processEvents();
        }
        QList<int> capsLeft;
        for (ShortcutActionRow* row : page.rows()) {
            for (QLabel* text : {static_cast<QLabel*>(row->titleLabel()), static_cast<QLabel*>(row->messageLabel())}) {
                EXPECT_GE(text->width(), 160) << text->text().toStdString();
                // Integer division drops the remainder, so small margins are tolerated: with a
                // line spacing of 16, a height of 47 counts as 2 lines and 48 as 3.
                EXPECT_LE(text->height() / QFontMetrics(text->font()).lineSpacing(), 2) << text->text().toStdString();
            }
            capsLeft.append(row->keycaps()->mapTo(&page, QPoint(0, 0)).x());
            // Under the texts the first cap starts where they do, a placeholder as much as the
            // caps of a shortcut; beside them the caps keep to the recorder.
            const QList<KeycapPill*> caps = row->keycaps()->display()->keycaps();
            // Stops the test here, since taking the first or last element of an empty list is
            // undefined.
            ASSERT_FALSE(caps.isEmpty());
            const QRect first(caps.constFirst()->mapTo(&page, QPoint(0, 0)), caps.constFirst()->size());
            const QRect last(caps.constLast()->mapTo(&page, QPoint(0, 0)), caps.constLast()->size());
            const int recorderLeft = row->keycaps()->recorder()->mapTo(&page, QPoint(0, 0)).x();
            if (row->keycapsBelowTexts()) {
                EXPECT_EQ(first.left(), row->titleLabel()->mapTo(&page, QPoint(0, 0)).x()) << caps.constFirst()->title().toStdString();
            } else {
                // QRect::right() is the last pixel inside the rectangle, so 1 is added to reach
                // the edge: a cap at x 300 with width 20 has right() 319 and ends at 320. The
                // spacing then leads to the recorder.
                EXPECT_EQ(last.right() + 1 + ShortcutRecordingKeycaps::metrics(true).spacing, recorderLeft);
            }
        }
        // One column of key caps: every row's start at the same place.
        EXPECT_EQ(std::count(capsLeft.cbegin(), capsLeft.cend(), capsLeft.constFirst()), capsLeft.size())
            << QDebug::toString(capsLeft).toStdString();
    }
}

TEST(DesignedShortcutsPage, ALanguageSwitchRelabelsEveryRowWhileARowKeepsRecording)
{
    ShortcutsFixture f;
    DesignedShortcutsPage page(f.bindings, f.texts());
    // The pointer is taken before the switch and read after it, so the rows must be relabelled in
    // place; rebuilding them would leave it dangling and lose the recording.
    ShortcutActionRow* region = page.row(CaptureAction::region);
    region->keycaps()->recorder()->button()->click();
    ASSERT_TRUE(region->keycaps()->isRecording());

    f.switchLanguage(AppLanguage::japanese);
    EXPECT_EQ(page.titleLabel()->text(), "ショートカット");
    EXPECT_EQ(page.headerHint()->text(), Texts::headerHint.in(AppLanguage::japanese));
    EXPECT_EQ(region->titleLabel()->text(), "標準の撮影");
    EXPECT_EQ(page.row(CaptureAction::window)->keycaps()->recorder()->button()->accessibleName(),
              "ウィンドウ撮影のショートカットを変更");
    EXPECT_EQ(page.row(CaptureAction::scrolling)->messageLabel()->text(), "未設定（必要に応じて追加）");
    // The recording must survive the switch while its prompt is translated. The stored shortcut
    // must not come back into the key caps at this point.
    EXPECT_TRUE(region->keycaps()->isRecording());
    EXPECT_EQ(region->keycaps()->display()->titles(), QStringList{"新しいショートカットを押す"});
    EXPECT_EQ(page.recheckButton()->text(), "競合を再確認");
}

} // namespace
} // namespace tavrinox
