// The appearance of the whole application: every designed surface paints its token in light,
// dark and "Follow system" over a light or a dark desktop, windows opened after the appearance
// was set take it, a window's texts follow a switch while it shows, and the desktop's announced
// scheme is followed under "Follow system" only.
#include "app/foundation/design/ApplicationAppearance.h"
#include "app/foundation/design/MainWindowAppearanceBridge.h"
#include "app/foundation/design/TavrinoxColor.h"
#include "app/ui/about/AboutInfoSheet.h"
#include "app/settings/AppSettings.h"
#include "app/ui/components/DesignedPage.h"
#include "app/ui/components/ObservingPage.h"
#include "app/ui/mainwindow/ContentView.h"
#include "app/ui/mainwindow/MainWindow.h"
#include "app/ui/mainwindow/MainWindowSidebar.h"
#include "platform/fake/FakeDesktopAppearance.h"
#include "platform/fake/InMemoryUserDefaults.h"
#include "tests/support/PageDependenciesFixture.h"
#include "tests/support/QtPrinters.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <memory>

namespace tavrinox {
namespace {

// A stock desktop palette, grey like the platform's own, in its light or dark form.
QPalette desktopPalette(ColorScheme scheme)
{
    return scheme == ColorScheme::dark ? QPalette(QColor(0xEE, 0xEE, 0xEE), QColor(0x35, 0x35, 0x35))
                                       : QPalette(QColor(0x10, 0x10, 0x10), QColor(0xEF, 0xEF, 0xEF));
}

struct Appearance {
    const char* name;
    QString setting;
    ColorScheme desktop;
    ColorScheme expected;
};

const Appearance kAppearances[] = {
    {"follow a light desktop", QStringLiteral("system"), ColorScheme::light, ColorScheme::light},
    {"follow a dark desktop", QStringLiteral("system"), ColorScheme::dark, ColorScheme::dark},
    {"light over a dark desktop", QStringLiteral("light"), ColorScheme::dark, ColorScheme::light},
    {"dark over a light desktop", QStringLiteral("dark"), ColorScheme::light, ColorScheme::dark},
};

class ApplicationAppearanceTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        view.reset();
        program.reset();
        MainWindowAppearanceBridge::applyToAllWindows(AppAppearance::system);
        ApplicationAppearance::setDesktopPreference(std::nullopt);
        ApplicationAppearance::setDesktopPalette(saved);
        QApplication::setPalette(saved);
    }

    void showMainWindow(const Appearance& a, const QString& section, UserDefaults::Values values = {})
    {
        view.reset();
        program.reset();
        ApplicationAppearance::setDesktopPalette(desktopPalette(a.desktop));
        values.insert(QStringLiteral("onboarding.completed.v1"), true);
        values.insert(QStringLiteral("general.appearance.v1"), a.setting);
        values.insert(QStringLiteral("selectedNavigationSection"), section);
        program = std::make_unique<test::PageDependenciesFixture>(std::move(values));
        view = std::make_unique<ContentView>(program->build());
        view->show();
        settle();
    }

    static void settle()
    {
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::processEvents();
        }
        // A page rebuilt for the switch hands its old content to deleteLater.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static QColor token(const DynamicColor& role, ColorScheme scheme) { return role.resolve(scheme); }

    QPalette saved = QApplication::palette();
    std::unique_ptr<test::PageDependenciesFixture> program;
    std::unique_ptr<ContentView> view;
};

TEST_F(ApplicationAppearanceTest, DesignedSurfacesPaintTheirTokensInEveryAppearance)
{
    for (const Appearance& a : kAppearances) {
        SCOPED_TRACE(a.name);
        showMainWindow(a, QStringLiteral("debug"), {{QStringLiteral("debug.mode.enabled.v1"), true}});
        const QImage window = view->grab().toImage();
        const int sidebar = MainWindowSidebar::kWidth;
        const QColor sidebarColour = token(TavrinoxColor::sidebarBackground(), a.expected);
        // The sidebar is one colour from its header through its list to its footer.
        EXPECT_EQ(window.pixelColor(3, 3), sidebarColour) << "sidebar header";
        EXPECT_EQ(window.pixelColor(3, 400), sidebarColour) << "sidebar list";
        EXPECT_EQ(window.pixelColor(3, window.height() - 3), sidebarColour) << "sidebar footer";
        // The page behind its content.
        EXPECT_EQ(window.pixelColor(sidebar + 6, 6), token(TavrinoxColor::pageBackground(), a.expected)) << "page";

        // The log box shows the card it sits in, below its last line.
        auto* log = view->detailPage()->findChild<QLabel*>(QStringLiteral("recentLogsText"));
        ASSERT_NE(log, nullptr);
        const QPoint belowLastLine = log->mapTo(view.get(), log->rect().bottomRight() - QPoint(3, 3));
        EXPECT_EQ(window.pixelColor(belowLastLine), token(TavrinoxColor::cardBackground(), a.expected)) << "log box";

        // A help sheet's body around its card.
        AboutInfoSheet sheet(AboutInfoTopic::support, AppStrings{AppLanguage::english}, view.get());
        sheet.show();
        settle();
        const QImage body = sheet.grab().toImage();
        EXPECT_EQ(body.pixelColor(8, AboutInfoSheet::kHeight / 2), token(TavrinoxColor::pageBackground(), a.expected))
            << "help sheet";
    }
}

