// The real program in a session that names itself Wayland, whose X server answers as XWayland
// would: screen capture is not granted, the Permissions page says that captures need an X11
// session, and a capture saves nothing and says so in a notification, even with notifications of
// finished captures off.

#include <QDir>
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

    NotifyCallMonitor calls;
    ASSERT_TRUE(calls.start());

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

    ASSERT_TRUE(program.awaitHotkeys());
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+super+c")}));  // Full Display
    EXPECT_TRUE(waitUntil(
        [&] {
            return calls.seen().contains(QStringLiteral("Capture failed"))
                && calls.seen().contains(QStringLiteral("Screen capture needs an X11 session"));
        },
        10s, "the notification of the refused capture"))
        << calls.seen().right(2000).toStdString() << program.debugLog().toStdString();
    EXPECT_TRUE(program.debugLog().contains(QStringLiteral("ScreenCaptureKit failure treated as screen recording denial")));
    EXPECT_TRUE(QDir(saveFolder.path()).entryList(QDir::Files).isEmpty());
    program.stop();
}

} // namespace
} // namespace tavrinox::test
