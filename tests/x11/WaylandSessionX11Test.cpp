// The real program in a session that names itself Wayland, whose X server answers as XWayland
// would: screen capture is not granted, the Permissions page says that captures need an X11
// session, and a capture saves nothing and says so in a notification, even with notifications of
// finished captures off.

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "app/foundation/settings/SettingsKeys.h"
#include "tests/support/Eventually.h"
#include "tests/x11/ScreenText.h"
#include "tests/x11/TavrinoxProgramSupport.h"

namespace tavrinox::test {
namespace {

using namespace std::chrono_literals;

TEST(WaylandSessionX11, CapturesAreRefusedAndSayTheyNeedAnX11Session)
{
    QTemporaryDir saveFolder;
    ASSERT_TRUE(saveFolder.isValid());
    TavrinoxProcess program;
    program.writeSettings({{QStringLiteral("general.language.v1"), QStringLiteral("english")},
                           {QStringLiteral("selectedNavigationSection"), QStringLiteral("permissions")},
                           {SettingsKeys::saveDirectoryPath, saveFolder.path()},
                           {SettingsKeys::showNotification, false}});
    program.setEnvironmentValue(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));

    QProcess monitor;
    monitor.setProcessChannelMode(QProcess::MergedChannels);
    monitor.start(QStringLiteral("dbus-monitor"),
                  {QStringLiteral("--session"),
                   QStringLiteral("type='method_call',interface='org.freedesktop.Notifications',member='Notify'")});
    QString seen;
    const auto read = [&] {
        seen += QString::fromUtf8(monitor.readAll());
        return seen;
    };
    ASSERT_TRUE(waitUntil([&] { return read().contains(QStringLiteral("member=NameLost")); }, 5s, "the bus monitor"));

    program.start({QStringLiteral("--open-main-window")});
    ASSERT_TRUE(waitUntil([] { return !visibleMainWindows().isEmpty(); }, 10s, "the main window to show"))
        << program.output().toStdString();
    const QString window = visibleMainWindows().constFirst();
    QList<ScreenWord> words;
    ASSERT_TRUE(waitUntil(
        [&] {
            words = screenWords(windowArea(window));
            return phraseCentre(words, QStringLiteral("Needs an X11 session")).has_value();
        },
        20s, "the screen-capture row"))
        << joined(words).toStdString();
    EXPECT_TRUE(joined(words).contains(QStringLiteral("Needs setup"))) << joined(words).toStdString();

    ASSERT_TRUE(waitUntil([&] { return program.debugLog().contains(QStringLiteral("Hotkey registered")); }, 10s,
                          "the hot keys"));
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+super+c")}));  // Full Display
    EXPECT_TRUE(waitUntil(
        [&] {
            return read().contains(QStringLiteral("Capture failed"))
                && seen.contains(QStringLiteral("Screen capture needs an X11 session"));
        },
        10s, "the notification of the refused capture"))
        << seen.right(2000).toStdString() << program.debugLog().toStdString();
    EXPECT_TRUE(program.debugLog().contains(QStringLiteral("ScreenCaptureKit failure treated as screen recording denial")));
    EXPECT_TRUE(QDir(saveFolder.path()).entryList(QDir::Files).isEmpty());
    monitor.kill();
    monitor.waitForFinished(3000);
    program.stop();
}

} // namespace
} // namespace tavrinox::test
