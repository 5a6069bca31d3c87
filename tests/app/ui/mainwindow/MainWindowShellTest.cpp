/*
 * Tests the content of the main window: the sidebar, the page beside it, onboarding and the
 * appearance setting. The selected section lives in the stored defaults. A click on a row writes
 * the key, and the view follows the key whoever wrote it, so the tests either click and read the
 * key or write the key and read the view. The fixture builds the view on fake services and counts
 * writes to that key. The sidebar tests at the end need no fixture: they draw real rows in five
 * languages and check how long titles break and at what size they are inked.
 */
#include "app/foundation/design/ApplicationAppearance.h"
#include "app/foundation/design/ColorScheme.h"
#include "app/foundation/design/TavrinoxFont.h"
#include "app/foundation/settings/SettingsKeys.h"
#include "app/permissions/onboarding/OnboardingFlow.h"
#include "app/permissions/onboarding/OnboardingProgress.h"
#include "app/permissions/onboarding/OnboardingService.h"
#include "app/permissions/onboarding/OnboardingView.h"
#include "app/settings/AppSettings.h"
#include "app/ui/NavigationSelection.h"
#include "app/ui/components/ComponentSupport.h"
#include "app/ui/components/DesignedPage.h"
#include "app/ui/dashboard/DesignedDashboardPage.h"
#include "app/ui/mainwindow/ContentView.h"
#include "app/ui/mainwindow/MainWindowSidebar.h"
#include "app/ui/mainwindow/SidebarItems.h"
#include "app/ui/mainwindow/SidebarRow.h"
#include "app/ui/settings/diagnostics/DesignedDebugPage.h"
#include "core/text/PhraseLineBreaks.h"
#include "tests/support/Eventually.h"
#include "tests/support/PageDependenciesFixture.h"
#include "tests/support/QtPrinters.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

using namespace tavrinox;

namespace {

// Each test calls build() itself, so that it can choose the stored values before the view exists.
// The pointers are valid from build() until TearDown().
class MainWindowShell : public ::testing::Test {
protected:
    void build(UserDefaults::Values values = {})
    {
        // Put in last, so it replaces a value given by the caller: these tests start on the
        // ordinary window and not on onboarding.
        values.insert(QStringLiteral("onboarding.completed.v1"), true);
        program = std::make_unique<test::PageDependenciesFixture>(std::move(values));
        fakes = &program->fakes;
        view = std::make_unique<ContentView>(program->build());
        writes = 0;
        // Starts after the view is built, so only writes made by the test's own actions are
        // counted.
        writesObservation = fakes->defaults->observe([this](const QString& key) {
            if (key == SettingsKeys::selectedNavigationSection) {
                ++writes;
            }
        });
    }
    void TearDown() override
    {
        // The view goes first because it was built from what program holds. fakes points into
        // program and is stale from here until the next build().
        view.reset();
        program.reset();
    }

    // Collects every selected row instead of stopping at the first, so two rows marked at once
    // make a comparison fail.
    QList<AppNavigationSection> selectedRows() const
    {
        QList<AppNavigationSection> selected;
        for (const AppNavigationSection section : kAllAppNavigationSections) {
            if (view->sidebar()->row(section)->isSelectedRow()) {
                selected.append(section);
            }
        }
        return selected;
    }

