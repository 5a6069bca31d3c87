/*
 * Exercises the general settings page: its picker menus, switches, restart button and the wrapping
 * of its texts. The fixture tests open the page with start(), change something through a widget,
 * the settings, the defaults or a fake system service, and then compare the widgets with the
 * stored values. Rows are fetched again by object name after a change, since a choice such as the
 * language relabels the page. The last test builds the page itself, once for each language it
 * covers, because it needs a chosen width and a finished layout before it can measure where lines
 * break.
 */
#include "app/ui/settings/DesignedGeneralPage.h"

#include <QAbstractButton>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMenu>
#include <QStyleOptionMenuItem>
#include <QTextLayout>

#include <gtest/gtest.h>

#include "app/permissions/PermissionStatusController.h"
#include "app/permissions/onboarding/OnboardingProgress.h"
#include "app/permissions/onboarding/OnboardingService.h"
#include "app/settings/AppSettings.h"
#include "app/ui/components/DesignedIcon.h"
#include "app/ui/components/DesignedPage.h"
#include "tests/app/ui/PageTestSupport.h"
#include "core/text/PhraseLineBreaks.h"
#include "tests/support/QtPrinters.h"

namespace tavrinox {
namespace {

using test::inPage;

class GeneralPage : public test::PageTest<DesignedGeneralPage, AppNavigationSection::general> {
protected:
    DesignedToggleRow* row(const char* name) const { return inPage<DesignedToggleRow>(*page, QLatin1String(name)); }
};

// The menu as the style draws it: the check mark kind and state of each entry.
struct DrawnMenu : QMenu {
    using QMenu::initStyleOption;
};

// Fills a menu of its own from the row's button instead of opening the popup, then asks Qt for the
// style option of each entry. Exclusive is the radio kind; a checkable action outside an exclusive
// group would report NonExclusive, and a plain one NotCheckable.
TEST_F(GeneralPage, PickerMenusMarkTheirOneChoiceWithARadioMark)
{
    start({{QStringLiteral("general.appearance.v1"), QStringLiteral("dark")}});
    struct Case {
        const char* row;
        QString current;
    };
    const Case cases[] = {
        {"generalLanguageRow", QStringLiteral("English")},
        {"generalEngineRow", QStringLiteral("System OCR (multi-language)")},
        {"generalAppearanceRow", QStringLiteral("Dark")},
    };
    for (const Case& c : cases) {
        // A fresh menu for each case, so entries from the previous picker cannot be counted.
        DrawnMenu menu;
        inPage<DesignedMenuRow>(*page, QLatin1String(c.row))->menuButton()->fillMenu(menu);
        QStringList marked;
        for (QAction* action : menu.actions()) {
            QStyleOptionMenuItem option;
            menu.initStyleOption(&option, action);
            EXPECT_EQ(option.checkType, QStyleOptionMenuItem::Exclusive) << c.row << " " << action->text().toStdString();
            if (option.checked) {
                marked.append(action->text());
            }
        }
        // Comparing the whole list catches a missing mark and a second mark as well as a wrong
        // one.
        EXPECT_EQ(marked, QStringList{c.current}) << c.row;
    }
}

// Finds rows by their badge: the badge's parent is taken as the row, and a button must exist
// somewhere below it. A new badge therefore has to sit directly in its row, and the expected count
// below has to be raised with it.
TEST_F(GeneralPage, OnlyRowsWithAControlLookLikeSettings)
{
    start();
    // A row with an icon badge reads as a setting: it must carry its control. The two facts
    // (action bar, notifications) are notes without a badge.
    int rows = 0;
    for (QWidget* widget : page->findChildren<QWidget*>()) {
        // The badge class has no meta-object of its own: findChildren cannot tell it apart.
        if (!dynamic_cast<DesignedIcon*>(widget)) {
            continue;
        }
        QWidget* row = widget->parentWidget();
        EXPECT_FALSE(row->findChildren<QAbstractButton*>().isEmpty())
            << "a row without a control: " << row->accessibleName().toStdString();
        ++rows;
    }
    // Without the count the loop would pass on a page where no badge was found.
    EXPECT_EQ(rows, 8);  // language, engine, appearance, four switches, restart
    // The two notes must still be on the page; the loop above does not see them because they have
    // no badge.
    for (const QString& fact : {QStringLiteral("Capture action bar"), QStringLiteral("Completion notifications")}) {
        const QList<QLabel*> labels = page->findChildren<QLabel*>();
        EXPECT_TRUE(std::any_of(labels.cbegin(), labels.cend(), [&](QLabel* l) { return l->text() == fact; })) << fact.toStdString();
    }
}

// The stored texts differ from the valid ones only in letter case: "PPOCRv6Tiny" against
// "ppOCRv6Tiny", and "Dark" against "dark". Matching is exact, so both rows show their defaults,
// and choosing an entry writes the exact spelling.
TEST_F(GeneralPage, EngineAndAppearanceReadUnknownTextsAsTheDefaultAndStoreExactValues)
{
    start({{QStringLiteral("general.textRecognitionEngine.v1"), QStringLiteral("PPOCRv6Tiny")},
           {QStringLiteral("general.appearance.v1"), QStringLiteral("Dark")}});
    test::savePageImages(*page, QStringLiteral("general"), 1500);
    auto* engine = inPage<DesignedMenuRow>(*page, "generalEngineRow");
    EXPECT_EQ(engine->menuButton()->text(), QStringLiteral("System OCR (multi-language)"));
    EXPECT_EQ(engine->detailLabel()->text(), QStringLiteral("System OCR, multilingual."));
    // The button's visible text is the current value, so the accessible name has to say which
    // setting it belongs to.
    EXPECT_EQ(engine->menuButton()->accessibleName(), QStringLiteral("OCR engine"));
    ASSERT_TRUE(changes([&] { ASSERT_TRUE(test::chooseMenuEntry(engine, QStringLiteral("PP-OCR (Chinese/English)"))); }));
    EXPECT_EQ(h->fakes.defaults->stringForKey(QStringLiteral("general.textRecognitionEngine.v1")),
              QStringLiteral("ppOCRv6Tiny"));
    EXPECT_EQ(inPage<DesignedMenuRow>(*page, "generalEngineRow")->detailLabel()->text(),
              QStringLiteral("Local Chinese / mixed-text model."));

    auto* appearance = inPage<DesignedMenuRow>(*page, "generalAppearanceRow");
    EXPECT_EQ(appearance->menuButton()->text(), QStringLiteral("Follow system"));
    EXPECT_EQ(test::menuTexts(appearance), (QStringList{"Follow system", "Light", "Dark"}));
    // The stored text is still "Dark" here, which reads as the default, so picking Dark is a real
    // change: the store goes from "Dark" to "dark".
    ASSERT_TRUE(changes([&] { ASSERT_TRUE(test::chooseMenuEntry(appearance, QStringLiteral("Dark"))); }));
    EXPECT_EQ(h->fakes.defaults->stringForKey(QStringLiteral("general.appearance.v1")), QStringLiteral("dark"));
    EXPECT_EQ(inPage<DesignedMenuRow>(*page, "generalAppearanceRow")->menuButton()->text(), QStringLiteral("Dark"));

    ASSERT_TRUE(changes([&] { row("generalCompletionSoundRow")->toggle()->click(); }));
    EXPECT_EQ(h->fakes.defaults->object(QStringLiteral("general.completionSound.v1")), QVariant(true));
}

// Follows one choice through the settings value, the stored text and the page's labels. The
// languages are listed under their own names and stay the same after the switch; only "Follow
// system" is translated.
TEST_F(GeneralPage, LanguagePickerStoresTheLanguageAndRelabelsThePage)
{
    start();
    auto* language = inPage<DesignedMenuRow>(*page, "generalLanguageRow");
    EXPECT_EQ(test::menuTexts(language),
              (QStringList{"Follow system", "English", "简体中文", "日本語", "Español", "한국어"}));
    EXPECT_EQ(language->menuButton()->accessibleName(), QStringLiteral("Language"));
    ASSERT_TRUE(changes([&] { ASSERT_TRUE(test::chooseMenuEntry(language, QStringLiteral("Español"))); }));
    EXPECT_EQ(deps->settings.language(), AppLanguage::spanish);
    EXPECT_EQ(h->fakes.defaults->stringForKey(QStringLiteral("general.language.v1")), QStringLiteral("spanish"));
    // The content is fetched after the change, so the subtitle is read from whatever the page
    // shows now. The cast is unchecked and relies on the content being a DesignedPage.
    auto* spanish = static_cast<DesignedPage*>(page->content());
    EXPECT_EQ(spanish->subtitleLabel()->text(), QStringLiteral("Preferencias generales"));
    EXPECT_EQ(test::menuTexts(inPage<DesignedMenuRow>(*page, "generalLanguageRow")),
              (QStringList{"Seguir el sistema", "English", "简体中文", "日本語", "Español", "한국어"}));
    EXPECT_EQ(inPage<DesignedMenuRow>(*page, "generalLanguageRow")->detailLabel()->text(), QStringLiteral("Español"));
}

TEST_F(GeneralPage, SystemSwitchesShowWhatTheActionsLeaveBehind)
{
    start();
    DesignedToggleRow* silent = row("generalSilentLaunchRow");
    EXPECT_FALSE(silent->isEnabled());
    EXPECT_DOUBLE_EQ(static_cast<QGraphicsOpacityEffect*>(silent->graphicsEffect())->opacity(), 0.55);
    EXPECT_EQ(silent->detailText()->text(), QStringLiteral("Turn on Open at login first."));

    // Refused: the switch returns to off at once.
    h->fakes.loginItem->registerError = QStringLiteral("denied");
    // The page has to report a change even though the registration fails, because the switch that
    // the click moved must go back to off.
    ASSERT_TRUE(changes([&] { row("generalLaunchAtLoginRow")->toggle()->click(); }));
    EXPECT_FALSE(row("generalLaunchAtLoginRow")->toggle()->isChecked());

    // The same click again with the error gone, so the refusal is the only difference between the
    // two attempts.
    h->fakes.loginItem->registerError.reset();
    ASSERT_TRUE(changes([&] { row("generalLaunchAtLoginRow")->toggle()->click(); }));
    EXPECT_TRUE(row("generalLaunchAtLoginRow")->toggle()->isChecked());
    silent = row("generalSilentLaunchRow");
    EXPECT_TRUE(silent->isEnabled());
    // The row keeps an opacity effect when enabled, at 1.0. The cast result is used without a
    // check, so removing the effect instead would break this line.
    EXPECT_DOUBLE_EQ(static_cast<QGraphicsOpacityEffect*>(silent->graphicsEffect())->opacity(), 1.0);
    EXPECT_EQ(silent->detailText()->text(),
              QStringLiteral("After login, keep Tavrinox in the system tray without opening the main window."));

    // A change made elsewhere shows at once.
    ASSERT_TRUE(changes([&] { deps->settings.setShowsDockIcon(true); }));
    EXPECT_TRUE(row("generalTaskbarRow")->toggle()->isChecked());
    EXPECT_EQ(row("generalTaskbarRow")->titleLabel()->text(), QStringLiteral("Show in taskbar"));

    inPage<QAbstractButton>(*page, "generalRestartSetupButton")->click();
    EXPECT_TRUE(deps->onboarding.progress().isPresented());
    EXPECT_TRUE(h->entry(QStringLiteral("Onboarding restarted from General settings")).has_value());
}

// The taskbar switch follows the stored value, whoever wrote it: turning it off after another
// hand turned it on writes "off" and applies it, rather than snapping back.
TEST_F(GeneralPage, TaskbarSwitchTurnedOnElsewhereTurnsOff)
{
    start();
    QList<bool> policies;
    // Records each policy the program applies, in order, and returns true to report that it was
    // applied.
    h->setActivationPolicyHandler([&](bool regular) {
        policies.append(regular);
        return true;
    });
    // Goes to the defaults directly and not through the settings object, which must pick the value
    // up by itself before the click is made.
    ASSERT_TRUE(changes([&] { h->fakes.defaults->setBool(QStringLiteral("general.showsDockIcon.v1"), true); }));
    DesignedToggleRow* taskbar = row("generalTaskbarRow");
    ASSERT_TRUE(taskbar->toggle()->isChecked());
    EXPECT_TRUE(deps->settings.showsDockIcon());

    ASSERT_TRUE(changes([&] { taskbar->toggle()->click(); }));
    EXPECT_FALSE(row("generalTaskbarRow")->toggle()->isChecked());
    EXPECT_EQ(h->fakes.defaults->object(QStringLiteral("general.showsDockIcon.v1")), QVariant(false));
    EXPECT_FALSE(deps->settings.showsDockIcon());
    // The outside write applied true and the click applied false. A list also shows a repeated,
    // skipped or reversed application, which a last value would hide.
    EXPECT_EQ(policies, (QList<bool>{true, false}));
}

// Setup skips its screen-capture step in a session that already allows capture: the row then
// promises only the steps setup will show, and follows the session's state.
TEST_F(GeneralPage, RestartSetupPromisesOnlyTheStepsSetupWillShow)
{
    start();
    // Takes a first snapshot while the fake still grants access, so the opening text leaves
    // permissions out.
    deps->permissions.refreshPermissionSnapshot();
    // Looks the label up at each call, so the second comparison reads the page as it is after the
    // refresh.
    auto detail = [&] { return inPage<QLabel>(*page, "generalRestartSetupDetail")->text(); };
    EXPECT_EQ(detail(), QStringLiteral("Show the initial shortcut, save location, and launch-at-login guide again."));
    h->fakes.access->granted = false;
    // The fake's new answer reaches the page through this refresh, which publishes the snapshot
    // the text is chosen from.
    ASSERT_TRUE(changes([&] { deps->permissions.refreshPermissionSnapshot(); }));
    EXPECT_EQ(detail(),
              QStringLiteral("Show the initial permissions, shortcuts, save location, and launch-at-login guide again."));
}

} // namespace
} // namespace tavrinox

