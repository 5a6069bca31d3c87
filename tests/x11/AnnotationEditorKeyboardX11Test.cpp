// The annotation editor's keys in a real X session, sent by xdotool while another window had the
// focus: the primary editor window receives them with a window manager and without one, the
// inline text field gets its typing, and every way out gives the keyboard back.
#include <QApplication>
#include <QScopeGuard>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include "app/annotation/AnnotationOverlayController.h"
#include "app/capture/overlay/OverlayEscapeKeyMonitor.h"
#include "platform/linux/X11GlobalHotkeyRegistrar.h"
#include "platform/linux/X11KeyboardLayout.h"
#include "platform/linux/XcbReply.h"
#include "tests/support/AwaitTask.h"
#include "tests/support/Eventually.h"

namespace tavrinox {
namespace {

using Kind = AnnotationOverlayKeyCommand::Kind;

struct Cancelled : std::exception {};

void sendKeys(const QString& keys)
{
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), keys}), 0) << keys.toStdString();
}

// Whether another client could take the keyboard now (nobody holds it).
bool keyboardIsFree()
{
    const XcbConnection other(xcb_connect(nullptr, nullptr));
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(other.get())).data->root;
    const XcbReply<xcb_grab_keyboard_reply_t> reply(xcb_grab_keyboard_reply(
        other.get(),
        xcb_grab_keyboard(other.get(), 0, root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC), nullptr));
    const bool free = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
    xcb_ungrab_keyboard(other.get(), XCB_CURRENT_TIME);
    xcb_flush(other.get());
    return free;
}

class AnnotationEditorKeyboardX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(registrar.isAvailable());
        // A managed window holds the focus when the editor opens, as the application the user
        // captured from would.
        other.setGeometry(100, 100, 300, 200);
        other.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
        other.activateWindow();
    }

    QCoro::Task<AnnotationOverlayResult> open()
    {
        AnnotationEditRequest request;
        const Rect screen = AnnotationOverlayController::qtScreens().value(0).screen.frame;
        request.selectionRect = screen.insetBy(300, 200);
        request.sourceName = QStringLiteral("region");
        request.image = QImage(400, 300, QImage::Format_ARGB32_Premultiplied);
        request.image.fill(Qt::white);
        request.initialAnnotations = {ScreenshotAnnotation::rectangle(Rect(10, 10, 50, 40), AnnotationStyle{})};
        return controller.edit(request);
    }

    AnnotationOverlayWindow* editorWindow() const { return controller.windows().value(0); }

    // Sends a key and waits for the editor's command it means.
    ::testing::AssertionResult reaches(const QString& keys, AnnotationOverlayKeyCommand expected)
    {
        AnnotationOverlayKeyboardCoordinator& keyboard = controller.keyboardCoordinator();
        const int before = keyboard.commandRequest();
        sendKeys(keys);
        if (!test::waitUntil([&] { return keyboard.commandRequest() > before; }, std::chrono::seconds(3),
                             keys.toStdString().c_str())) {
            return ::testing::AssertionFailure() << keys.toStdString() << " never reached the editor";
        }
        if (keyboard.latestCommand() != expected) {
            return ::testing::AssertionFailure() << keys.toStdString() << " gave another command";
        }
        return ::testing::AssertionSuccess();
    }

    // A key that is no editor command: the next command announced is the Left that follows it.
    ::testing::AssertionResult isNoCommand(const QString& keys)
    {
        AnnotationOverlayKeyboardCoordinator& keyboard = controller.keyboardCoordinator();
        const int before = keyboard.commandRequest();
        sendKeys(keys);
        sendKeys(QStringLiteral("Left"));
        if (!test::waitUntil([&] { return keyboard.commandRequest() > before; }, std::chrono::seconds(3),
                             "the Left after it")) {
            return ::testing::AssertionFailure() << "Left never reached the editor";
        }
        if (keyboard.commandRequest() != before + 1 ||
            keyboard.latestCommand() != AnnotationOverlayKeyCommand::nudge(-1, 0)) {
            return ::testing::AssertionFailure() << keys.toStdString() << " was taken for a command";
        }
        return ::testing::AssertionSuccess();
    }

    X11GlobalHotkeyRegistrar registrar;
    std::shared_ptr<X11KeyboardLayout> layout = std::make_shared<X11KeyboardLayout>();
    AnnotationOverlayController controller{AnnotationOverlayController::Environment{
        {}, [] { return std::make_exception_ptr(Cancelled()); }, &registrar, {}, {}, {}, layout}};
    QWidget other;
};

