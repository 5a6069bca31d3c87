// The Permissions page of the real program in an X11 session, read off the screen: screen
// capture and the default save folder are in place, and the screen-capture row's button shows,
// below the window, what grants the access instead of a list to drag the program into.

#include <QProcess>

#include <gtest/gtest.h>

#include "tests/support/Eventually.h"
#include "tests/x11/ScreenText.h"
#include "tests/x11/TavrinoxProgramSupport.h"

namespace tavrinox::test {
namespace {

using namespace std::chrono_literals;

// The program's visible windows other than `except` and its tray icon (icon-sized).
QStringList otherWindowsOf(qint64 pid, const QString& except)
{
    const auto output = commandOutput(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                                  QStringLiteral("--pid"), QString::number(pid)});
    QStringList windows;
    for (const QString& window : output ? output->split(QLatin1Char('\n'), Qt::SkipEmptyParts) : QStringList()) {
        if (window != except && windowArea(window).width() > 100) {
            windows.append(window);
        }
    }
    return windows;
}

// A window's area on the root, as the X server places it (xdotool counts a frame's title twice).
QRect rootArea(const QString& window)
{
    X11Windows x11;
    const xcb_window_t id = window.toUInt();
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(x11.connection(), xcb_get_geometry(x11.connection(), id), nullptr);
    const std::optional<QPoint> origin = x11.onRoot(id);
    const QRect area = geometry && origin ? QRect(*origin, QSize(geometry->width, geometry->height)) : QRect();
    free(geometry);
    return area;
}

TEST(PermissionsPageX11, ScreenCaptureIsExplainedNotSentToASettingsList)
{
    TavrinoxProcess program;
    program.writeSettings({{QStringLiteral("general.language.v1"), QStringLiteral("english")},
                           {QStringLiteral("selectedNavigationSection"), QStringLiteral("permissions")}});
    program.start({QStringLiteral("--open-main-window")});
    ASSERT_TRUE(waitUntil([] { return !visibleMainWindows().isEmpty(); }, 10s, "the main window to show"))
        << program.output().toStdString();
    const QString window = visibleMainWindows().constFirst();
    QList<ScreenWord> words;
    const auto shows = [&](const QString& phrase) {
        words = screenWords(windowArea(window));
        return phraseCentre(words, phrase).has_value();
    };
    ASSERT_TRUE(waitUntil([&] { return shows(QStringLiteral("Learn more")); }, 20s, "the Permissions page"))
        << joined(words).toStdString();
    const QString page = joined(words);
    // Screen capture (the X11 session) and the default folder, which can be written, are in place.
    EXPECT_GE(page.count(QStringLiteral("Allowed")), 2) << page.toStdString();
    EXPECT_FALSE(page.contains(QStringLiteral("Needs setup"))) << page.toStdString();
    EXPECT_FALSE(page.contains(QStringLiteral("macOS"))) << page.toStdString();

    ASSERT_TRUE(clickAt(*phraseCentre(words, QStringLiteral("Learn more"))));
    QStringList panels;
    ASSERT_TRUE(waitUntil([&] { return !(panels = otherWindowsOf(program.pid(), window)).isEmpty(); }, 10s,
                          "the guidance panel"));
    // It lands below the window it was opened from, past the sidebar, as below a settings
    // window: it covers neither the page nor the sidebar.
    const QRect mainWindow = rootArea(window);
    QRect panel;
    EXPECT_TRUE(waitUntil(
        [&] {
            panel = rootArea(panels.constFirst());
            return panel.top() > mainWindow.bottom() && std::abs(panel.left() - (mainWindow.left() + 230)) <= 1;
        },
        10s, "the panel below the main window"))
        << "panel " << panel.x() << "," << panel.y() << " " << panel.width() << "x" << panel.height() << ", window "
        << mainWindow.x() << "," << mainWindow.y() << " " << mainWindow.width() << "x" << mainWindow.height();
    EXPECT_FALSE(panel.intersects(mainWindow));
    // Read from the panel's own window: the test session's window manager can leave a frame
    // window of its own above a frameless tool window.
    ASSERT_TRUE(waitUntil([&] {
        words = windowWords(panels.constFirst(), windowArea(panels.constFirst()));
        return phraseCentre(words, QStringLiteral("Wayland")).has_value();
    }, 20s, "the guidance text")) << joined(words).toStdString();
    const QString guidance = joined(words);
    EXPECT_TRUE(guidance.contains(QStringLiteral("X11 session"))) << guidance.toStdString();
    EXPECT_FALSE(guidance.contains(QStringLiteral("Drag"))) << guidance.toStdString();
    EXPECT_FALSE(guidance.contains(QStringLiteral("list above"))) << guidance.toStdString();
    program.stop();
}

} // namespace
} // namespace tavrinox::test