namespace tavrinox {
namespace {

// The lines a word-wrapped plain label sets its text on, as the label lays them out.
QStringList wrappedLines(const QLabel& label)
{
    const QString text = label.text();
    QTextLayout layout(text, label.font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    // The width has to be set before a line's length is read: it decides how much text the line
    // takes and where the next one starts. createLine() returns an invalid line once the text is
    // used up.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(label.contentsRect().width());
        // Word joiners are invisible characters that forbid a break. They and the spaces at the
        // ends are dropped so that the result can be compared with plain phrases.
        lines << text.mid(line.textStart(), line.textLength()).remove(QChar(kWordJoiner)).trimmed();
    }
    layout.endLayout();
    return lines;
}

// The engine's short detail beside its picker breaks between phrases in Chinese and Japanese,
// never inside a word ("多语言支" / "持").
TEST(GeneralPageEngineRow, TheDetailBreaksBetweenPhrasesInChineseAndJapanese)
{
    const std::pair<AppLanguage, QStringList> cases[] = {
        {AppLanguage::simplifiedChinese, {QStringLiteral("系统 OCR，"), QStringLiteral("多语言支持。")}},
        {AppLanguage::japanese, {QStringLiteral("システム OCR、"), QStringLiteral("多言語対応。")}},
    };
    for (const auto& [language, phrases] : cases) {
        SCOPED_TRACE(rawValue(language).toStdString());
        // The language is stored before the program is built, so the page has its texts in that
        // language from the start. The fixture is declared before the page and so outlives it.
        test::PageDependenciesFixture h({{QStringLiteral("general.language.v1"), rawValue(language)}});
        DetailPageDependencies& deps = h.build().pages;
        DesignedGeneralPage page(deps.settings, deps.launchAtLogin, deps.permissions, deps.onboarding);
        page.resize(471, 700);
        page.show();
        // Lets the layout run, since the label's width is read next.
        test::settleEvents();
        const QLabel* detail = inPage<DesignedMenuRow>(page, "generalEngineRow")->detailLabel();
        const QStringList lines = wrappedLines(*detail);
        // Both outcomes are right, depending on the font: one line when the whole detail fits, or
        // a break exactly after the comma. A break anywhere else matches neither list.
        EXPECT_TRUE(lines == phrases || lines == QStringList{phrases.join(QString())})
            << lines.join(QLatin1Char('|')).toStdString();
    }
}

} // namespace
} // namespace tavrinox