    std::unique_ptr<test::PageDependenciesFixture> program;
    test::FakeAppServices* fakes = nullptr;
    std::unique_ptr<ContentView> view;
    int writes = 0;
    UserDefaults::Observation writesObservation;
};

TEST_F(MainWindowShell, SidebarListsTheGroupsAndSectionsInOrder)
{
    build();
    QStringList groups;
    for (const AppNavigationGroup group : kAllAppNavigationGroups) {
        groups.append(view->sidebar()->groupTitle(group)->text());
    }
    EXPECT_EQ(groups, (QStringList{"Overview", "Settings", "System", "About"}));
    QStringList rows;
    // Walks the groups and then the sections of each, so the flat list checks both the order
    // within a group and which group a section belongs to.
    for (const AppNavigationGroup group : kAllAppNavigationGroups) {
        for (const AppNavigationSection section : sections(group)) {
            rows.append(view->sidebar()->row(section)->text());
        }
    }
    EXPECT_EQ(rows, (QStringList{"Dashboard", "General", "Capture", "Shortcuts", "Export", "Color Picker",
                                 "Permissions", "Diagnostics", "About"}));
    EXPECT_TRUE(view->sidebar()->footer()->text().startsWith(QStringLiteral("Version ")));
    EXPECT_EQ(view->sidebar()->width(), MainWindowSidebar::kWidth);
}

TEST_F(MainWindowShell, UnknownStoredSectionsShowTheDashboardWithoutRewriting)
{
    // Near misses of real values, such as a wrong letter case, an added underscore or a trailing
    // space. The match has to be exact, without trimming or folding.
    for (const char* stored : {"Dashboard", "settings", "", "export_", "about "}) {
        build({{SettingsKeys::selectedNavigationSection, QString::fromLatin1(stored)}});
        EXPECT_EQ(view->shownSection(), AppNavigationSection::dashboard) << stored;
        EXPECT_EQ(selectedRows(), QList<AppNavigationSection>{AppNavigationSection::dashboard}) << stored;
        // The dashboard is only a fallback for display; the unknown text has to stay stored until
        // the user picks a section.
        EXPECT_EQ(fakes->defaults->stringForKey(SettingsKeys::selectedNavigationSection), QString::fromLatin1(stored));
        // Clicking Dashboard stores its raw value because the stored text differs.
        view->sidebar()->row(AppNavigationSection::dashboard)->click();
        EXPECT_EQ(fakes->defaults->stringForKey(SettingsKeys::selectedNavigationSection), QStringLiteral("dashboard")) << stored;
        // Called by hand because build() replaces program first, while the previous view would
        // still depend on it. The call that the framework makes at the end then finds both
        // pointers empty.
        TearDown();
    }
}

TEST_F(MainWindowShell, ClickingARowWritesOnlyAChangeAndReplacesThePage)
{
    build({{SettingsKeys::selectedNavigationSection, QStringLiteral("export")}});
    EXPECT_EQ(view->shownSection(), AppNavigationSection::export_);
    QWidget* exportPage = view->detailPage();
    // Clicks the row that is already selected: nothing may be written, and the page must be the
    // same object, so its state survives.
    view->sidebar()->row(AppNavigationSection::export_)->click();
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(view->detailPage(), exportPage);
    // An ordinary checkable button would switch itself off on this click, so the row has to hold
    // its mark.
    EXPECT_TRUE(view->sidebar()->row(AppNavigationSection::export_)->isChecked());

    view->sidebar()->row(AppNavigationSection::debug)->click();
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(fakes->defaults->stringForKey(SettingsKeys::selectedNavigationSection), QStringLiteral("debug"));
    EXPECT_EQ(view->shownSection(), AppNavigationSection::debug);
    EXPECT_EQ(selectedRows(), QList<AppNavigationSection>{AppNavigationSection::debug});
    // The cast shows that the page was really replaced by one of the expected type, beyond what
    // shownSection() reports.
    auto* page = dynamic_cast<DesignedDebugPage*>(view->detailPage());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->page()->titleLabel()->text(), QStringLiteral("Diagnostics"));

    // Another part selects by writing the key; the window follows at once.
    fakes->defaults->setString(SettingsKeys::selectedNavigationSection, QStringLiteral("about"));
    EXPECT_EQ(view->shownSection(), AppNavigationSection::about);
}

TEST_F(MainWindowShell, LanguageChangeRelabelsEverythingButTheProductName)
{
    build();
    program->pages().settings.setLanguage(AppLanguage::spanish);
    EXPECT_EQ(view->sidebar()->groupTitle(AppNavigationGroup::overview)->text(), QStringLiteral("Resumen"));
    EXPECT_EQ(view->sidebar()->row(AppNavigationSection::dashboard)->text(), QStringLiteral("Inicio"));
    EXPECT_EQ(view->sidebar()->row(AppNavigationSection::color)->text(), QStringLiteral("Selector de color"));
    EXPECT_TRUE(view->sidebar()->footer()->text().startsWith(QStringLiteral("Versión ")));
    auto* page = dynamic_cast<DesignedDashboardPage*>(view->detailPage());
    ASSERT_NE(page, nullptr);
    // The sidebar's labels are read straight after the switch, but the page may redraw later, so
    // its title is awaited.
    EXPECT_TRUE(test::eventuallyEqual(
        [&] { return static_cast<DesignedPage*>(page->content())->titleLabel()->text(); }, QStringLiteral("Inicio")));
    bool productName = false;
    // Looks through all labels for one whose whole text is the product name, so it does not depend
    // on where the sidebar places it.
    for (const QLabel* label : view->sidebar()->findChildren<QLabel*>()) {
        productName |= label->text() == QLatin1String("Tavrinox");
    }
    EXPECT_TRUE(productName);
}

