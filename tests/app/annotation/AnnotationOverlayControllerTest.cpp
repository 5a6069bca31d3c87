#include "app/annotation/AnnotationOverlayController.h"
#include "tests/support/AwaitTask.h"
#include "tests/support/GeometryPrinters.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

using namespace tavrinox;
using test::awaitTask;

namespace {

struct Cancelled : std::exception {};

AnnotationOverlayScreen screen(Rect frame, std::uint32_t displayID, QRect geometry)
{
    WindowSystemScreen ws;
    ws.frame = frame;
    ws.displayID = displayID;
    return {ws, geometry};
}

// Two 400 x 300 screens side by side.
QList<AnnotationOverlayScreen> twoScreens()
{
    return {screen(Rect(0, 0, 400, 300), 1, QRect(0, 0, 400, 300)),
            screen(Rect(400, 0, 400, 300), 2, QRect(400, 0, 400, 300))};
}

struct Controller {
    QList<AnnotationOverlayScreen> screens = twoScreens();
    int dismissals = 0;
    AnnotationOverlayController controller{AnnotationOverlayController::Environment{
        [this] { return screens; }, [] { return std::make_exception_ptr(Cancelled()); }, nullptr,
        [this](const QList<QWidget*>& windows, bool) {
            ++dismissals;
            for (QWidget* w : windows) {
                w->hide();
            }
        }}};
};

AnnotationEditRequest request(Rect selection)
{
    AnnotationEditRequest r;
    r.selectionRect = selection;
    r.sourceName = QStringLiteral("region");
    r.isSelectionEditable = true;
    r.image = QImage(240, 100, QImage::Format_ARGB32_Premultiplied);
    r.initialAnnotations = {ScreenshotAnnotation::rectangle(Rect(1, 1, 5, 5), AnnotationStyle::text)};
    FrozenScreenCapture frozen;
    for (std::uint32_t id : {1u, 2u}) {
        FrozenScreenSnapshot s;
        s.displayID = id;
        s.image = QImage(400, 300, QImage::Format_ARGB32_Premultiplied);
        s.image.fill(id == 1 ? Qt::darkGreen : Qt::darkBlue);
        frozen.snapshots.append(s);
    }
    r.frozenCapture = frozen;
    return r;
}

} // namespace

TEST(AnnotationOverlayController, PrimaryScreenHoldsTheLargestPartOfTheSelection)
{
    struct Case { const char* name; Rect selection; std::optional<qsizetype> expected; };
    const Case cases[] = {
        {"60% on the second", Rect(320, 100, 200, 50), 1},
        {"touches none", Rect(5000, 5000, 10, 10), 0},
        {"equal parts", Rect(300, 100, 200, 50), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AnnotationOverlayController::primaryScreenIndex(twoScreens(), c.selection), c.expected) << c.name;
    }
    EXPECT_FALSE(AnnotationOverlayController::primaryScreenIndex({}, Rect(0, 0, 1, 1)));
}

TEST(AnnotationOverlayController, OnlyThePrimaryScreenTakesInputAndTheCapture)
{
    Controller c;
    QCoro::Task<AnnotationOverlayResult> task = c.controller.edit(request(Rect(320, 100, 200, 50)));
    const QList<AnnotationOverlayWindow*> windows = c.controller.windows();
    ASSERT_EQ(windows.size(), 2);
    AnnotationEditorModel& first = windows[0]->model();
    AnnotationEditorModel& second = windows[1]->model();
    EXPECT_FALSE(windows[0]->acceptsInput());
    EXPECT_TRUE(windows[0]->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(first.inputs().image.isNull());
    EXPECT_FALSE(first.inputs().acceptsKeyboardCommands);
    EXPECT_FALSE(first.inputs().isSelectionEditable);
    EXPECT_TRUE(first.annotations().isEmpty());
    EXPECT_EQ(first.inputs().screenSnapshot.pixelColor(0, 0), QColor(Qt::darkGreen));
    EXPECT_TRUE(windows[1]->acceptsInput());
    EXPECT_FALSE(second.inputs().image.isNull());
    EXPECT_TRUE(second.inputs().acceptsKeyboardCommands);
    EXPECT_EQ(second.interactionMode(), AnnotationInteractionMode::adjustSelection);
    EXPECT_EQ(second.annotations().size(), 1);
    EXPECT_EQ(second.inputs().screenSnapshot.pixelColor(0, 0), QColor(Qt::darkBlue));
    EXPECT_EQ(c.controller.activeSourceName(), QStringLiteral("region"));

    second.finish(AnnotationEditorModel::Output::copy);
    second.finish(AnnotationEditorModel::Output::copy);  // the session is gone: nothing
    const AnnotationOverlayResult result = awaitTask(std::move(task));
    EXPECT_EQ(result.kind, AnnotationOverlayResult::Kind::copy);
    EXPECT_EQ(result.output.selectionRect, Rect(400, 100, 120, 50));  // the part on its screen
    EXPECT_EQ(result.output.annotations.size(), 1u);
    EXPECT_TRUE(c.controller.windows().isEmpty());
    EXPECT_FALSE(c.controller.activeSourceName());
    EXPECT_EQ(c.dismissals, 1);
}

TEST(AnnotationOverlayController, EscapeCancelsAndANewEditReplacesTheWaitingOne)
{
    Controller c;
    QCoro::Task<AnnotationOverlayResult> first = c.controller.edit(request(Rect(10, 10, 100, 100)));
    QCoro::Task<AnnotationOverlayResult> second = c.controller.edit(request(Rect(10, 10, 100, 100)));
    EXPECT_THROW(awaitTask(std::move(first)), Cancelled);
    ASSERT_EQ(c.controller.windows().size(), 2);

    // Escape in adjust mode ends the editor.
    c.controller.keyboardCoordinator().post(AnnotationOverlayKeyCommand::of(AnnotationOverlayKeyCommand::Kind::escape));
    EXPECT_THROW(awaitTask(std::move(second)), Cancelled);
    EXPECT_TRUE(c.controller.windows().isEmpty());
    EXPECT_FALSE(c.controller.keyboardCoordinator().isTextEditing());
}

TEST(AnnotationOverlayController, NoScreenFailsAtOnce)
{
    Controller c;
    c.screens.clear();
    EXPECT_THROW(awaitTask(c.controller.edit(request(Rect(0, 0, 10, 10)))), AnnotationOverlayError);
    EXPECT_FALSE(c.controller.sessions().activeSession());
}

TEST(AnnotationOverlayController, ClosingFromOutsideKeepsTheSessionWaiting)
{
    Controller c;
    QCoro::Task<AnnotationOverlayResult> task = c.controller.edit(request(Rect(10, 10, 100, 100)));
    c.controller.closeWindows(false);
    EXPECT_TRUE(c.controller.windows().isEmpty());
    EXPECT_TRUE(c.controller.sessions().activeSession());
    c.controller.sessions().cancelActiveSession();
    EXPECT_THROW(awaitTask(std::move(task)), Cancelled);
}

TEST(AnnotationOverlayController, ARemovedMonitorEndsTheSessionAsACancellation)
{
    Controller c;
    QCoro::Task<AnnotationOverlayResult> task = c.controller.edit(request(Rect(10, 10, 100, 100)));
    ASSERT_EQ(c.controller.windows().size(), 2);
    emit qApp->screenRemoved(QGuiApplication::primaryScreen());
    EXPECT_THROW(awaitTask(std::move(task)), Cancelled);
    EXPECT_TRUE(c.controller.windows().isEmpty());
}