TEST_F(AnnotationEditorKeyboardX11, ThePrimaryWindowTakesTheEditorKeysAndGivesThemBack)
{
    QCoro::Task<AnnotationOverlayResult> task = open();
    AnnotationOverlayWindow* window = editorWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ASSERT_TRUE(test::waitUntil([&] { return window->holdsKeyboard(); }));
    AnnotationEditorModel& model = window->model();
    model.selectAnnotation(model.annotations().first().id);

    EXPECT_TRUE(reaches(QStringLiteral("Left"), AnnotationOverlayKeyCommand::nudge(-1, 0)));
    EXPECT_TRUE(reaches(QStringLiteral("shift+Down"), AnnotationOverlayKeyCommand::nudge(0, 10)));
    EXPECT_TRUE(reaches(QStringLiteral("ctrl+z"), AnnotationOverlayKeyCommand::of(Kind::undo)));
    EXPECT_TRUE(reaches(QStringLiteral("ctrl+shift+z"), AnnotationOverlayKeyCommand::of(Kind::redo)));
    EXPECT_TRUE(reaches(QStringLiteral("Delete"), AnnotationOverlayKeyCommand::of(Kind::deleteSelection)));
    EXPECT_TRUE(model.annotations().isEmpty());

    // Typing goes to the inline text field; Escape closes the entry and leaves the editor open.
    model.setSelectedTool(AnnotationTool::text);
    const std::optional<Rect> selection = model.localSelection();
    ASSERT_TRUE(selection);
    model.beginTextEntry(Point{selection->midX(), selection->midY()});
    ASSERT_TRUE(test::waitUntil([&] { return window->canvas()->textField()->isVisible(); }));
    sendKeys(QStringLiteral("h"));
    sendKeys(QStringLiteral("i"));
    EXPECT_TRUE(test::eventuallyEqual([&] { return model.textEntry().text; }, QStringLiteral("hi")));
    EXPECT_TRUE(reaches(QStringLiteral("Escape"), AnnotationOverlayKeyCommand::of(Kind::escape)));
    EXPECT_FALSE(model.textEntry().imageAnchor);
    EXPECT_FALSE(controller.windows().isEmpty());

    // Return copies; the finished session clears the command at once, so the result tells.
    sendKeys(QStringLiteral("Return"));
    EXPECT_EQ(test::awaitTask(std::move(task)).kind, AnnotationOverlayResult::Kind::copy);
    EXPECT_TRUE(controller.windows().isEmpty());
    EXPECT_FALSE(controller.escapeKeyMonitor()->isStarted());
    EXPECT_TRUE(test::waitUntil([] { return keyboardIsFree(); }));
}

TEST_F(AnnotationEditorKeyboardX11, EscapeCancelsAndAColourPickHandsTheKeyboardOver)
{
    QCoro::Task<AnnotationOverlayResult> task = open();
    AnnotationOverlayWindow* window = editorWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ASSERT_TRUE(test::waitUntil([&] { return window->holdsKeyboard(); }));
    // Hidden (as for a pick from the screen) the window lets the keyboard go; shown, takes it again.
    window->hide();
    EXPECT_FALSE(window->holdsKeyboard());
    EXPECT_TRUE(test::waitUntil([] { return keyboardIsFree(); }));
    window->show();
    ASSERT_TRUE(test::waitUntil([&] { return window->holdsKeyboard(); }));

    sendKeys(QStringLiteral("Escape"));
    EXPECT_THROW(test::awaitTask(std::move(task)), Cancelled);
    EXPECT_TRUE(controller.windows().isEmpty());
    EXPECT_FALSE(controller.escapeKeyMonitor()->isStarted());
    EXPECT_TRUE(test::waitUntil([] { return keyboardIsFree(); }));
}

// On German and French keyboards the key in the US "Z" position types y and w: Ctrl with it is
// no undo there, Ctrl with the key that types z is. Only a layout without a Latin z (Russian)
// undoes with that position.
TEST_F(AnnotationEditorKeyboardX11, UndoFollowsTheLayoutsZ)
{
    const auto useLayout = [](const char* name) {
        return QProcess::execute(QStringLiteral("setxkbmap"), {QString::fromLatin1(name)}) == 0;
    };
    const auto restoreUS = qScopeGuard([&] { useLayout("us"); });
    QCoro::Task<AnnotationOverlayResult> task = open();
    AnnotationOverlayWindow* window = editorWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ASSERT_TRUE(test::waitUntil([&] { return window->holdsKeyboard(); }));
    const auto undo = AnnotationOverlayKeyCommand::of(Kind::undo);

    ASSERT_TRUE(useLayout("de"));
    EXPECT_EQ(layout->typesLatinZ(), std::optional(true));
    EXPECT_TRUE(isNoCommand(QStringLiteral("ctrl+y")));
    EXPECT_TRUE(reaches(QStringLiteral("ctrl+z"), undo));

    ASSERT_TRUE(useLayout("fr"));
    EXPECT_EQ(layout->typesLatinZ(), std::optional(true));
    EXPECT_TRUE(isNoCommand(QStringLiteral("ctrl+w")));
    EXPECT_TRUE(reaches(QStringLiteral("ctrl+z"), undo));

    ASSERT_TRUE(useLayout("ru"));
    EXPECT_EQ(layout->typesLatinZ(), std::optional(false));
    EXPECT_TRUE(reaches(QStringLiteral("ctrl+Cyrillic_ya"), undo));
    EXPECT_TRUE(isNoCommand(QStringLiteral("ctrl+Cyrillic_che")));

    ASSERT_TRUE(useLayout("us"));
    EXPECT_EQ(layout->typesLatinZ(), std::optional(true));
    EXPECT_TRUE(reaches(QStringLiteral("ctrl+z"), undo));

    sendKeys(QStringLiteral("Escape"));
    EXPECT_THROW(test::awaitTask(std::move(task)), Cancelled);
}

} // namespace
} // namespace tavrinox
