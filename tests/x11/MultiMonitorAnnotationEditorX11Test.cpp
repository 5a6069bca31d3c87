// The annotation editor on three monitors of the session's X server: one window per monitor,
// the primary one focused, Escape (sent by xdotool) ends the session and leaves no grab.
#include <QApplication>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include "app/annotation/AnnotationOverlayController.h"
#include "app/capture/overlay/OverlayEscapeKeyMonitor.h"
#include "platform/linux/X11GlobalHotkeyRegistrar.h"
#include "tests/support/AwaitTask.h"

namespace tavrinox {
namespace {

struct Cancelled : std::exception {};

TEST(MultiMonitorAnnotationEditorX11, OneWindowPerMonitorAndEscapeEndsTheSession)
{
    X11GlobalHotkeyRegistrar registrar;
    ASSERT_TRUE(registrar.isAvailable());
    AnnotationOverlayController controller(AnnotationOverlayController::Environment{
        {}, [] { return std::make_exception_ptr(Cancelled()); }, &registrar, {}});
    const QList<AnnotationOverlayScreen> screens = AnnotationOverlayController::qtScreens();
    ASSERT_EQ(screens.size(), 3);
    // The selection lies on the monitor at the left edge of the desktop.
    qsizetype left = 0;
    for (qsizetype i = 0; i < screens.size(); ++i) {
        if (screens[i].qtGeometry.x() < screens[left].qtGeometry.x()) {
            left = i;
        }
    }
    AnnotationEditRequest request;
    request.selectionRect = screens[left].screen.frame.insetBy(200, 200);
    request.sourceName = QStringLiteral("region");
    request.isSelectionEditable = true;
    QCoro::Task<AnnotationOverlayResult> task = controller.edit(request);

    const QList<AnnotationOverlayWindow*> windows = controller.windows();
    ASSERT_EQ(windows.size(), 3);
    for (qsizetype i = 0; i < windows.size(); ++i) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(windows[i]));
        EXPECT_EQ(windows[i]->geometry(), screens[i].qtGeometry);
        EXPECT_EQ(windows[i]->acceptsInput(), i == left);
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == windows[left]; }, 3000));
    ASSERT_TRUE(controller.escapeKeyMonitor()->hasHotkey());

    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")}), 0);
    EXPECT_THROW(test::awaitTask(std::move(task)), Cancelled);
    EXPECT_TRUE(controller.windows().isEmpty());
    EXPECT_FALSE(controller.escapeKeyMonitor()->hasHotkey());
    EXPECT_FALSE(controller.escapeKeyMonitor()->isStarted());
}

} // namespace
} // namespace tavrinox