TEST_F(MainWindowShell, OnboardingTakesTheWholeTallerContentUntilItEnds)
{
    build();
    EXPECT_FALSE(view->showsOnboarding());
    EXPECT_EQ(view->size(), ContentView::kSize);
    program->pages().onboarding.restart();
    EXPECT_TRUE(view->showsOnboarding());
    EXPECT_EQ(view->size(), ContentView::kOnboardingSize);
    // The view is never shown in this test, so isVisible() would be false in any case;
    // isVisibleTo() tells whether the sidebar would show along with its parent.
    EXPECT_FALSE(view->sidebar()->isVisibleTo(view.get()));

    // Ends onboarding through its own flow; the progress, the size and the page then all have to
    // return without another call.
    view->onboarding()->flow().finishOnboarding();
    EXPECT_FALSE(program->pages().onboarding.progress().isPresented());
    EXPECT_FALSE(view->showsOnboarding());
    EXPECT_EQ(view->size(), ContentView::kSize);
    EXPECT_EQ(view->shownSection(), AppNavigationSection::dashboard);
}

TEST_F(MainWindowShell, AppearanceSettingReachesTheWindowsAtOnce)
{
    // The capital letter is deliberate, since the stored value has to match exactly.
    build({{QStringLiteral("general.appearance.v1"), QStringLiteral("Dark")}});
    view->show();
    // Another letter case follows the system.
    EXPECT_EQ(ApplicationAppearance::setting(), AppAppearance::system);
    fakes->defaults->setString(QStringLiteral("general.appearance.v1"), QStringLiteral("dark"));
    EXPECT_EQ(ApplicationAppearance::setting(), AppAppearance::dark);
    QCoreApplication::processEvents();  // a window takes a new application palette from a posted event
    EXPECT_EQ(colorSchemeFor(view.get()), ColorScheme::dark);
    EXPECT_EQ(view->palette().color(QPalette::WindowText), TavrinoxColor::textPrimary().resolve(ColorScheme::dark));
    // The window follows the application's appearance rather than carrying one of its own.
    EXPECT_FALSE(view->property(kAppearancePropertyName).isValid());
    // The setting belongs to the whole application and not to this view, so going back to system
    // also keeps the dark appearance from reaching later tests.
    fakes->defaults->setString(QStringLiteral("general.appearance.v1"), QStringLiteral("system"));
    EXPECT_EQ(ApplicationAppearance::setting(), AppAppearance::system);
}

TEST(SidebarItems, EverySectionHasItsSymbolAndTitle)
{
    EXPECT_EQ(sectionSystemImage(AppNavigationSection::dashboard), QStringLiteral("sparkles.rectangle.stack"));
    EXPECT_EQ(sectionSystemImage(AppNavigationSection::export_), QStringLiteral("square.and.arrow.down"));
    EXPECT_EQ(sectionSystemImage(AppNavigationSection::debug), QStringLiteral("ladybug"));
    EXPECT_EQ(sectionTitleKey(AppNavigationSection::color), AppStringKey::colorPicker);
    EXPECT_EQ(sectionTitleKey(AppNavigationSection::debug), AppStringKey::debug);
    EXPECT_EQ(groupTitleKey(AppNavigationGroup::system), AppStringKey::system);
    for (const AppNavigationSection section : kAllAppNavigationSections) {
        EXPECT_FALSE(sectionSystemImage(section).isEmpty());
        // A round trip: the raw value that a click stores must lead back to the same section when
        // it is read, or that section could not be reached.
        EXPECT_EQ(shownSection(rawValue(section)), section);
    }
}

} // namespace

