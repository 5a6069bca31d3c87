// The real program tells the user, in its own windows, what happened and why: a settings file it
// could not use, a folder to open that does not exist, a shortcut the desktop holds. Found the way
// a user (or a screen reader) finds them: by window title and by the names of the controls.

#include <QDebug>
#include <QDir>
#include <QHash>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "tests/support/Eventually.h"
#include "tests/x11/AccessibilityTree.h"
#include "tests/x11/TavrinoxProgramSupport.h"

namespace tavrinox::test {
namespace {

using namespace std::chrono_literals;

// Visible windows titled exactly `title`, as xdotool finds them.
QStringList visibleWindowsTitled(const QString& title)
{
    const auto output = commandOutput(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                                  QStringLiteral("--name"),
                                                                  QLatin1Char('^') + title + QLatin1Char('$')});
    return output ? output->split(QLatin1Char('\n'), Qt::SkipEmptyParts) : QStringList();
}

// Where the first visible window titled `title` lies on the screen.
std::optional<QRect> windowGeometry(const QString& title)
{
    const auto output = commandOutput(QStringLiteral("xdotool"),
                                      {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                       QLatin1Char('^') + title + QLatin1Char('$'), QStringLiteral("getwindowgeometry"),
                                       QStringLiteral("--shell")});
    if (!output) {
        return std::nullopt;
    }
    QHash<QString, int> values;
    for (const QString& line : output->split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString key = line.section(QLatin1Char('='), 0, 0);
        if (!values.contains(key)) {  // the first window's
            values.insert(key, line.section(QLatin1Char('='), 1).toInt());
        }
    }
    if (!values.contains(QStringLiteral("WIDTH"))) {
        return std::nullopt;
    }
    return QRect(values.value(QStringLiteral("X")), values.value(QStringLiteral("Y")), values.value(QStringLiteral("WIDTH")),
                 values.value(QStringLiteral("HEIGHT")));
}

// Whether the window titled `title` has the keyboard, as a sheet does once it shows.
bool isActiveWindow(const QString& title)
{
    const auto active = commandOutput(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")});
    return active && visibleWindowsTitled(title).contains(active->trimmed());
}

bool clickCentre(const QRect& rect)
{
    const QPoint centre = rect.center();
    return xdotool({QStringLiteral("mousemove"), QString::number(centre.x()), QString::number(centre.y()),
                    QStringLiteral("click"), QStringLiteral("1")});
}

class TavrinoxWindowTextsTest : public ::testing::Test {
protected:
    void TearDown() override { program.stop(); }

    // Clicks the showing button named `name` in the window titled `window` once it is in place:
    // a window just shown reports its controls before the window manager has placed it.
    ::testing::AssertionResult clickButton(const QString& name, const QString& window)
    {
        std::optional<QRect> button;
        const bool placed = waitUntil(
            [&] {
                button = accessibility.button(program.pid(), name);
                const std::optional<QRect> frame = windowGeometry(window);
                return button && frame && frame->contains(*button);
            },
            10s);
        if (!placed) {
            const std::optional<QRect> frame = windowGeometry(window);
            return ::testing::AssertionFailure() << "no button " << name.toStdString() << " in " << window.toStdString()
                                                 << (button ? " button " + QDebug::toString(*button).toStdString() : "")
                                                 << (frame ? " window " + QDebug::toString(*frame).toStdString() : "");
        }
        return clickCentre(*button) ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "xdotool";
    }

    TavrinoxProcess program;
    AccessibilityTree accessibility;
};

TEST_F(TavrinoxWindowTextsTest, ADamagedSettingsFileIsToldInTheMainWindowOnce)
{
    QFile settings(program.configHome() + QStringLiteral("/Tavrinox/defaults.json"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("{\"format\": ");
    settings.close();

    // Defaults apply, so setup shows in the main window, and the sheet over it says why.
    program.start();
    ASSERT_TRUE(waitUntil([] { return !visibleWindowsTitled(QStringLiteral("Settings were reset")).isEmpty(); }, 10s,
                          "the notice"))
        << program.output().toStdString();
    EXPECT_FALSE(visibleMainWindows().isEmpty());
    // On the window, wherever the window manager put the window after the sheet opened.
    EXPECT_TRUE(waitUntil(
        [] {
            const std::optional<QRect> notice = windowGeometry(QStringLiteral("Settings were reset"));
            const std::optional<QRect> window = windowGeometry(QStringLiteral("Tavrinox"));
            return notice && window && window->contains(notice->center());
        },
        10s, "the notice centred on the window"));
    // Answered as from the keyboard: Enter presses the sheet's default button, OK.
    ASSERT_TRUE(waitUntil([] { return isActiveWindow(QStringLiteral("Settings were reset")); }, 10s, "the notice's focus"));
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
    EXPECT_TRUE(waitUntil([] { return visibleWindowsTitled(QStringLiteral("Settings were reset")).isEmpty(); }, 10s,
                          "the notice to close"));
    // Told once: opening the window again tells nothing more.
    EXPECT_EQ(program.runSecondStart({QStringLiteral("--open-main-window")}), 0);
    EXPECT_TRUE(visibleWindowsTitled(QStringLiteral("Settings were reset")).isEmpty());
}

TEST_F(TavrinoxWindowTextsTest, OpenOnAMissingDownloadsFolderOffersToCreateIt)
{
    QTemporaryDir home;
    program.setEnvironmentValue(QStringLiteral("HOME"), home.path());
    program.writeSettings({{QStringLiteral("export.savePreset.v1"), QStringLiteral("downloads")},
                           {QStringLiteral("export.saveToLocal.v1"), false},
                           {QStringLiteral("selectedNavigationSection"), QStringLiteral("dashboard")}});
    const QString downloads = home.path() + QStringLiteral("/Downloads");
    ASSERT_FALSE(QFileInfo::exists(downloads));

    program.start({QStringLiteral("--open-main-window")});
    ASSERT_TRUE(waitUntil([] { return !visibleMainWindows().isEmpty(); }, 10s, "the main window"))
        << program.output().toStdString();
    ASSERT_TRUE(clickButton(QStringLiteral("Open"), QStringLiteral("Tavrinox")));
    ASSERT_TRUE(waitUntil([] { return !visibleWindowsTitled(QStringLiteral("Folder not found")).isEmpty(); }, 10s,
                          "the question"));
    EXPECT_FALSE(QFileInfo::exists(downloads));
    // Enter presses the default answer, Create Folder.
    ASSERT_TRUE(waitUntil([] { return isActiveWindow(QStringLiteral("Folder not found")); }, 10s, "the question's focus"));
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
    EXPECT_TRUE(waitUntil([&] { return QFileInfo(downloads).isDir(); }, 10s, "the folder"));
    EXPECT_TRUE(waitUntil([] { return visibleWindowsTitled(QStringLiteral("Folder not found")).isEmpty(); }, 10s,
                          "the question to close"));
}

TEST_F(TavrinoxWindowTextsTest, ARefusedShortcutSaysWhichDesktopHoldsIt)
{
    program.writeSettings({{QStringLiteral("general.language.v1"), QStringLiteral("english")},
                           {QStringLiteral("selectedNavigationSection"), QStringLiteral("shortcuts")}});
    program.start({QStringLiteral("--open-main-window")});
    ASSERT_TRUE(waitUntil([] { return !visibleMainWindows().isEmpty(); }, 10s, "the main window"))
        << program.output().toStdString();
    const QString recorder = QStringLiteral("Change Window shortcut");
    ASSERT_TRUE(clickButton(recorder, QStringLiteral("Tavrinox")));
    // GNOME's own Super+A; the session's window manager binds nothing to it.
    // The program lets its hot keys go while a recorder listens.
    ASSERT_TRUE(waitUntil(anotherClientCanGrabRegionShortcut, 10s, "the recorder to listen"));
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("super+a")}));
    std::optional<QString> description;
    EXPECT_TRUE(waitUntil(
        [&] {
            description = accessibility.buttonDescription(program.pid(), recorder);
            return description && description->contains(QStringLiteral("(GNOME: show the applications)"));
        },
        10s, "the refusal"))
        << (description ? description->toStdString() : std::string("no description"));
    EXPECT_TRUE(description && description->startsWith(QStringLiteral("Could not set shortcut Super+A: ")));
}

} // namespace
} // namespace tavrinox::test
