// The program's shell in a real X session with a window manager, its appearance set to dark:
// a help sheet, the cleanup confirmation and the permission guidance opened with real clicks
// over the dark main window are dark too on screen; the sheet and the confirmation belong to
// the main window, the sheet hangs from it without a frame.

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QProcess>
#include <QScrollArea>
#include <QTimer>

#include <gtest/gtest.h>

#include "app/foundation/program/AppDelegate.h"
#include "app/foundation/design/ColorScheme.h"
#include "app/foundation/design/TavrinoxColor.h"
#include "app/foundation/state/AppState.h"
#include "app/ui/about/AboutInfoSheet.h"
#include "app/ui/components/DesignedAlertSheet.h"
#include "app/ui/components/DesignedRows.h"
#include "app/ui/mainwindow/MainWindow.h"
#include "platform/fake/FakeTaskbarPresence.h"
#include "platform/linux/JsonFileUserDefaults.h"
#include "program/ProgramAppServices.h"
#include "tests/support/EnvironmentScope.h"
#include "tests/support/Eventually.h"
#include "tests/support/TempDir.h"
#include "tests/x11/X11CaptureSupport.h"
#include "tests/x11/TavrinoxProgramSupport.h"

using namespace std::chrono_literals;

namespace tavrinox {
namespace {

using test::xdotool;

QString xprop(QWidget* window, const QString& property)
{
    QProcess p;
    p.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window->winId()), property});
    p.waitForFinished(5000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A real pointer click in the middle of a widget, brought into view first.
bool click(QWidget* widget)
{
    for (QWidget* w = widget->parentWidget(); w; w = w->parentWidget()) {
        if (auto* scroll = qobject_cast<QScrollArea*>(w)) {
            scroll->ensureWidgetVisible(widget);
            break;
        }
    }
    QCoreApplication::processEvents();
    QWidget* window = widget->window();
    const QPoint centre = widget->mapTo(window, widget->rect().center());
    return xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(window->winId()),
                    QString::number(centre.x()), QString::number(centre.y())}) &&
           xdotool({QStringLiteral("click"), QStringLiteral("1")});
}

// The colour on screen at a point of a window, placed where the X server has the window: Qt's own
// idea of a managed window's position can lag behind the window manager's placement.
QColor onScreen(QWidget* window, QPoint point)
{
    const auto at = test::X11Windows().onRoot(xcb_window_t(window->winId()), point * window->devicePixelRatio());
    return at ? test::readRootPixels().pixelColor(*at) : QColor();
}

bool near(const QColor& a, const QColor& b, int tolerance = 3)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

template <typename T>
T* shownWindow()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<T*>(window); found && found->isVisible()) {
            return found;
        }
    }
    return nullptr;
}

class MainWindowDialogsX11 : public ::testing::Test {
protected:
    void start(const QString& section)
    {
        qputenv("XDG_CONFIG_HOME", temp.file("config").toUtf8());
        qputenv("XDG_STATE_HOME", temp.file("state").toUtf8());
        const QString settings = temp.file("config/settings.json");
        {
            JsonFileUserDefaults defaults(settings);
            defaults.setBool(QStringLiteral("onboarding.completed.v1"), true);
            defaults.setString(QStringLiteral("general.language.v1"), QStringLiteral("english"));
            defaults.setString(QStringLiteral("general.appearance.v1"), QStringLiteral("dark"));
            defaults.setString(QStringLiteral("selectedNavigationSection"), section);
        }
        state = std::make_unique<AppState>(makeProgramAppServices(settings));
        delegate = std::make_unique<AppDelegate>(*state, LaunchOptions{}, taskbar, [] { return true; });
        delegate->applicationWillFinishLaunching();
        delegate->runLaunchSequence();
        ASSERT_TRUE(test::waitUntil([&] { return delegate->findMainWindow() && delegate->findMainWindow()->isVisible(); },
                                    5s, "the main window"));
        main = delegate->findMainWindow();
        ASSERT_TRUE(test::waitUntil([&] { return main->isActiveWindow(); }, 5s, "the main window to be active"));
    }
    void TearDown() override
    {
        delegate.reset();
        state.reset();
    }

    bool transientForTheMainWindow(QWidget* dialog)
    {
        return xprop(dialog, QStringLiteral("WM_TRANSIENT_FOR")).contains(QString::number(main->winId(), 16));
    }

    test::TempDir temp;
    test::EnvironmentScope config{"XDG_CONFIG_HOME"};
    test::EnvironmentScope stateHome{"XDG_STATE_HOME"};
    FakeTaskbarPresence taskbar;
    std::unique_ptr<AppState> state;
    std::unique_ptr<AppDelegate> delegate;
    MainWindow* main = nullptr;
};

const QColor kDarkPage(0x0A, 0x0B, 0x0D);