namespace tavrinox {
namespace {

// A title too long for its line keeps the size of its neighbours and goes on to a second line,
// broken between words, in every language; none is cut short.
TEST(SidebarRow, LongTitlesKeepTheirSizeAndBreakBetweenWords)
{
    // The sidebar of one language at its size, its fonts those of the language.
    const auto shown = [](AppLanguage language) {
        // The font language is shared by the whole process, so it is set before the sidebar is
        // built and put back to English at the end of the test.
        TavrinoxFont::setInterfaceLanguage(language);
        auto sidebar = std::make_unique<MainWindowSidebar>(language, QStringLiteral("1.0.0"));
        sidebar->resize(MainWindowSidebar::kWidth, ContentView::kSize.height());
        sidebar->show();
        // Lets the layout run, since the line breaks depend on the width the rows receive.
        QCoreApplication::processEvents();
        return sidebar;
    };
    for (const AppLanguage language : {AppLanguage::english, AppLanguage::simplifiedChinese, AppLanguage::japanese,
                                       AppLanguage::spanish, AppLanguage::korean}) {
        SCOPED_TRACE(rawValue(language).toStdString());
        const auto sidebar = shown(language);
        for (const AppNavigationSection section : kAllAppNavigationSections) {
            SidebarRow* row = sidebar->row(section);
            const QStringList lines = row->titleLines();
            // Joins the lines with a space and drops the invisible word joiners, which gives back
            // the title if it was broken only at spaces: "Selector de" and "color" make "Selector
            // de color". A break inside a word would leave an extra space and fail.
            const QString drawn = lines.join(QLatin1Char(' ')).remove(QChar(kWordJoiner));
            EXPECT_EQ(drawn, row->text()) << lines.join(QLatin1Char('|')).toStdString();
            EXPECT_LE(lines.size(), 2);
            // U+2026 is the ellipsis, the sign of a title cut short.
            EXPECT_FALSE(drawn.contains(QChar(0x2026))) << drawn.toStdString();
        }
        if (language == AppLanguage::spanish) {
            EXPECT_EQ(sidebar->row(AppNavigationSection::color)->titleLines(),
                      (QStringList{QStringLiteral("Selector de"), QStringLiteral("color")}));
        }
        if (language == AppLanguage::japanese) {
            // A single long word without spaces has to stay on one line, as there is no place
            // between words to break it.
            EXPECT_EQ(sidebar->row(AppNavigationSection::shortcuts)->titleLines(),
                      QStringList{QStringLiteral("ショートカット")});
        }
    }
    TavrinoxFont::setInterfaceLanguage(AppLanguage::english);
}

// Where a row's title is inked, read from the drawn row: everything right of its symbol that
// differs clearly from the row's own fill.
QRect titleInk(SidebarRow& row)
{
    constexpr int kPastTheSymbol = 30;  // the symbol's box ends at 26 px, the title starts at 34
    // A fixed pixel format keeps the colour comparison independent of what the grab returns.
    const QImage image = row.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Sampled at the right edge, half way down, so the fill is the row's own in whatever state it
    // is drawn.
    const QColor fill = image.pixelColor(image.width() - 1, image.height() / 2);
    // Starts as a null rectangle, which uniting leaves out of account. It stays empty when nothing
    // is inked, and callers have to check for that.
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = kPastTheSymbol; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Adds up the differences of the three channels. A faint edge 20 away in each gives 60
            // and is ignored; text 100 away in each gives 300 and counts.
            if (std::abs(c.red() - fill.red()) + std::abs(c.green() - fill.green()) + std::abs(c.blue() - fill.blue()) > 90) {
                ink |= QRect(x, y, 1, 1);
            }
        }
    }
    return ink;
}

// Read from the pixels: a title drawn on one line is as wide as the title font sets it (a
// shrunk one is narrower); a long one takes two lines instead.
TEST(SidebarRow, TitlesAreDrawnAtTheTitleSize)
{
    for (const AppLanguage language : {AppLanguage::english, AppLanguage::simplifiedChinese, AppLanguage::japanese,
                                       AppLanguage::spanish, AppLanguage::korean}) {
        SCOPED_TRACE(rawValue(language).toStdString());
        TavrinoxFont::setInterfaceLanguage(language);
        MainWindowSidebar sidebar(language, QStringLiteral("1.0.0"));
        sidebar.resize(MainWindowSidebar::kWidth, ContentView::kSize.height());
        sidebar.show();
        QCoreApplication::processEvents();
        // Made after the language is set, because the title font depends on it.
        const QFontMetricsF metrics(TavrinoxFont::rowTitle());
        for (const AppNavigationSection section : kAllAppNavigationSections) {
            SidebarRow& row = *sidebar.row(section);
            SCOPED_TRACE(row.text().toStdString());
            const QRect ink = titleInk(row);
            ASSERT_FALSE(ink.isEmpty());
            // Ink no taller than one line of the font means a title on a single line. The width of
            // a title on two lines says nothing about its size, so it is left out.
            if (ink.height() <= metrics.height()) {
                // The advance includes the small gaps at both ends of the text, which carry no
                // ink, hence the allowance of 4: an advance of 80 needs at least 76 of ink.
                EXPECT_GE(ink.width(), metrics.horizontalAdvance(row.text()) - 4);
            }
        }
        if (language == AppLanguage::spanish) {
            // Makes sure that this title really takes two lines, as the width check above skips it
            // without a word.
            EXPECT_GT(titleInk(*sidebar.row(AppNavigationSection::color)).height(), metrics.height());
        }
    }
    TavrinoxFont::setInterfaceLanguage(AppLanguage::english);
}

} // namespace
} // namespace tavrinox