TEST_F(ApplicationAppearanceTest, WindowsOpenedAfterTheAppearanceWasSetTakeIt)
{
    for (const Appearance& a : kAppearances) {
        SCOPED_TRACE(a.name);
        showMainWindow(a, QStringLiteral("about"));
        // Opened afterwards, as the user opens them: a help sheet, an alert, a window of its own.
        AboutInfoSheet sheet(AboutInfoTopic::privacy, AppStrings{AppLanguage::english}, view.get());
        QMessageBox alert(QMessageBox::Warning, QString(), QStringLiteral("Move old captures to the trash?"));
        QWidget panel(nullptr, Qt::Tool | Qt::FramelessWindowHint);
        for (QWidget* window : {static_cast<QWidget*>(&sheet), static_cast<QWidget*>(&alert), &panel}) {
            window->show();
            settle();
            EXPECT_EQ(colorSchemeFor(window), a.expected) << window->metaObject()->className();
            EXPECT_EQ(window->palette().color(QPalette::Window), token(TavrinoxColor::windowBackground(), a.expected))
                << window->metaObject()->className();
        }
        EXPECT_EQ(sheet.grab().toImage().pixelColor(8, AboutInfoSheet::kHeight / 2),
                  token(TavrinoxColor::pageBackground(), a.expected));
    }
}

// The main window as the program shows it, switched while it shows: to dark, to "Follow system"
// on a light desktop, and the desktop turning dark. The plain texts (the page's title, the About
// page's name) take the window's text colour, which must be the appearance's of the moment.
TEST_F(ApplicationAppearanceTest, PlainTextsOfTheMainWindowFollowEveryLiveSwitch)
{
    ApplicationAppearance::setDesktopPalette(desktopPalette(ColorScheme::light));
    program = std::make_unique<test::PageDependenciesFixture>(
        UserDefaults::Values{{QStringLiteral("onboarding.completed.v1"), true},
                             {QStringLiteral("general.appearance.v1"), QStringLiteral("light")},
                             {QStringLiteral("selectedNavigationSection"), QStringLiteral("about")}});
    InMemoryUserDefaults& defaults = *program->fakes.defaults;
    MainWindowDependencies& dependencies = program->build();
    FakeDesktopAppearance desktop;
    // As the program does: the appearance is applied before the window is made.
    ApplicationAppearanceController controller(defaults, &desktop);
    MainWindow window(dependencies, {});
    window.show();
    settle();
    struct Step {
        const char* name;
        std::function<void()> change;
        ColorScheme expected;
    };
    const Step steps[] = {
        {"opened light", [] {}, ColorScheme::light},
        {"dark", [&] { dependencies.pages.settings.setAppearance(AppAppearance::dark); }, ColorScheme::dark},
        {"following a light desktop", [&] { dependencies.pages.settings.setAppearance(AppAppearance::system); },
         ColorScheme::light},
        {"the desktop turns dark", [&] { desktop.announce(DesktopColorSchemePreference::dark); }, ColorScheme::dark},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        settle();
        const QColor text = token(TavrinoxColor::textPrimary(), step.expected);
        auto* host = static_cast<ObservingPage*>(window.content()->detailPage());
        auto* page = dynamic_cast<DesignedPage*>(host->content());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->titleLabel()->palette().color(QPalette::WindowText), text);
        for (QLabel* label : window.findChildren<QLabel*>()) {
            if (label->isVisible() && !label->text().isEmpty() && !label->testAttribute(Qt::WA_SetPalette)) {
                EXPECT_EQ(label->palette().color(QPalette::WindowText), text) << label->text().toStdString();
            }
        }
    }
}

TEST_F(ApplicationAppearanceTest, TheDesktopsAnnouncedSchemeIsFollowedUnderFollowSystemOnly)
{
    ApplicationAppearance::setDesktopPalette(desktopPalette(ColorScheme::light));
    InMemoryUserDefaults defaults;
    FakeDesktopAppearance desktop;
    ApplicationAppearanceController controller(defaults, &desktop);
    QWidget window;
    struct Step {
        const char* name;
        std::function<void()> change;
        ColorScheme expected;
    };
    const Step steps[] = {
        {"no announcement: the palette's scheme", [] {}, ColorScheme::light},
        {"the desktop turns dark", [&] { desktop.announce(DesktopColorSchemePreference::dark); }, ColorScheme::dark},
        {"the desktop turns light", [&] { desktop.announce(DesktopColorSchemePreference::light); }, ColorScheme::light},
        {"the setting forces dark",
         [&] { defaults.setString(QStringLiteral("general.appearance.v1"), QStringLiteral("dark")); },
         ColorScheme::dark},
        {"a light desktop leaves a forced dark alone",
         [&] { desktop.announce(DesktopColorSchemePreference::light); }, ColorScheme::dark},
        {"back to following: light again",
         [&] { defaults.setString(QStringLiteral("general.appearance.v1"), QStringLiteral("system")); },
         ColorScheme::light},
        {"no preference any more: the palette decides, dark",
         [&] {
             ApplicationAppearance::setDesktopPalette(desktopPalette(ColorScheme::dark));
             desktop.announce(DesktopColorSchemePreference::none);
         },
         ColorScheme::dark},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        EXPECT_EQ(ApplicationAppearance::colorScheme(), step.expected);
        EXPECT_EQ(colorSchemeFor(&window), step.expected);
        EXPECT_EQ(QApplication::palette().color(QPalette::Window),
                  token(TavrinoxColor::windowBackground(), step.expected));
    }
}

} // namespace
} // namespace tavrinox