TEST_F(MainWindowDialogsX11, AHelpSheetOverTheDarkMainWindowIsADarkDialogOfIt)
{
    start(QStringLiteral("about"));
    auto* tile = main->findChild<QAbstractButton*>(QStringLiteral("aboutTile_guide"));
    ASSERT_NE(tile, nullptr);
    ASSERT_TRUE(click(tile));
    AboutInfoSheet* sheet = nullptr;
    ASSERT_TRUE(test::waitUntil([&] { return (sheet = shownWindow<AboutInfoSheet>()) != nullptr; }, 5s, "the sheet"));
    // Beside the card, in the sheet's own margin.
    QColor seen;
    EXPECT_TRUE(test::waitUntil([&] { return (seen = onScreen(sheet, QPoint(8, AboutInfoSheet::kHeight / 2))) == kDarkPage; },
                                5s, "the dark sheet"))
        << seen.name().toStdString();
    // A sheet of the main window: transient for it, over it, without a frame of its own (so no
    // minimise or maximise button).
    EXPECT_TRUE(transientForTheMainWindow(sheet)) << xprop(sheet, QStringLiteral("WM_TRANSIENT_FOR")).toStdString();
    EXPECT_TRUE(xprop(sheet, QStringLiteral("_NET_FRAME_EXTENTS")).contains(QStringLiteral("= 0, 0, 0, 0")))
        << xprop(sheet, QStringLiteral("_NET_FRAME_EXTENTS")).toStdString();
    EXPECT_TRUE(main->frameGeometry().intersects(sheet->geometry()));
    sheet->close();
}

TEST_F(MainWindowDialogsX11, TheCleanupConfirmationOverTheDarkMainWindowIsDark)
{
    start(QStringLiteral("dashboard"));
    auto* cleanup = main->findChild<DesignedMenuRow*>(QStringLiteral("dashboardCleanupRow"));
    ASSERT_NE(cleanup, nullptr);
    // The period menu runs its own loop: its first period is chosen from a timer.
    QTimer chooser;
    chooser.setInterval(20);
    QObject::connect(&chooser, &QTimer::timeout, [&] {
        if (shownWindow<QMenu>()) {
            chooser.stop();
            xdotool({QStringLiteral("key"), QStringLiteral("Down"), QStringLiteral("Return")});
        }
    });
    chooser.start();
    ASSERT_TRUE(click(cleanup->menuButton()));
    DesignedAlertSheet* confirmation = nullptr;
    ASSERT_TRUE(test::waitUntil([&] { return (confirmation = shownWindow<DesignedAlertSheet>()) != nullptr; }, 5s,
                                "the confirmation"));
    QColor seen;
    EXPECT_TRUE(test::waitUntil([&] { return (seen = onScreen(confirmation, QPoint(8, 8))) == kDarkPage; }, 5s,
                                "the dark confirmation"))
        << seen.name().toStdString();
    // A sheet of the main window like the help sheets: no frame of its own to cut its title in.
    EXPECT_TRUE(transientForTheMainWindow(confirmation));
    EXPECT_TRUE(xprop(confirmation, QStringLiteral("_NET_FRAME_EXTENTS")).contains(QStringLiteral("= 0, 0, 0, 0")))
        << xprop(confirmation, QStringLiteral("_NET_FRAME_EXTENTS")).toStdString();
    confirmation->reject();
}

TEST_F(MainWindowDialogsX11, ThePermissionGuidanceShowsItsCardOnScreen)
{
    start(QStringLiteral("permissions"));
    auto* row = main->findChild<QWidget*>(QStringLiteral("tavrinox.permissions.screenRecording"));
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(click(row->findChild<QAbstractButton*>(QStringLiteral("action"))));
    QWidget* panel = nullptr;
    ASSERT_TRUE(test::waitUntil(
        [&] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (window->objectName() == QLatin1String("tavrinox.permissionFlow.panel") && window->isVisible()) {
                    panel = window;
                }
            }
            return panel != nullptr;
        },
        5s, "the guidance panel"));
    // Without a settings program to fly to, the panel sits below the main window, past its
    // sidebar, covering neither; its card and its text show there, not a black box.
    ASSERT_TRUE(test::waitUntil([&] { return panel->geometry().top() == main->frameGeometry().bottom() + 1; }, 5s,
                                "the panel below the main window"));
    EXPECT_FALSE(main->frameGeometry().intersects(panel->frameGeometry()));
    const QColor card = TavrinoxColor::panelBackground().resolve(ColorScheme::dark);
    QColor seen;
    EXPECT_TRUE(test::waitUntil([&] { return near(seen = onScreen(panel, QPoint(panel->width() / 2, panel->height() - 6)), card, 8); },
                                5s, "the card on screen"))
        << seen.name().toStdString() << " for " << card.name().toStdString();
    const QImage screen = test::readRootPixels().copy(panel->geometry());
    int light = 0;
    for (int y = 0; y < screen.height(); ++y) {
        for (int x = 0; x < screen.width(); ++x) {
            light += qGray(screen.pixel(x, y)) > 160;
        }
    }
    EXPECT_GT(light, 100) << "no text on the panel";
}

} // namespace
} // namespace tavrinox
