// The shortcut recorder with real key events from the session's X server.
#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "app/foundation/shortcuts/ShortcutRecorderView.h"

namespace tavrinox {
namespace {

TEST(ShortcutRecorderX11, RecordsThePhysicalKeyWithItsModifiers)
{
    ShortcutRecorderView recorder;
    recorder.setRecordingTitle(QStringLiteral("Type shortcut"));
    std::optional<Shortcut> recorded;
    QObject::connect(&recorder, &ShortcutRecorderView::shortcutRecorded, [&](const Shortcut& shortcut) { recorded = shortcut; });
    recorder.show();
    recorder.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&recorder));

    recorder.button()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.keyCapture()->hasFocus(); }, 3000));
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+super+k")}), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorded.has_value(); }, 3000));
    EXPECT_EQ(*recorded, Shortcut(0x28, QStringLiteral("K"), {ShortcutModifiers::control, ShortcutModifiers::command}));
    EXPECT_FALSE(recorder.isRecording());
}

} // namespace
} // namespace tavrinox
